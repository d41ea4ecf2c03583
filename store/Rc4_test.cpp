#include "store/Rc4.h"

#include <gtest/gtest.h>

namespace fa {
namespace {

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string hex(const Bytes& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (std::uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

TEST(Rc4, MatchesPublishedVectors) {
  const struct {
    const char* key;
    const char* plain;
    const char* cipherHex;
  } cases[] = {
      {"Key", "Plaintext", "BBF316E8D940AF0AD3"},
      {"Wiki", "pedia", "1021BF0420"},
      {"Secret", "Attack at dawn", "45A01F645FC35B383552544B9BF5"},
  };
  for (const auto& c : cases) {
    const Bytes cipher = rc4(c.key, bytesOf(c.plain));
    EXPECT_EQ(c.cipherHex, hex(cipher)) << c.key;
    EXPECT_EQ(bytesOf(c.plain), rc4(c.key, cipher)) << c.key;
  }
}

TEST(Rc4, PasswordsRoundTripThroughTheStoredForm) {
  const char* cases[] = {"", "123456", "Abc 12", "口令测试"};
  for (const char* password : cases) {
    const std::optional<Bytes> stored = encipherPassword(password);
    ASSERT_TRUE(stored.has_value()) << password;
    EXPECT_EQ(std::string(password), decipherPassword(*stored)) << password;
  }
  // A non-ASCII password is stored as its enciphered GBK bytes: 4 characters, 8 bytes.
  EXPECT_EQ(8u, encipherPassword("口令测试")->size());
  EXPECT_FALSE(encipherPassword("pass😀").has_value());
}

TEST(Rc4, DecipheredPasswordStopsAtTheFirstZeroByte) {
  Bytes plain = bytesOf(std::string("abc\0def", 7));
  EXPECT_EQ("abc", decipherPassword(rc4(passwordKey(), plain)));
}

}  // namespace
}  // namespace fa
