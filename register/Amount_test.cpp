#include "register/Amount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "store/SqliteText.h"

namespace fa {
namespace {

TEST(AmountText, RoundsGroupsAndPads) {
  struct Case {
    double x;
    const char* want;
  } cases[] = {
      {1234.5, "1,234.50"},
      {0, "0.00"},
      {100, "100.00"},
      {999, "999.00"},
      {1000, "1,000.00"},
      {-1234567.891, "-1,234,567.89"},
      {-999.5, "-999.50"},
      {1234.565, "1,234.57"},
      {2.675, "2.68"},  // its double lies just below .675; the bias rounds it up
      {0.125, "0.13"},
      {-0.125, "-0.13"},  // half away from zero
      {0.1 + 0.2, "0.30"},
      {-0.001, "0.00"},  // rounds to zero: never "-0.00"
      {999999.995, "1,000,000.00"},
      {123456789012.34, "123,456,789,012.30"},  // 13 significant digits
      {1e13, "1e+13.00"},                       // no longer a plain decimal: no grouping
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, amountText(c.x)) << c.x;
}

// The amount text as defined: printf's "%.13g" of the rounded value, padded
// to two decimals, grouped when it is a plain decimal. amountText takes a
// shorter road below 10^11; both must give the same bytes.
std::string amountTextByPrintf(double x) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.13g", roundToCents(x));
  std::string s = buffer;
  const std::size_t point = s.find('.');
  if (point == std::string::npos) {
    s += ".00";
  } else if (s.size() - point < 3) {
    s.append(3 - (s.size() - point), '0');
  }
  if (s.find_first_not_of("-0123456789.") != std::string::npos) return s;
  const std::size_t first = s[0] == '-' ? 1 : 0;
  for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(s.find('.')) - 3;
       at > static_cast<std::ptrdiff_t>(first); at -= 3) {
    s.insert(static_cast<std::size_t>(at), ",");
  }
  return s;
}

