#pragma once
// RFC 4180 fields for the tool's CSV output: a field holding a comma, a quote
// or a line break is quoted, its quotes doubled.

#include <string>
#include <string_view>

namespace fa {

inline void appendCsvField(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace fa
