#include "store/SqliteText.h"

#include <charconv>
#include <cmath>

namespace fa {
namespace {

// SQLite's "%!.15g" keeps 15 significant digits: one before the point of the
// normalised value and 14 after it. It rounds by adding half a unit of the
// 15th digit, computed in double as 5.0e-05 * 1.0e-10, before taking digits.
constexpr int kDigitsAfterFirst = 14;
constexpr double kRounder = 5.0e-05 * 1.0e-10;
// Past this decimal exponent the value counts as infinite.
constexpr int kLargestExponent = 350;

// The leading digit of v (in [0, 10) by construction), leaving the rest
// shifted up by one place, as SQLite takes its digits: truncation, then an
// exact subtraction and a multiplication by ten in long double.
char nextDigit(long double& v) {
  const int digit = static_cast<int>(v);
  v = (v - static_cast<long double>(digit)) * 10.0;
  return static_cast<char>('0' + digit);
}

// Scales v (> 0) into [1, 10) the way SQLite does, every step in long double
// with the double constants SQLite uses; returns the decimal exponent.
int normalise(long double& v) {
  int exponent = 0;
  long double scale = 1.0;
  while (v >= 1e100 * scale && exponent <= kLargestExponent) {
    scale *= 1e100;
    exponent += 100;
  }
  while (v >= 1e10 * scale && exponent <= kLargestExponent) {
    scale *= 1e10;
    exponent += 10;
  }
  while (v >= 10.0 * scale && exponent <= kLargestExponent) {
    scale *= 10.0;
    exponent += 1;
  }
  v /= scale;
  while (v < 1e-8) {
    v *= 1e8;
    exponent -= 8;
  }
  while (v < 1.0) {
    v *= 10.0;
    exponent -= 1;
  }
  return exponent;
}

}  // namespace

std::size_t realText(double value, char* out) {
  char* p = out;
  if (std::isnan(value)) {
    *p++ = 'N';
    *p++ = 'a';
    *p++ = 'N';
    return 3;
  }
  long double v = value;
  const bool negative = v < 0.0;  // -0.0 counts as zero and prints without a sign
  if (negative) v = -v;
  int exponent = 0;
  if (v > 0.0) {
    exponent = normalise(v);
    if (exponent > kLargestExponent) {
      if (negative) *p++ = '-';
      *p++ = 'I';
      *p++ = 'n';
      *p++ = 'f';
      return static_cast<std::size_t>(p - out);
    }
  }
  v += kRounder;
  if (v >= 10.0) {
    v *= 0.1;
    ++exponent;
  }
  if (negative) *p++ = '-';

  // Plain decimal form from 1e-4 up to 15 digits before the point, the
  // exponent form outside; either way 15 digits in all.
  const bool exponentForm = exponent < -4 || exponent > kDigitsAfterFirst;
  int after = exponentForm ? kDigitsAfterFirst : kDigitsAfterFirst - exponent;
  if (!exponentForm && exponent < 0) {
    *p++ = '0';
    *p++ = '.';
    for (int zeros = -exponent - 1; zeros > 0; --zeros, --after) *p++ = '0';
  } else {
    for (int before = exponentForm ? 0 : exponent; before >= 0; --before) *p++ = nextDigit(v);
    *p++ = '.';
  }
  for (; after > 0; --after) *p++ = nextDigit(v);
  // Trailing zeros go, but one digit always follows the point.
  while (p[-1] == '0') --p;
  if (p[-1] == '.') *p++ = '0';

  if (exponentForm) {
    *p++ = 'e';
    *p++ = exponent < 0 ? '-' : '+';
    int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude >= 100) {
      *p++ = static_cast<char>('0' + magnitude / 100);
      magnitude %= 100;
    }
    *p++ = static_cast<char>('0' + magnitude / 10);
    *p++ = static_cast<char>('0' + magnitude % 10);
  }
  return static_cast<std::size_t>(p - out);
}

std::size_t integerText(std::int64_t value, char* out) {
  return static_cast<std::size_t>(std::to_chars(out, out + kNumberTextCapacity, value).ptr - out);
}

}  // namespace fa
