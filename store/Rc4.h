#pragma once
// The RC4 stream cipher. Enciphering and deciphering are the same operation.

#include <optional>
#include <string>
#include <string_view>

#include "store/Value.h"

namespace fa {

// RC4 of data under key. An empty key leaves data unchanged.
Bytes rc4(std::string_view key, const Bytes& data);

// The build's key text for the stored login password, as GBK bytes.
const std::string& passwordKey();

// The login password (UTF-8) as the enciphered bytes that table 密码 stores, or
// nothing when the password has no GBK form.
std::optional<Bytes> encipherPassword(std::string_view password);

// The password text of stored bytes: deciphered, cut at the first zero byte,
// read as GBK.
std::string decipherPassword(const Bytes& stored);

}  // namespace fa
