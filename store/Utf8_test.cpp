#include "store/Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace fa::utf8 {
namespace {

TEST(Utf8, ReadsWellFormedCharactersAndNothingElse) {
  const struct {
    const char* bytes;
    std::size_t length;  // 0: not a character
    char32_t code;
  } cases[] = {
      {"a", 1, U'a'},
      {"\xC2\xA9", 2, 0xA9},
      {"电", 3, 0x7535},
      {"\xEF\xBF\xBD", 3, 0xFFFD},
      {"😀", 4, 0x1F600},
      {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
      {"\xC0\x80", 0, 0},              // overlong
      {"\xC1\xBF", 0, 0},              // overlong
      {"\xE0\x80\x80", 0, 0},          // overlong
      {"\xF0\x80\x80\x80", 0, 0},      // overlong
      {"\xED\xA0\x80", 0, 0},          // surrogate
      {"\xF4\x90\x80\x80", 0, 0},      // above U+10FFFF
      {"\xF8\x88\x80\x80\x80", 0, 0},  // no such lead byte
      {"\x80", 0, 0},                  // continuation without lead
      {"\xE7\x94", 0, 0},              // cut short
      {"\xE7\x41\x41", 0, 0},          // continuation missing
  };
  for (const auto& c : cases) {
    char32_t code = 0;
    const std::string_view bytes = c.bytes;
    EXPECT_EQ(c.length, character(bytes, 0, code)) << bytes;
    if (c.length > 0) {
      EXPECT_EQ(static_cast<std::uint32_t>(c.code), static_cast<std::uint32_t>(code)) << bytes;
    }
    EXPECT_EQ(c.length == bytes.size(), isWellFormed(bytes)) << bytes;
  }
  EXPECT_TRUE(isWellFormed("资产 a1 ©"));
  EXPECT_FALSE(isWellFormed("资产\xE7\x94"));
}

}  // namespace
}  // namespace fa::utf8
