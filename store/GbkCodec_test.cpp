#include "store/GbkCodec.h"

#include <gtest/gtest.h>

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
      "\xE3\x83\xBB",   // U+30FB katakana middle dot
      "abc\xFF",        // not UTF-8 at all
      "\xE7\x94",       // truncated UTF-8 sequence
  };
  for (const char* text : cases) {
    EXPECT_FALSE(fromUtf8(text).has_value()) << text;
    EXPECT_FALSE(canEncode(text)) << text;
  }
}

TEST(GbkCodec, ReadsDamagedGbkWithReplacementsAndKeepsTheRest) {
  // A lone lead byte in the middle and a truncated pair at the end.
  EXPECT_EQ("电\xEF\xBF\xBD" "a\xEF\xBF\xBD", toUtf8("\xB5\xE7\xFF" "a\xB5"));
}

}  // namespace
}  // namespace fa::gbk
