/*
 * Escapes text one byte at a time, appending to a string. Both cell functions share appendEscaped,
 * whose flag decides whether markup also becomes entities; attribute values have their own loop,
 * which leaves text such as _x0041_ as it is. Bytes from 0x80 up pass unchanged, so UTF-8 comes
 * through whole.
 */
#include "formats/XmlText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace fa {

namespace {

// Whether text at i starts _xHHHH_, the escape a spreadsheet decodes.
bool startsEscape(std::string_view text, std::size_t i) {
  return i + 7 <= text.size() && text[i] == '_' && text[i + 1] == 'x' && text[i + 6] == '_' &&
         std::all_of(text.begin() + i + 2, text.begin() + i + 6,
                     [](char h) { return std::isxdigit(static_cast<unsigned char>(h)) != 0; });
}

// Appends text with its _xHHHH_ escapes and, when entities, &, < and > as
// entities too.
void appendEscaped(std::string& out, std::string_view text, bool entities) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Where char is signed, a UTF-8 byte would be negative and pass for a control character below
    // 0x20.
    const auto u = static_cast<unsigned char>(c);
    if (entities && c == '&') {
      out += "&amp;";
    } else if (entities && c == '<') {
      out += "&lt;";
    } else if (entities && c == '>') {
      out += "&gt;";
    } else if ((u < 0x20 && c != '\t' && c != '\n') || u == 0x7F) {
      // Seven characters and the closing NUL fill it exactly: 0x0D gives _x000D_.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "_x%04X_", u);
      out += escaped;
    } else if (startsEscape(text, i)) {
      // Only the underscore is replaced and the scan goes on at the x, so the shared underscore in
      // _x0041_x0042_ is tested too, giving _x005F_x0041_x005F_x0042_.
      out += "_x005F_";
    } else {
      out += c;
    }
  }
}

}  // namespace

void appendCellText(std::string& out, std::string_view text) { appendEscaped(out, text, true); }

std::string cellTextEscapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  appendEscaped(out, text, false);
  return out;
}

void appendXmlAttribute(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        // This break leaves only the switch, so the byte is skipped and the loop goes on.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') break;
        out += c;
    }
  }
}

}  // namespace fa