TEST(AmountText, AgreesWithPrintfAcrossMagnitudes) {
  std::mt19937_64 random(20100917);
  std::uniform_real_distribution<double> exponent(-3, 14);
  std::uniform_int_distribution<long long> cents(0, 99'999'999'999'999LL);
  for (int i = 0; i < 200'000; ++i) {
    const double sign = (i & 1) ? -1 : 1;
    const double values[] = {sign * std::pow(10.0, exponent(random)),
                             sign * static_cast<double>(cents(random)) / 100,
                             sign * (static_cast<double>(cents(random) % 100'000) + 0.005)};
    for (double x : values) ASSERT_EQ(amountTextByPrintf(x), amountText(x)) << x;
  }
}

TEST(NumberOfText, AgreesWithStrtodOnPlainNumbers) {
  std::mt19937_64 random(17);
  std::uniform_int_distribution<int> digit(0, 9), length(1, 20), exponent(-30, 30);
  for (int i = 0; i < 200'000; ++i) {
    std::string text = (i % 3 == 0) ? "-" : "";
    const int whole = length(random), fraction = length(random) % 8;
    for (int k = 0; k < whole; ++k) text += static_cast<char>('0' + digit(random));
    if (fraction > 0) text += '.';
    for (int k = 0; k < fraction; ++k) text += static_cast<char>('0' + digit(random));
    if (i % 5 == 0) text += "e" + std::to_string(exponent(random));
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), numberOfText(text)) << text;
  }
}

TEST(RoundToCents, HalfAwayFromZero) {
  struct Case {
    double x;
    double want;
  } cases[] = {
      {0, 0},          {0.005, 0.01},     {-0.005, -0.01}, {0.0049, 0}, {1234.565, 1234.57},
      {-2.675, -2.68}, {72000.004, 72000}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.want, roundToCents(c.x)) << c.x;
  EXPECT_FALSE(std::signbit(roundToCents(-0.001)));
}

TEST(PlainNumberText, ThirteenSignificantDigits) {
  struct Case {
    double x;
    const char* want;
  } cases[] = {{60, "60"},
               {12.5, "12.5"},
               {-3, "-3"},
               {0.1 + 0.2, "0.3"},
               {1234567890123456.0, "1.234567890123e+15"}};
  for (const Case& c : cases) EXPECT_EQ(c.want, plainNumberText(c.x)) << c.x;
}

TEST(NumberOfText, ReadsLeadingNumber) {
  struct Case {
    const char* text;
    double want;
  } cases[] = {
      {"1234.5", 1234.5},
      {"900.0", 900},  // a REAL as SQLite prints it
      {"  -12.5abc", -12.5},
      {"+3", 3},
      {".5", 0.5},
      {"5.", 5},
      {"1e3", 1000},
      {"2.5E-1", 0.25},
      {"1e", 1},  // an exponent needs digits
      {"1e+x", 1},
      {"１２３．５", 123.5},  // full-width digits and point
      {"－７", -7},           // full-width minus
      {"　１２", 12},         // ideographic blank
      {"１ｅ２", 100},
      {"1,234.50", 1},  // "," ends a number unless deleted first
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {".", 0},
      {"元12", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.want, numberOfText(c.text)) << c.text;
  EXPECT_EQ(std::numeric_limits<double>::infinity(), numberOfText("1e999"));
  EXPECT_EQ(-std::numeric_limits<double>::infinity(), numberOfText("-1e999"));
  EXPECT_EQ(0.0, numberOfText("1e-999"));
  // Out of range by their digits, whatever the exponent's sign says.
  const std::string manyDigits(400, '8');
  const struct {
    std::string text;
    double want;
  } outOfRange[] = {
      {manyDigits, std::numeric_limits<double>::infinity()},
      {manyDigits + "e-10", std::numeric_limits<double>::infinity()},
      {"-" + manyDigits + ".5", -std::numeric_limits<double>::infinity()},
      {"0." + std::string(400, '0') + "1e5", 0.0},
      {"1e-99999999999999999999999", 0.0},
      {"1e99999999999999999999999", std::numeric_limits<double>::infinity()},
      {"3249012585622.6" + std::string(400, '0') + "e9223372036854775807",
       std::numeric_limits<double>::infinity()},
  };
  for (const auto& c : outOfRange) EXPECT_EQ(c.want, numberOfText(c.text)) << c.text;
}

TEST(AmountOfText, DeletesEveryComma) {
  struct Case {
    const char* text;
    double want;
  } cases[] = {{"1,234.50", 1234.5}, {"-1,234,567.89", -1234567.89},
               {"0.00", 0},          {"", 0},
               {"1,2,3", 123},       {",5", 5}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.want, amountOfText(c.text)) << c.text;
}

TEST(AmountText, ReadsBackAsItsRoundedFigure) {
  const double values[] = {0, 0.01, 1234.565, -98765.4321, 64800, 3600.004, 99999999.99};
  for (double x : values) EXPECT_DOUBLE_EQ(roundToCents(x), amountOfText(amountText(x))) << x;
}

// The value a reader gets back from an amount text, bit for bit, also where
// the text is not worked out: around the 10^11 boundary of the cents form,
// at ties, signed zeros, infinities and NaN.
TEST(AmountTextValue, IsWhatTheTextReadsBackAs) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {0.0,
                                -0.0,
                                0.004,
                                -0.004,
                                0.005,
                                -0.005,
                                1234.565,
                                99999999999.994,
                                99999999999.995,
                                1e11,
                                -1e11,
                                123456789012.3,
                                1e15,
                                1e300,
                                kInf,
                                -kInf,
                                std::nan(""),
                                5e-324,
                                -98765.4321};
  std::mt19937_64 random(11);
  for (int i = 0; i < 200'000; ++i) {
    const double magnitude = std::pow(10.0, static_cast<double>(random() % 1800) / 100 - 4);
    const double x = (i & 1 ? -1 : 1) * magnitude;
    values.push_back(x);
    values.push_back(std::nextafter(roundToCents(x) + 0.005, 0.0));
  }
  const auto same = [](double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
  };
  for (const double x : values) {
    const double want = amountOfText(amountText(x));
    ASSERT_TRUE(same(want, amountTextValue(x)))
        << x << ": text " << amountText(x) << " reads " << want << ", got " << amountTextValue(x);
  }
}

// The amount text written into a caller's room is the text itself, byte for
// byte, in the cents form and beyond it.
TEST(AmountText, IntoRoomIsTheSameText) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double values[] = {0,       -0.0,  0.004,           -0.005,          1234.5, -1234567.891,
                           999.995, 1e6,   99999999999.994, 123456789012.34, -1e13,  1e300,
                           kInf,    -kInf, std::nan("")};
  for (const double x : values) {
    char room[kAmountTextCapacity];
    EXPECT_EQ(amountText(x), std::string(room, amountText(x, room))) << x;
  }
}

