#pragma once
// Reading texts character by character with full-width forms folded to ASCII.
//
// Typed figures and dates may come from an input method in full-width mode
// ("１２３．５", "２０１０／９／１７"); they must read exactly like their ASCII
// forms. Internal to the schedule module.

#include <cstddef>
#include <string_view>

namespace fa::detail {

// The character at text[pos] with its length in bytes. Full-width forms
// U+FF01..U+FF5E give their ASCII counterpart, the ideographic blank U+3000
// gives ' '. Any other non-ASCII character gives 0 (its whole UTF-8 sequence
// is its length, so a scan can step over it).
struct FoldedChar {
  char ascii;
  std::size_t length;
};

inline FoldedChar foldedCharAt(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {static_cast<char>(lead), 1};
  std::size_t length = 1;
  if (lead >= 0xF0) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  if (pos + length > text.size()) return {0, text.size() - pos};
  if (length == 3) {
    const unsigned code = ((lead & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
    if (code >= 0xFF01 && code <= 0xFF5E) return {static_cast<char>(code - 0xFF01 + 0x21), 3};
    if (code == 0x3000) return {' ', 3};
  }
  return {0, length};
}

inline bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace fa::detail
