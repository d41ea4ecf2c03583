#include "register/Amount.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "register/TextScan.h"
#include "store/SqliteText.h"

namespace fa {
namespace {

// "%.13g" without the C locale's influence: std::to_chars is defined as
// printf in the "C" locale.
std::string shortest13(double x) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 13);
  return std::string(buffer, result.ptr);
}

bool isPlainDecimal(const std::string& s) {
  std::size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
  bool seenDigit = false;
  bool seenPoint = false;
  for (; i < s.size(); ++i) {
    if (detail::isAsciiDigit(s[i])) {
      seenDigit = true;
    } else if (s[i] == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      return false;
    }
  }
  return seenDigit && seenPoint;
}

// Whether a number text out of a double's range ("digits[.digits][e[sign]digits]")
// is too large rather than too small: its first significant digit stands at
// the 10^1 place or above once the exponent is applied.
bool beyondLargest(std::string_view ascii) {
  const std::size_t e = ascii.find_first_of("eE");
  const std::string_view mantissa = ascii.substr(0, e);
  long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = ascii.substr(e + 1);
    const bool negative = digits.starts_with('-');
    if (digits.starts_with('-') || digits.starts_with('+')) digits.remove_prefix(1);
    // Any exponent beyond a trillion decides alone; capped, the sum below cannot overflow.
    constexpr long kDecisive = 1'000'000'000'000;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec != std::errc()) {
      exponent = kDecisive;  // more digits than a long holds
    }
    exponent = std::min(exponent, kDecisive);
    if (negative) exponent = -exponent;
  }
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_not_of("0.");
  if (first == std::string_view::npos) return false;
  const long place = first < point ? static_cast<long>(point - first - 1)
                                   : static_cast<long>(point) - static_cast<long>(first);
  return place + exponent > 0;
}

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common case on its own: a whole text of plain ASCII "-1,234.50" or
// "900.0" with at most 15 digits. False for anything else, which the full
// scan below reads instead (with the same result where both apply).
bool readPlainNumber(std::string_view text, bool skipCommas, double& value) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) i = 1;
  std::uint64_t mantissa = 0;
  int digits = 0;
  int fractionDigits = -1;  // -1: no "." yet
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
      ++digits;
      if (fractionDigits >= 0) ++fractionDigits;
    } else if (c == ',' && skipCommas) {
      continue;
    } else if (c == '.' && fractionDigits < 0) {
      fractionDigits = 0;
    } else {
      return false;
    }
  }
  if (digits == 0 || digits > 15) return false;
  value = static_cast<double>(mantissa);
  if (fractionDigits > 0) value /= kExactPowersOfTen[fractionDigits];
  if (negative) value = -value;
  return true;
}

