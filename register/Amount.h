#pragma once
// Figures of the schedule and their text forms.
//
// Every figure of the schedule is held and shown as text: rounded half away
// from zero to two decimals, always two decimals, "," between groups of three
// digits. Figures are read back from such texts, so the exact bytes these
// functions produce decide the cents of every total. All functions are pure,
// locale-independent (the GUI runs under a user locale; a decimal comma there
// must never reach a figure) and thread-safe.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fa {

// Absolute tolerance of every comparison between two figures or month counts.
inline constexpr double kTolerance = 1e-7;

// Comparisons with the tolerance: a > b means a - b > 1e-7, a >= b means
// a - b >= -1e-7, and so on; a == b means neither a > b nor a < b.
inline bool fuzzyGreater(double a, double b) { return a - b > kTolerance; }
inline bool fuzzyGreaterEqual(double a, double b) { return a - b >= -kTolerance; }
inline bool fuzzyLess(double a, double b) { return a - b < -kTolerance; }
inline bool fuzzyLessEqual(double a, double b) { return a - b <= kTolerance; }
inline bool fuzzyEqual(double a, double b) { return !fuzzyGreater(a, b) && !fuzzyLess(a, b); }

// x rounded half away from zero to two decimals. A tiny bias (1e-12 on the
// value in cents) lets 0.125 round up although its double lies just below.
// A result of zero is always +0, so it never prints as "-0".
double roundToCents(double x);

// The amount text of x: rounded to cents, printed with at most 13 significant
// digits, padded to two decimals, digits before the "." grouped by ",".
// 1234.5 gives "1,234.50"; 0 gives "0.00"; -1234567.891 gives "-1,234,567.89".
// From 10^11 on the 13 digits drop the last decimal (123,456,789,012.30).
std::string amountText(double x);

// Room an amount text needs, with bytes to spare.
inline constexpr std::size_t kAmountTextCapacity = 32;

// amountText(x) written to out (kAmountTextCapacity bytes of room, no
// terminating zero); returns its length. Makes no allocation for a figure
// below 10^11.
std::size_t amountText(double x, char* out);

// What a reader of the amount text of x reads back: amountOfText(amountText(x)),
// exactly, without writing the text where it can be spared (every figure
// below 10^11, whose text is its whole number of cents).
double amountTextValue(double x);

// x with at most 13 significant digits in the shortest form: 60 gives "60",
// 12.5 gives "12.5".
std::string plainNumberText(double x);

// The number at the start of a text: optional blanks, an optional sign,
// digits with an optional "." and fraction, an optional exponent. Full-width
// digits, signs, points, "e" and the full-width blank count as their ASCII
// forms. A text without such a number reads as 0; a number too large for a
// double reads as an infinity of its sign.
double numberOfText(std::string_view text);

// What numberOfText reads from SQLite's own text of a stored REAL x
// (realText in store/SqliteText.h).
double numberOfRealText(double x);

// A figure read back from an amount text: every "," is deleted, then the rest
// is read as numberOfText reads it ("1,234.50" gives 1234.5).
double amountOfText(std::string_view text);

// Amounts and counts as the grids show them ("1,234.50", "-0.50", "60"):
// texts of digits with only signs, group separators and a decimal point
// besides. A figure shown cut short would read as another amount, so the
// print and the screen never cut one.
bool isFigureText(std::string_view text);

// The one rule for an amount a person types or a file holds (a cost, a
// disposal's proceeds), wherever it comes in: the record page, the disposal
// dialog, an import. Up to twelve digits before an optional "." and at most
// two after it (1500, 1500.5, 1500.50, 1500. and .5), the digits before the
// point written plain or grouped by "," in threes as the grids show amounts
// (12,800.00). Gives the text without the commas ("12800.00"), which is how a
// cost is stored; none for any other text (blanks included: callers trim).
std::optional<std::string> typedAmount(std::string_view text);

}  // namespace fa
