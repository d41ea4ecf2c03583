#include "store/Rc4.h"

#include <array>
#include <cstdint>

#include "BuildSettings.h"
#include "store/GbkCodec.h"

namespace fa {

Bytes rc4(std::string_view key, const Bytes& data) {
  if (key.empty()) return data;
  std::array<std::uint8_t, 256> s;
  for (int i = 0; i < 256; ++i) s[i] = static_cast<std::uint8_t>(i);
  std::uint8_t j = 0;
  for (int i = 0; i < 256; ++i) {
    j = static_cast<std::uint8_t>(j + s[i] + static_cast<std::uint8_t>(key[i % key.size()]));
    std::swap(s[i], s[j]);
  }
  Bytes out(data.size());
  std::uint8_t i = 0;
  j = 0;
  for (size_t k = 0; k < data.size(); ++k) {
    i = static_cast<std::uint8_t>(i + 1);
    j = static_cast<std::uint8_t>(j + s[i]);
    std::swap(s[i], s[j]);
    out[k] = data[k] ^ s[static_cast<std::uint8_t>(s[i] + s[j])];
  }
  return out;
}

const std::string& passwordKey() {
  // The key is a build setting (UTF-8 in the build files); the cipher uses its GBK bytes.
  static const std::string key = gbk::fromUtf8(settings::kPasswordKey).value_or(settings::kPasswordKey);
  return key;
}

std::optional<Bytes> encipherPassword(std::string_view password) {
  std::optional<std::string> bytes = gbk::fromUtf8(password);
  if (!bytes) return std::nullopt;
  return rc4(passwordKey(), Bytes(bytes->begin(), bytes->end()));
}

std::string decipherPassword(const Bytes& stored) {
  Bytes plain = rc4(passwordKey(), stored);
  std::string text(plain.begin(), plain.end());
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  return gbk::toUtf8(text);
}

}  // namespace fa
