#pragma once
// The year view (年度折旧汇总): for each month of a year, what the schedule
// of that month shows in its totals: each category's own total 月折旧额 and
// the grand total's, and the grand total's 已提折旧 and 净值 at the month's
// end; then the year's total row.
//
// Computed in one pass over the register (assetsOfYear), working out each
// listed line's figures for every month with the schedule's own rules
// (addLineMonth), summed per grid in storage order as a recompute sums them
// and read back through the same amount texts: every figure equals the one
// the schedule of that month shows, to the cent. Months after today's are a
// forecast from the register as it stands (disposals recorded so far
// honoured).
//
// Reads only; the connection belongs to the caller. Not thread-safe with
// other users of the connection.

#include <array>
#include <string>
#include <string_view>

#include "register/DateText.h"
#include "schedule/Schedule.h"
#include "store/SqliteDB.h"

namespace fa {

inline constexpr std::string_view kYearTitle = "年度折旧汇总";
inline constexpr std::string_view kYearTotalLabel = "全年合计";
inline constexpr std::string_view kForecastNote = "预测";

struct YearRow {
  // Each category's 月折旧额 total, then the grand total's.
  std::array<double, kScheduleGridCount + 1> monthly{};
  double accumulated = 0;  // 已提折旧, grand total
  double net = 0;          // 净值, grand total
  bool forecast = false;   // a month after today's
};

struct YearSummary {
  int year = 0;
  // The category column titles, as the allocation table names them.
  std::array<std::string, kScheduleGridCount> categories;
  std::array<YearRow, 12> months;
  // 月折旧额 summed over the twelve months; 已提折旧 and 净值 at the year's
  // end (December's); a forecast when December is.
  YearRow total;
  // False when the register could not be read whole (as
  // Schedule::registerReadable); the figures then cover what was read.
  bool readable = false;
};

// The year view of `year` from the register on db; today decides which
// months are a forecast.
YearSummary yearSummary(SqliteDB& db, int year, const Date& today);

// The label of month m (1 to 12) of a year view's row: "1月", with
// "（预测）" for a forecast.
std::string monthLabel(int month, bool forecast);

}  // namespace fa
