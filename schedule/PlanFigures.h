#pragma once
// PlanFigures: what an asset with a plan of its own (register/DepreciationPlan.h)
// charges in each month of its life, in cents.
//
// Months are counted by their index in the life: month 1 is the first charged
// month (the month after the month of 计提日期), month 12n the last of a life
// of n years. Depreciation year k is months 12(k - 1) + 1 to 12k. With R the
// residual value (cost x rate, to the cent) and D = cost - R:
// - 年限平均法: every month round(D / 12n), the last month what is left;
// - 双倍余额递减法: year k takes the net value at its start x 2 / n for
//   k <= n - 2; the last two years each half of what is then left above R;
// - 年数总和法: year k takes D x (n - k + 1) / (n(n + 1) / 2).
// A year's amount is rounded to the cent; its months take round(amount / 12)
// and its last month what is left of it, so each year adds up exactly. No
// month charges beyond R: the month that reaches it takes exactly what is
// left, and the life's last month takes whatever is left, so the months of a
// life add up to D exactly.
//
// An opening balance (期初) of A over k months: the books start with month
// k + 1 of the life, and what is left, D - A, is spread over the months left
// — evenly by 年限平均法; 双倍余额递减法 goes on from the opening net value
// (cost - A) in the year month k + 1 falls in, the rest of that year taking
// its share of a year's amount; 年数总和法 weighs each month left by its
// year's number as the plan does.
//
// Pure; thread-safe.

#include <cstdint>
#include <optional>
#include <vector>

#include "register/DepreciationPlan.h"

namespace fa {

class PlanLife {
 public:
  PlanLife() = default;
  PlanLife(std::int64_t costCents, const AssetPlan& plan,
           const std::optional<OpeningBalance>& opening);

  // The first month these books charge (1, or the month after the opening
  // balance's months) and the life's last month (12n).
  std::int64_t firstMonth() const { return m_first; }
  std::int64_t lastMonth() const { return m_last; }
  std::int64_t residualCents() const { return m_residual; }
  std::int64_t depreciableCents() const { return m_depreciable; }
  std::int64_t openingCents() const { return m_opening; }

  // Accumulated depreciation at the end of month `month` of the life, the
  // opening balance included: the opening balance before firstMonth(), D
  // from the month the life completes on.
  std::int64_t accumulatedThrough(std::int64_t month) const;
  // The charge of month `month`: nothing outside firstMonth() to lastMonth().
  std::int64_t chargeOf(std::int64_t month) const;
  // The first month whose accumulated value reaches D (at the latest the
  // life's last month; firstMonth() - 1 when nothing is left to charge).
  std::int64_t completedMonth() const { return m_completed; }

 private:
  // A run of months taking `monthly` each, the last what is left of amount.
  struct Run {
    std::int64_t first = 0;
    std::int64_t months = 0;
    std::int64_t amount = 0;
    std::int64_t monthly = 0;
  };
  std::int64_t m_first = 1;
  std::int64_t m_last = 0;
  std::int64_t m_residual = 0;
  std::int64_t m_depreciable = 0;
  std::int64_t m_opening = 0;
  std::int64_t m_completed = 0;
  std::vector<Run> m_runs;
};

}  // namespace fa
