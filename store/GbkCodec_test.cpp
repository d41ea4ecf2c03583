#include "store/GbkCodec.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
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

}  // namespace
}  // namespace fa::gbk
