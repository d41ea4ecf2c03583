#pragma once
// The one formula for the depreciation fields an asset stores beside what was
// typed: the straight-line monthly amount on 90 % of the cost over the
// category's years, and what has accumulated from the start of depreciation
// to today. Written by an add, and again by a modify of the cost, the
// category or the department (Assets.h). Pure, thread-safe.
//
// The schedule recomputes its figures from these each month; 已提折旧 and 净值
// are the values on the day of the write that last stored them.

#include <string_view>

#include "register/DateText.h"

namespace fa {

// The share of the cost that is depreciated (the rest is the residual value).
inline constexpr double kDepreciableShare = 0.9;
// The residual value's share of the cost. A literal of its own: 1 - 0.9 is
// not 0.1 in binary, and the residual is rounded to the cent from it.
inline constexpr double kResidualShare = 0.1;

struct StoredFields {
  double monthly = 0;      // 月折旧额, 月折旧额2 and the department's column
  double accumulated = 0;  // 已提折旧
  double net = 0;          // 净值
};

// cost: the 原值 text as typed (a text that is not a number counts as 0);
// years: the category's years of use, at least 1; start: the 计提日期 (none
// counts as the earliest date, kUnreadableDate, as everywhere).
// residualRate in hundredths of a percent (DepreciationPlan.h): the monthly
// amount is cost x (1 - rate) / years / 12, with the share 0.9 itself at the
// rate of 10 %, as every asset was stored before rates could be set.
StoredFields storedFields(std::string_view cost, int years, const Date& start, const Date& today,
                          int residualRate = 1000);

}  // namespace fa