// What numberOfText reads from SQLite's text of a stored REAL, bit for bit,
// also where the text is not written: amounts and their monthly shares,
// values either side of the plain form's bounds, signed zeros, infinities,
// NaN, the smallest magnitudes and any bits at all.
TEST(NumberOfRealText, IsWhatTheStoredTextReads) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {0.0,
                                -0.0,
                                0.1,
                                -20.576,
                                1e-4,
                                9.9e-5,
                                1e15,
                                9.99e14,
                                999999999999999.9,
                                123456789012345.6,
                                1e300,
                                5e-324,
                                kInf,
                                -kInf,
                                std::nan(""),
                                1234.56 / 60,
                                0.0001234567890123456};
  std::mt19937_64 random(20101);
  for (int i = 0; i < 200'000; ++i) {
    const double amount = static_cast<double>(random() % 100'000'000'000ull) / 100;
    values.push_back(amount);
    values.push_back(-amount * 0.9 / static_cast<double>(12 * (1 + random() % 20)));
    values.push_back(
        std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 120) - 90));
    std::uint64_t bits = random();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    values.push_back(any);
  }
  const auto same = [](double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
  };
  for (const double x : values) {
    char text[kNumberTextCapacity];
    const std::string stored(text, realText(x, text));
    const double want = numberOfText(stored);
    ASSERT_TRUE(same(want, numberOfRealText(x)))
        << stored << " reads " << want << ", got " << numberOfRealText(x);
  }
}

// What every way in takes as a typed amount, and the text stored for it.
TEST(TypedAmount, PlainOrGroupedUpToTwelveDigitsAndTwoDecimals) {
  const struct {
    const char* typed;
    const char* stored;  // nullptr: refused
  } cases[] = {
      {"1500", "1500"},
      {"1500.5", "1500.5"},
      {"1500.50", "1500.50"},
      {"1500.", "1500."},
      {".5", ".5"},
      {"0", "0"},
      {"12,800.00", "12800.00"},
      {"7,200", "7200"},
      {"1,234,567.89", "1234567.89"},
      {"999,999,999,999.99", "999999999999.99"},
      {"999999999999", "999999999999"},
      {"1,000.", "1000."},
      {"", nullptr},
      {".", nullptr},
      {"1,50", nullptr},
      {"1,5000", nullptr},
      {"1234,567", nullptr},
      {",500", nullptr},
      {"1,500,", nullptr},
      {"1,500.555", nullptr},
      {"1500.555", nullptr},
      {"1234567890123", nullptr},
      {"1,234,567,890,123", nullptr},
      {"-5", nullptr},
      {"+5", nullptr},
      {" 1500", nullptr},
      {"1500 ", nullptr},
      {"1e3", nullptr},
      {"１５００", nullptr},
      {"1.5.0", nullptr},
      {"一百元", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> stored = typedAmount(c.typed);
    if (c.stored == nullptr) {
      EXPECT_FALSE(stored.has_value()) << "\"" << c.typed << "\" gave " << stored.value_or("");
    } else {
      EXPECT_EQ(c.stored, stored.value_or("(refused)")) << "\"" << c.typed << "\"";
    }
  }
}

TEST(FuzzyComparison, ToleranceOfOneTenMillionth) {
  struct Case {
    double a, b;
    bool greater, greaterEqual, less, lessEqual, equal;
  } cases[] = {
      {1, 1, false, true, false, true, true},
      {0.1 + 0.2, 0.3, false, true, false, true, true},
      {1 + 5e-8, 1, false, true, false, true, true},
      {1 + 2e-7, 1, true, true, false, false, false},
      {1 - 2e-7, 1, false, false, true, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.greater, fuzzyGreater(c.a, c.b)) << c.a << " " << c.b;
    EXPECT_EQ(c.greaterEqual, fuzzyGreaterEqual(c.a, c.b)) << c.a << " " << c.b;
    EXPECT_EQ(c.less, fuzzyLess(c.a, c.b)) << c.a << " " << c.b;
    EXPECT_EQ(c.lessEqual, fuzzyLessEqual(c.a, c.b)) << c.a << " " << c.b;
    EXPECT_EQ(c.equal, fuzzyEqual(c.a, c.b)) << c.a << " " << c.b;
  }
}

TEST(IsFigureText, AmountsAndCountsButNoWords) {
  const struct {
    std::string_view text;
    bool figure;
  } cases[] = {
      {"1,234.50", true}, {"-0.50", true},  {"60", true},         {"98,765,432.10", true},
      {"", false},        {",.", false},    {"合   计：", false}, {"12台", false},
      {"2024-01", true},  {"电脑1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.figure, isFigureText(c.text)) << c.text;
}

}  // namespace
}  // namespace fa
