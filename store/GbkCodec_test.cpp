#include "store/GbkCodec.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fa::gbk {
namespace {

TEST(GbkCodec, RoundTripsTextsThatGbkCanWrite) {
  const struct {
    const char* utf8;
    const char* gbk;
  } cases[] = {
      {"", ""},
      {"abc 123", "abc 123"},
      {"电子设备", "\xB5\xE7\xD7\xD3\xC9\xE8\xB1\xB8"},
      {"合   计：", "\xBA\xCF   \xBC\xC6\xA3\xBA"},
      {"O'Brien\\x", "O'Brien\\x"},
      {"€", "\x80"},  // GBK's single-byte euro sign
  };
  for (const auto& c : cases) {
    const std::optional<std::string> encoded = fromUtf8(c.utf8);
    ASSERT_TRUE(encoded.has_value()) << c.utf8;
    EXPECT_EQ(c.gbk, *encoded) << c.utf8;
    EXPECT_EQ(c.utf8, toUtf8(*encoded)) << c.utf8;
  }
}

TEST(GbkCodec, RefusesWhatGbkCannotWrite) {
  const char* cases[] = {
      "笔记本😀",       // emoji
      "\xE3\x83\xBB",  // U+30FB katakana middle dot
      "abc\xFF",       // not UTF-8 at all
      "\xE7\x94",      // truncated UTF-8 sequence
  };
  for (const char* text : cases) {
    EXPECT_FALSE(fromUtf8(text).has_value()) << text;
    EXPECT_FALSE(canEncode(text)) << text;
  }
}

TEST(GbkCodec, ReadsDamagedGbkWithReplacementsAndKeepsTheRest) {
  // A lone lead byte in the middle and a truncated pair at the end.
  EXPECT_EQ(
      "电\xEF\xBF\xBD"
      "a\xEF\xBF\xBD",
      toUtf8("\xB5\xE7\xFF"
             "a\xB5"));
}

// iconv itself, one text at a time, with the codec's rule for bytes that are
// not GBK: U+FFFD for one byte, then on.
std::string iconvUtf8(std::string_view gbk) {
  iconv_t cd = iconv_open("UTF-8", "GBK");
  std::string out;
  char* in = const_cast<char*>(gbk.data());
  std::size_t inLeft = gbk.size();
  while (inLeft > 0) {
    char buffer[256];
    char* o = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(cd, &in, &inLeft, &o, &outLeft);
    out.append(buffer, o - buffer);
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += "\xEF\xBF\xBD";
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

// Texts are decoded from tables of iconv's answers once a lead byte comes up
// often; every byte followed by every byte, alone and at the end of a text,
// must still come out as iconv makes it.
TEST(GbkCodec, ReadsEveryPairOfBytesAsIconvDoes) {
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    const std::string alone(1, static_cast<char>(lead));
    for (int warm = 0; warm < 100; ++warm) toUtf8(alone + "a" + alone);  // the table is made
    std::string all;
    for (int next = 0; next <= 0xFF; ++next) {
      const std::string pair = alone + static_cast<char>(next);
      ASSERT_EQ(iconvUtf8(pair), toUtf8(pair)) << std::hex << lead << " " << next;
      all += pair;
    }
    all += alone;
    ASSERT_EQ(iconvUtf8(all), toUtf8(all)) << std::hex << lead;
    ASSERT_EQ(iconvUtf8(alone), toUtf8(alone)) << std::hex << lead;
  }
  const std::string names =
      "\xD7\xCA\xB2\xFA"
      "12 \x80\xB5\xE7\xFF\xB5";
  EXPECT_EQ(iconvUtf8(names), toUtf8(names));
}

// iconv itself: the GBK of a whole UTF-8 text, or nothing when it has a
// character GBK cannot write or is not UTF-8.
std::optional<std::string> iconvGbk(std::string_view utf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  std::string out(utf8.size() * 2 + 8, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* o = out.data();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

std::string utf8Of(char32_t code) {
  std::string text;
  if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
  } else {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  }
  text += static_cast<char>(0x80 | (code & 0x3F));
  return text;
}

// Characters are encoded from a table of iconv's answers: every character
// of the Basic Multilingual Plane, alone and within a text, asked the first
// time and looked up the second, must come out as iconv makes it; so must
// texts with bytes that are not well-formed UTF-8 or characters beyond it.
TEST(GbkCodec, WritesEveryCharacterAsIconvDoes) {
  for (char32_t code = 0x80; code <= 0xFFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    const std::string alone = utf8Of(code);
    const std::string within = "a" + alone + "电" + alone;
    for (int time = 0; time < 2; ++time) {
      ASSERT_EQ(iconvGbk(alone), fromUtf8(alone)) << std::hex << static_cast<std::uint32_t>(code);
      ASSERT_EQ(iconvGbk(within), fromUtf8(within)) << std::hex << static_cast<std::uint32_t>(code);
    }
  }
  const char* odd[] = {
      "\xC0\x80",         "\xC1\xBF",         "\xE0\x80\x80",
      "\xED\xA0\x80",     "\xED\xBF\xBF",     "电\xF0\x9F\x98\x80",
      "\xF0\xA0\x80\x80", "\xE7\x94\xB5\xE7", "\xE7\x41\x41",
      "\x80",             "电\xBF",           "\xF8\x88\x80\x80\x80",
  };
  for (const char* text : odd) {
    EXPECT_EQ(iconvGbk(text), fromUtf8(text)) << text;
  }
}

}  // namespace
}  // namespace fa::gbk
