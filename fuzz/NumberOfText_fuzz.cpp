// Number of a text: any bytes (typed figures, stored texts) read as a number.
//
// Properties: never NaN; for ASCII texts the same value as the C library's
// strtod in the "C" locale (apart from hexadecimal, inf and nan, which are no
// numbers here); full-width forms read as their ASCII forms; an amount text's
// reading equals the reading with every "," deleted.

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "register/Amount.h"

namespace {

bool isAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Equal, or both below the smallest normal double (the program reads such
// figures as 0; strtod keeps a subnormal value).
bool sameNumber(double a, double b) {
  if (a == b) return true;
  return std::fabs(a) < DBL_MIN && std::fabs(b) < DBL_MIN;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const double value = fa::numberOfText(text);
  FA_FUZZ_CHECK(!std::isnan(value), "input \"%s\"", fa::fuzz::printable(text).c_str());

  if (isAscii(text) && text.find_first_of("xXiInNpP") == std::string::npos &&
      text.find('\0') == std::string::npos) {
    const double expected = std::strtod(text.c_str(), nullptr);
    FA_FUZZ_CHECK(sameNumber(expected, value), "input \"%s\": %.17g, strtod %.17g",
                  fa::fuzz::printable(text).c_str(), value, expected);
    const double wide = fa::numberOfText(fa::fuzz::fullWidth(text));
    FA_FUZZ_CHECK(wide == value, "input \"%s\": %.17g, full-width %.17g",
                  fa::fuzz::printable(text).c_str(), value, wide);
  }

  if (fa::fuzz::isValidUtf8(text)) {
    std::string withoutCommas;
    for (const char c : text) {
      if (c != ',') withoutCommas += c;
    }
    const double amount = fa::amountOfText(text);
    const double plain = fa::numberOfText(withoutCommas);
    FA_FUZZ_CHECK(amount == plain || (std::isnan(amount) && std::isnan(plain)),
                  "input \"%s\": amount %.17g, without commas %.17g",
                  fa::fuzz::printable(text).c_str(), amount, plain);
  }
  return 0;
}
