/*
 * Checks the kinds told from format codes, the short texts of numbers, and the serials of days in
 * both directions. Each check runs over a table of cases and prints the failing case, so a new
 * case needs only a new row.
 */
#include "formats/SheetCells.h"

#include <gtest/gtest.h>

namespace fa {
namespace {

using K = NumberFormatKind;

// Several codes hold date letters that must not count: quoted in "ymd ", escaped in \d, or inside
// [Red].
TEST(SheetCells, TellsDatesAndTimesFromTheirFormatCodes) {
  const struct {
    const char* code;
    NumberFormatKind kind;
  } cases[] = {
      {"General", K::Number},
      {"#,##0.00", K::Number},
      {"[Red]0.00;[Blue]-0.00", K::Number},
      {"0.00E+00", K::Number},
      {R"("ymd "0)", K::Number},
      {R"(0\d)", K::Number},
      {"@", K::Number},
      {"yyyy-mm-dd", K::Date},
      {R"(YYYY\-MM\-DD)", K::Date},
      {R"([$-804]yyyy"年"m"月"d"日")", K::Date},
      {"m/d/yyyy h:mm AM/PM", K::Date},
      {"d-mmm", K::Date},
      {"dddd", K::Date},
      {"yyyy-mm", K::Month},
      {R"([DBNum1]yyyy"年"m"月")", K::Month},
      {"mmm-yy", K::Month},
      {"h:mm", K::Time},
      {"mm:ss", K::Time},
      {"[h]:mm:ss", K::Time},
      {R"(h"时"mm"分")", K::Time},
      {"hh:mm AM/PM", K::Time},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(c.kind), static_cast<int>(formatCodeKind(c.code))) << c.code;
  }
}

TEST(SheetCells, WritesNumbersShortAndDaysAsSerials) {
  const struct {
    double value;
    const char* text;
  } numbers[] = {
      {1500, "1500"},
      {-3, "-3"},
      {-0.0, "0"},
      {1500.5, "1500.5"},
      {0.1, "0.1"},
      {1e-7, "1e-07"},
      {123456789012345.0, "123456789012345"},
  };
  for (const auto& n : numbers) EXPECT_EQ(n.text, numberText(n.value)) << n.text;

  // Nullopt stands for two refusals: 1900-02-28 exists but comes before serial 61, while
  // 2010-02-29 is no day at all.
  const struct {
    int year, month, day;
    std::optional<int> serial;
  } days[] = {
      {1900, 3, 1, 61},
      {2010, 9, 17, 40438},
      {9999, 12, 31, 2958465},
      {1900, 2, 28, std::nullopt},
      {2010, 2, 29, std::nullopt},
      {2012, 2, 29, 40968},
  };
  for (const auto& d : days) {
    EXPECT_EQ(d.serial, serialOfDay(d.year, d.month, d.day))
        << d.year << "-" << d.month << "-" << d.day;
    // Days that have a serial must also come back as the same date, which ties serialOfDay to
    // serialText.
    if (d.serial) {
      char text[16];
      std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
      EXPECT_EQ(text, serialText(*d.serial, K::Date, false).value_or("")) << text;
    }
  }
}

}  // namespace
}  // namespace fa
