#pragma once
// Helpers shared by the fuzz targets: checks that stop the run with the
// offending input, and small independent readers of the text forms that the
// targets compare the program's own code against.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fa::fuzz {

// Stops the run when a property does not hold; libFuzzer then writes the
// input to a crash file.
#define FA_FUZZ_CHECK(condition, ...)                                              \
  do {                                                                             \
    if (!(condition)) {                                                            \
      std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, \
                   __LINE__);                                                      \
      std::fprintf(stderr, __VA_ARGS__);                                           \
      std::fprintf(stderr, "\n");                                                  \
      std::abort();                                                                \
    }                                                                              \
  } while (false)

// True for well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
inline bool isValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = b(0);
    std::size_t length = 0;
    unsigned code = 0;
    if (lead < 0x80) {
      i += 1;
      continue;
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
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((b(k) & 0xC0) != 0x80) return false;
      code = (code << 6) | (b(k) & 0x3F);
    }
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

// The full-width form (U+FF01..U+FF5E, U+3000 for the blank) of every
// printable ASCII character; other bytes are kept.
inline std::string fullWidth(std::string_view ascii) {
  std::string out;
  for (const char c : ascii) {
    unsigned code = 0;
    if (c == ' ') {
      code = 0x3000;
    } else if (c > ' ' && c <= '~') {
      code = 0xFF01 + static_cast<unsigned>(c - '!');
    } else {
      out += c;
      continue;
    }
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

inline std::string printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F && c != '\\') {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    }
  }
  return out;
}

}  // namespace fa::fuzz
