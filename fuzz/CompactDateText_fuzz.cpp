// Compact date text: any text with the units 年 月 日 时 分 秒 joined into digits.
//
// Properties: never longer than its input; valid UTF-8 stays valid UTF-8 (it
// is cut only at the units); and a text that starts with a year, month and day
// written with their units gives their digits, one-digit parts padded with "0",
// whatever follows.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "register/DateText.h"

namespace {

std::string padded(unsigned number) {
  const std::string digits = std::to_string(number);
  return digits.size() == 1 ? "0" + digits : digits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string compact = fa::compactDateText(text);
  const std::string input = fa::fuzz::printable(text);
  FA_FUZZ_CHECK(compact.size() <= text.size(), "input \"%s\" gives \"%s\"", input.c_str(),
                fa::fuzz::printable(compact).c_str());
  if (fa::fuzz::isValidUtf8(text)) {
    FA_FUZZ_CHECK(fa::fuzz::isValidUtf8(compact), "input \"%s\" gives \"%s\"", input.c_str(),
                  fa::fuzz::printable(compact).c_str());
  }

  // A date with its units in front of the input.
  if (size < 4) return 0;
  const unsigned year = (data[0] | data[1] << 8) % 10000;
  const unsigned month = data[2] % 100;
  const unsigned day = data[3] % 100;
  const std::string rest = text.substr(4);
  const std::string dated = std::to_string(year) + "年" + std::to_string(month) + "月" +
                            std::to_string(day) + "日" + rest;
  const std::string expected = padded(year) + padded(month) + padded(day);
  const std::string got = fa::compactDateText(dated);
  FA_FUZZ_CHECK(got.starts_with(expected), "input \"%s\" gives \"%s\", expected \"%s...\"",
                fa::fuzz::printable(dated).c_str(), fa::fuzz::printable(got).c_str(),
                expected.c_str());
  return 0;
}