// Reads the leading number, optionally stepping over every ",". The number is
// gathered in ASCII; short ones (every figure of the schedule) are worked out
// directly, where an exact integer and an exact power of ten make a single
// correctly rounded operation; the rest go to std::from_chars (locale-free).
double scanNumber(std::string_view text, bool skipCommas) {
  if (double value; readPlainNumber(text, skipCommas, value)) return value;
  std::size_t pos = 0;
  // The next character that counts, with commas deleted when asked.
  const auto peek = [&]() -> detail::FoldedChar {
    while (pos < text.size()) {
      const detail::FoldedChar c = detail::foldedCharAt(text, pos);
      if (skipCommas && c.ascii == ',' && c.length == 1) {
        pos += 1;
        continue;
      }
      return c;
    }
    return {0, 0};
  };
  for (auto c = peek(); c.length != 0 && (c.ascii == ' ' || c.ascii == '\t' || c.ascii == '\n' ||
                                          c.ascii == '\r' || c.ascii == '\v' || c.ascii == '\f');
       c = peek()) {
    pos += c.length;
  }
  bool negative = false;
  if (auto c = peek(); c.ascii == '+' || c.ascii == '-') {
    negative = c.ascii == '-';
    pos += c.length;
  }
  std::string ascii;
  std::uint64_t mantissa = 0;
  int mantissaDigits = 0;
  int fractionDigits = 0;
  const auto takeDigit = [&](char digit) {
    ascii += digit;
    if (++mantissaDigits <= 19) mantissa = mantissa * 10 + static_cast<unsigned>(digit - '0');
  };
  for (auto c = peek(); detail::isAsciiDigit(c.ascii); c = peek()) {
    takeDigit(c.ascii);
    pos += c.length;
  }
  if (auto c = peek(); c.ascii == '.') {
    pos += c.length;
    const std::size_t point = ascii.size();
    ascii += '.';
    for (auto d = peek(); detail::isAsciiDigit(d.ascii); d = peek()) {
      takeDigit(d.ascii);
      ++fractionDigits;
      pos += d.length;
    }
    if (fractionDigits == 0)
      ascii.erase(point);
    else if (point == 0)
      ascii.insert(ascii.begin(), '0');
  }
  if (mantissaDigits == 0) return 0.0;
  // An exponent counts only when digits follow its sign.
  long exponent = 0;
  if (auto c = peek(); c.ascii == 'e' || c.ascii == 'E') {
    const std::size_t mark = pos;
    pos += c.length;
    std::string digits = "e";
    if (auto s = peek(); s.ascii == '+' || s.ascii == '-') {
      digits += s.ascii;
      pos += s.length;
    }
    const std::size_t before = digits.size();
    for (auto d = peek(); detail::isAsciiDigit(d.ascii); d = peek()) {
      digits += d.ascii;
      if (exponent < 100000) exponent = exponent * 10 + (d.ascii - '0');
      pos += d.length;
    }
    if (digits.size() > before) {
      ascii += digits;
      if (digits[1] == '-') exponent = -exponent;
    } else {
      pos = mark;
    }
  }
  double value = 0.0;
  const long scale = exponent - fractionDigits;
  if (mantissaDigits <= 15 && scale >= -22 && scale <= 22) {
    value = static_cast<double>(mantissa);
    value = scale < 0 ? value / kExactPowersOfTen[-scale] : value * kExactPowersOfTen[scale];
  } else if (std::from_chars(ascii.data(), ascii.data() + ascii.size(), value).ec ==
             std::errc::result_out_of_range) {
    // Too large gives an infinity, too small a zero, as strtod would. The
    // magnitude decides, not the exponent's sign: 400 digits without an
    // exponent are too large, "0.(400 zeros)1e5" too small.
    value = beyondLargest(ascii) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

// "1,234.50" for 1234.5, written to out: the amount text of a value already
// rounded to cents whose magnitude is below 10^11. Returns its length.
// The three digits of each number below 1000, "000" to "999".
constexpr std::array<char, 3000> kTriples = [] {
  std::array<char, 3000> triples{};
  for (int i = 0; i < 1000; ++i) {
    triples[3 * i] = static_cast<char>('0' + i / 100);
    triples[3 * i + 1] = static_cast<char>('0' + i / 10 % 10);
    triples[3 * i + 2] = static_cast<char>('0' + i % 10);
  }
  return triples;
}();

std::size_t centsText(double rounded, char* out) {
  // |rounded| * 100 lies within a few thousandths of its whole number of
  // cents, so adding a half and truncating gives that number.
  const auto cents = static_cast<std::uint64_t>(std::fabs(rounded) * 100 + 0.5);
  char buffer[kAmountTextCapacity];
  char* const end = buffer + sizeof buffer;
  char* p = end;
  const auto fraction = static_cast<unsigned>(cents % 100);
  *--p = static_cast<char>('0' + fraction % 10);
  *--p = static_cast<char>('0' + fraction / 10);
  *--p = '.';
  // The whole part a group of three digits at a time, from the last.
  std::uint64_t whole = cents / 100;
  for (; whole >= 1000; whole /= 1000) {
    p -= 3;
    std::memcpy(p, &kTriples[3 * (whole % 1000)], 3);
    *--p = ',';
  }
  const char* first = &kTriples[3 * whole];
  const int leading = whole >= 100 ? 3 : whole >= 10 ? 2 : 1;
  p -= leading;
  std::memcpy(p, first + 3 - leading, static_cast<std::size_t>(leading));
  if (rounded < 0) *--p = '-';
  const auto size = static_cast<std::size_t>(end - p);
  std::memcpy(out, p, size);
  return size;
}

// The amount text of a rounded value from 10^11 on (or an infinity or NaN).
std::string largeAmountText(double rounded) {
  std::string s = shortest13(rounded);
  const std::size_t point = s.find('.');
  if (point == std::string::npos) {
    s += ".00";
  } else if (s.size() - point - 1 < 2) {
    s.append(2 - (s.size() - point - 1), '0');
  }
  if (!isPlainDecimal(s)) return s;
  const std::size_t firstDigit = s[0] == '-' ? 1 : 0;
  const std::size_t intDigits = s.find('.') - firstDigit;
  if (intDigits <= 3) return s;
  std::string grouped;
  grouped.reserve(s.size() + intDigits / 3);
  grouped.append(s, 0, firstDigit);
  for (std::size_t i = 0; i < intDigits; ++i) {
    if (i != 0 && (intDigits - i) % 3 == 0) grouped += ',';
    grouped += s[firstDigit + i];
  }
  grouped.append(s, firstDigit + intDigits, std::string::npos);
  return grouped;
}

}  // namespace

double roundToCents(double x) {
  if (x == 0) return 0.0;
  const double y = std::fabs(x) * 100 + 1e-12;
  const double n = std::floor(y);
  const double f = y - n;
  const double rounded = (f >= 0.5 ? n + 1 : n) / 100;
  if (rounded == 0) return 0.0;
  return x < 0 ? -rounded : rounded;
}

std::string amountText(double x) {
  const double rounded = roundToCents(x);
  // Below 10^11 the 13 significant digits always reach the cents, so the text
  // is the whole number of cents written out; that is all the schedule needs,
  // without the general formatter.
  if (std::fabs(rounded) < 1e11) {
    char text[kAmountTextCapacity];
    return std::string(text, centsText(rounded, text));
  }
  return largeAmountText(rounded);
}

std::size_t amountText(double x, char* out) {
  const double rounded = roundToCents(x);
  if (std::fabs(rounded) < 1e11) return centsText(rounded, out);
  // At most 13 digits, their groups, a sign, a point and an exponent.
  const std::string text = largeAmountText(rounded);
  const std::size_t size = std::min(text.size(), kAmountTextCapacity);
  std::memcpy(out, text.data(), size);
  return size;
}

double amountTextValue(double x) {
  // Below 10^11 the text holds the k cents of the rounded value r = k / 100
  // (with its sign); r * 100 rounds back to k, and reading the text divides k
  // by 100 again, which is r. Above, or for an infinity or NaN, read it.
  const double rounded = roundToCents(x);
  if (std::fabs(rounded) < 1e11) return rounded;
  return amountOfText(amountText(x));
}

std::string plainNumberText(double x) { return shortest13(x); }

double numberOfText(std::string_view text) { return scanNumber(text, false); }

double amountOfText(std::string_view text) { return scanNumber(text, true); }

std::optional<std::string> typedAmount(std::string_view text) {
  constexpr std::size_t kMostWholeDigits = 12;
  constexpr std::size_t kMostDecimals = 2;
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const std::size_t point = std::min(text.find('.'), text.size());
  const std::string_view whole = text.substr(0, point);
  std::string plain;
  if (whole.find(',') == std::string_view::npos) {
    if (!std::all_of(whole.begin(), whole.end(), isDigit)) return std::nullopt;
    plain = whole;
  } else {
    // One to three digits, then groups of a "," and three digits.
    const std::size_t first = whole.find(',');
    if (first < 1 || first > 3 || (whole.size() - first) % 4 != 0) return std::nullopt;
    for (std::size_t i = 0; i < whole.size(); ++i) {
      const bool comma = i >= first && (i - first) % 4 == 0;
      if (comma ? whole[i] != ',' : !isDigit(whole[i])) return std::nullopt;
      if (!comma) plain += whole[i];
    }
  }
  const std::string_view fraction = point < text.size() ? text.substr(point + 1) : "";
  if (!std::all_of(fraction.begin(), fraction.end(), isDigit)) return std::nullopt;
  if (plain.size() > kMostWholeDigits || fraction.size() > kMostDecimals) return std::nullopt;
  if (plain.empty() && fraction.empty()) return std::nullopt;
  if (point < text.size()) {
    plain += '.';
    plain += fraction;
  }
  return plain;
}

double numberOfRealText(double x) {
  char text[kNumberTextCapacity];
  return numberOfText(std::string_view(text, realText(x, text)));
}

bool isFigureText(std::string_view text) {
  bool digit = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != ',' && c != '.' && c != '-' && c != '+') {
      return false;
    }
  }
  return digit;
}

}  // namespace fa
