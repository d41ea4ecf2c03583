#pragma once
// Which months of the schedule a write to the register changes, worked out
// from what an asset's lines depend on before and after it, so that the
// window can ask before it changes the figures of months already past (a
// back-dated disposal, a modify of an asset already depreciating).
//
// An asset is listed from the month of its 入厂日期, in the grids that list
// its category, up to the month it is disposed of. Its line in a month shows
// its cost and the figures of the months elapsed since its 计提日期: up to the
// month of 计提日期 nothing is charged and every such month reads alike; from
// the month after it the monthly amount is charged to its department.
// Quantity and name are texts of a line, not figures, and change none.
//
// The month found is the earliest that may change: a line that has long
// reached its end reads alike under two starts both far enough back, which
// is not looked into (asking once too often is harmless, missing a change is
// not). Months are Date values of day 1. Pure, thread-safe.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "register/DateText.h"
#include "register/DepreciationPlan.h"

namespace fa {

// What an asset's lines depend on.
struct LineBasis {
  int grids = 0;       // the grids that list it (bit g for grid g; listingGrids)
  Date received;       // 入厂日期: listed from its month on
  Date start;          // 计提日期: charged from the month after its month
  double cost = 0;     // 原值, compared to the cent as the line shows it
  double monthly = 0;  // the monthly amount charged (月折旧额2), likewise
  int department = 0;  // 1 to 6, the department charged; 0 for none
  // The plan it is charged by (its own or the one it implies); a change of
  // years, rate or method changes what is charged.
  std::optional<AssetPlan> plan{};
};

// The set of grids that list an asset of the category (bit g for grid g), as
// the schedule takes them: its own category name or the name now stored at
// its position. storedNames are the names of table 类别 in storage order.
int listingGrids(std::string_view category, const std::vector<std::string>& storedNames);

// The earliest month whose figures differ when an asset's basis changes from
// `before` to `after`; none when no month's do. An asset disposed of in month
// `disposed` is listed in no later month, so nothing after it changes.
std::optional<Date> firstMonthChangedByModify(const LineBasis& before, const LineBasis& after,
                                              const std::optional<Date>& disposed);

// The earliest month whose figures differ when an asset's disposal month
// changes from `before` to `after` (none: not disposed of). It is listed up to
// its disposal month, so the first month listed in one case and not in the
// other is the month after the earlier of the two; none when both are equal.
std::optional<Date> firstMonthChangedByDisposal(const std::optional<Date>& before,
                                                const std::optional<Date>& after);

// `month` when it lies before the month of today (a month already past),
// else none.
std::optional<Date> pastMonth(const std::optional<Date>& month, const Date& today);

}  // namespace fa
