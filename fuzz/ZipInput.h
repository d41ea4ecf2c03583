#pragma once
// The inputs of the workbook fuzz targets: an input starting with "PK" is a
// zip archive as it stands; any other is a list of package parts, each a line
// with its name and then its content, parts separated by a line "=====", so
// that the mutations reach the XML of the parts rather than the zip container.

#include <string>
#include <string_view>
#include <vector>

#include "formats/ZipPackage.h"

namespace fa::fuzz {

// The bytes of the archive the input stands for; false when it cannot be zipped.
inline bool archiveOf(std::string_view input, std::string& archive) {
  constexpr std::string_view kSeparator = "\n=====\n";
  if (input.starts_with("PK")) {
    archive = input;
    return true;
  }
  std::vector<std::string_view> parts;
  while (!input.empty()) {
    const std::size_t end = input.find(kSeparator);
    parts.push_back(input.substr(0, end));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + kSeparator.size());
  }
  std::vector<ZipSource> entries;
  for (const std::string_view part : parts) {
    const std::size_t newline = part.find('\n');
    if (newline == 0 || newline == std::string_view::npos) continue;
    entries.push_back({part.substr(0, newline), part.substr(newline + 1)});
  }
  return !entries.empty() && makeZip(entries, archive).ok();
}

}  // namespace fa::fuzz
