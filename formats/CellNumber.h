#pragma once
// Which cell texts a workbook holds as numbers, as a spreadsheet application
// turns typed figures into numbers: an amount ("150,000.00", "-1,234.50":
// groups of three digits, two decimals, an optional minus) or a whole number
// ("60", "-3"). Everything else (names, "1台", "20100115 " with a blank,
// "1234.50" without its group separator, "007") stays text.
//
// The number is kept as the exact decimal of the text, never through a
// double, so that what the cell holds is what the text said.

#include <optional>
#include <string>
#include <string_view>

namespace fa {

struct CellNumber {
  enum class Kind { Amount, Whole };
  Kind kind = Kind::Whole;
  // The value as a cell writes it: digits, an optional minus and for an
  // amount the decimal point; never a negative zero ("-0.00" gives "0.00").
  std::string value;
};

std::optional<CellNumber> cellNumber(std::string_view text);

// The number format a cell of that kind shows its value with.
inline constexpr std::string_view kAmountFormat = "#,##0.00";
inline constexpr std::string_view kWholeFormat = "0";

}  // namespace fa
