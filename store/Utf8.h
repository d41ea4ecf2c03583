#pragma once
// Reading UTF-8 one character at a time, by the strict rules: no overlong
// forms, no surrogates, nothing above U+10FFFF. The CSV reader tells UTF-8
// from GBK with it, the workbook reader mends damaged texts with it, and the
// GBK writer decodes the characters it looks up.

#include <cstddef>
#include <string_view>

namespace fa::utf8 {

// The length (1 to 4) of the well-formed character that starts at text[at],
// with its code point in `code`; 0 when the bytes there are not one.
inline std::size_t character(std::string_view text, std::size_t at, char32_t& code) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(k) & 0x3F);
  }
  if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
      (code >= 0xD800 && code <= 0xDFFF)) {
    return 0;
  }
  return length;
}

// Whether all of text is well-formed UTF-8.
inline bool isWellFormed(std::string_view text) {
  char32_t code = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = character(text, at, code);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

}  // namespace fa::utf8
