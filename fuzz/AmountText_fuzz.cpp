// Amount text round trip: a figure printed as an amount text and read back.
//
// The figure is the input's eight bytes as a double, or the number of the
// input text. Properties for every finite figure below 10^11 (where 13
// significant digits still hold every cent): the text has the amount form
// (-?d{1,3}(,ddd)*.dd, never "-0.00"), reads back as exactly the figure
// rounded to cents, lies within half a cent of the figure (give or take the
// rounding's nudge), prints the same again, and equals a reference built from
// printf's "%.13g". Larger finite figures read back within the 13 digits;
// those beyond DBL_MAX / 100 have no cents and print as "inf.00", as the
// rounding's own arithmetic gives.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "register/Amount.h"

namespace {

bool hasAmountForm(const std::string& text) {
  std::size_t i = text.starts_with('-') ? 1 : 0;
  const std::size_t point = text.find('.');
  if (point == std::string::npos || point + 3 != text.size()) return false;
  if (!std::isdigit(static_cast<unsigned char>(text[point + 1])) ||
      !std::isdigit(static_cast<unsigned char>(text[point + 2]))) {
    return false;
  }
  const std::string integer = text.substr(i, point - i);
  if (integer.empty()) return false;
  // Groups of three from the point, the first of one to three digits.
  const std::size_t firstGroup = integer.size() % 4 == 0 ? 0 : integer.size() % 4;
  if (firstGroup == 0 || firstGroup > 3) return false;
  for (std::size_t k = 0; k < integer.size(); ++k) {
    const bool commaPlace = k >= firstGroup && (k - firstGroup) % 4 == 0;
    if (commaPlace != (integer[k] == ',')) return false;
    if (!commaPlace && !std::isdigit(static_cast<unsigned char>(integer[k]))) return false;
  }
  return text != "-0.00";
}

// The amount text as its definition reads, on printf's own "%.13g".
std::string referenceAmountText(double rounded) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.13g", rounded);
  std::string s = buffer;
  const std::size_t point = s.find('.');
  if (point == std::string::npos) {
    s += ".00";
  } else if (s.size() - point - 1 < 2) {
    s.append(2 - (s.size() - point - 1), '0');
  }
  const std::size_t sign = s.starts_with('-') ? 1 : 0;
  for (std::size_t k = sign; k < s.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(s[k])) && s[k] != '.') return s;
  }
  if (std::count(s.begin(), s.end(), '.') != 1) return s;
  for (std::size_t at = s.find('.'); at > sign + 3; at -= 3) s.insert(at - 3, ",");
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  double x = 0;
  if (size == sizeof x) {
    std::memcpy(&x, data, sizeof x);
  } else {
    x = fa::numberOfText(std::string_view(reinterpret_cast<const char*>(data), size));
  }
  if (!std::isfinite(x)) return 0;

  const double rounded = fa::roundToCents(x);
  // Cents of a figure beyond DBL_MAX / 100 overflow: it prints as "inf.00", as
  // the rounding's own arithmetic gives; no register holds such a figure.
  if (!std::isfinite(rounded)) {
    FA_FUZZ_CHECK(std::fabs(x) > 1e306, "x %.17g rounds to %.17g", x, rounded);
    return 0;
  }
  const std::string text = fa::amountText(x);
  const double back = fa::amountOfText(text);
  FA_FUZZ_CHECK(text == referenceAmountText(rounded), "x %.17g: \"%s\", reference \"%s\"", x,
                text.c_str(), referenceAmountText(rounded).c_str());
  if (std::fabs(x) < 1e11) {
    FA_FUZZ_CHECK(hasAmountForm(text), "x %.17g: \"%s\"", x, text.c_str());
    FA_FUZZ_CHECK(back == rounded, "x %.17g: \"%s\" reads back as %.17g, rounded %.17g", x,
                  text.c_str(), back, rounded);
    // Within half a cent, give or take the rounding's nudge of 1e-12 cents
    // (which takes a figure a hair below a half cent up) and the error of |x| * 100.
    FA_FUZZ_CHECK(std::fabs(rounded - x) <= 0.005 + 1e-14 + std::fabs(x) * 1e-15,
                  "x %.17g rounds to %.17g", x, rounded);
  } else {
    FA_FUZZ_CHECK(std::fabs(back - rounded) <= std::fabs(rounded) * 1e-12,
                  "x %.17g: \"%s\" reads back as %.17g", x, text.c_str(), back);
  }
  FA_FUZZ_CHECK(fa::amountText(back) == text, "x %.17g: \"%s\" prints again as \"%s\"", x,
                text.c_str(), fa::amountText(back).c_str());
  return 0;
}
