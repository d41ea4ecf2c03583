#include "store/SqliteText.h"

#include <bit>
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

constexpr std::uint64_t kPowersOfTen[19] = {1,
                                            10,
                                            100,
                                            1'000,
                                            10'000,
                                            100'000,
                                            1'000'000,
                                            10'000'000,
                                            100'000'000,
                                            1'000'000'000,
                                            10'000'000'000,
                                            100'000'000'000,
                                            1'000'000'000'000,
                                            10'000'000'000'000,
                                            100'000'000'000'000,
                                            1'000'000'000'000'000,
                                            10'000'000'000'000'000,
                                            100'000'000'000'000'000,
                                            1'000'000'000'000'000'000};
constexpr std::uint64_t kSmallest15Digits = kPowersOfTen[14];
constexpr std::uint64_t kLargest15Digits = kPowersOfTen[15] - 1;

// The 15 digits (as one number) and the decimal exponent that SQLite's long
// double steps give for a magnitude in [1e-4, 1e15), the range of the plain
// decimal form, which holds every amount of a register; false when only
// those steps themselves can tell.
//
// The magnitude is m * 2^e exactly (m of 53 bits, e < 0 in this range), so
// magnitude * 10^s, with s = 14 - exponent, is m * 10^s / 2^-e: an integer
// of at most 113 bits over a power of two. Its whole part N and remainder
// are exact. In this range SQLite's scaling is a single division by an exact
// power of ten (or exact multiplications by ten), so it picks the exponent
// exactly, and with the digit steps its value stays within 1e-4 of a unit of
// the 15th digit of the exact one. Adding half a unit and truncating then
// gives N, or N + 1 when the remainder is above a half, unless the remainder
// lies within 1/512 of a unit of a half (a tie, or nearly one) or the sum
// would carry into the next decade: those are left to the long double steps.
bool exactDigits(double magnitude, std::uint64_t& digits, int& exponent) {
  if (!(magnitude >= 1e-4 && magnitude < 1e15)) return false;
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int shift = 1075 - biased;  // magnitude = m / 2^shift, 3 <= shift <= 66 here
  // log10(2) ~ 1233 / 4096: a first guess at the exponent, at most one too small.
  exponent = ((biased - 1023) * 1233) >> 12;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int s = kDigitsAfterFirst - exponent;
    if (s < 0 || s > 18) return false;
    const unsigned __int128 scaled = static_cast<unsigned __int128>(m) * kPowersOfTen[s];
    const std::uint64_t whole = static_cast<std::uint64_t>(scaled >> shift);
    if (whole > kLargest15Digits) {
      ++exponent;
      continue;
    }
    if (whole < kSmallest15Digits) {
      --exponent;
      continue;
    }
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    const unsigned __int128 rest = scaled & ((half << 1) - 1);
    const unsigned __int128 fromHalf = rest > half ? rest - half : half - rest;
    if (fromHalf <= (half >> 9)) return false;
    digits = whole + (rest > half ? 1 : 0);
    return digits <= kLargest15Digits;
  }
  return false;
}

// Writes the 15 digits in SQLite's plain decimal form (exponent in [-4, 14]):
// trailing zeros dropped, one digit always after the point.
char* plainForm(std::uint64_t digits, int exponent, char* p) {
  // The 15 digits two at a time: a division by 100 per pair.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char text[16];
  for (int i = 14; i > 0; i -= 2) {
    const std::uint64_t pair = digits % 100;
    digits /= 100;
    text[i - 1] = kPairs[2 * pair];
    text[i] = kPairs[2 * pair + 1];
  }
  text[0] = static_cast<char>('0' + digits);
  int last = 14;
  while (last > 0 && text[last] == '0') --last;
  if (exponent < 0) {
    *p++ = '0';
    *p++ = '.';
    for (int zeros = -exponent - 1; zeros > 0; --zeros) *p++ = '0';
    for (int i = 0; i <= last; ++i) *p++ = text[i];
    return p;
  }
  for (int i = 0; i <= exponent; ++i) *p++ = text[i];
  *p++ = '.';
  if (last <= exponent) {
    *p++ = '0';
    return p;
  }
  for (int i = exponent + 1; i <= last; ++i) *p++ = text[i];
  return p;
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
  const bool negative = value < 0.0;  // -0.0 counts as zero and prints without a sign
  std::uint64_t digits = 0;
  int decimalExponent = 0;
  if (exactDigits(std::fabs(value), digits, decimalExponent)) {
    if (negative) *p++ = '-';
    return static_cast<std::size_t>(plainForm(digits, decimalExponent, p) - out);
  }

  long double v = value;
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
