#include "schedule/PlanFigures.h"

#include <algorithm>

namespace fa {

namespace {

using Wide = __int128;

// numerator / denominator to the cent, half away from zero; denominator > 0.
std::int64_t roundedQuotient(Wide numerator, Wide denominator) {
  const bool negative = numerator < 0;
  const Wide magnitude = negative ? -numerator : numerator;
  const Wide q = (2 * magnitude + denominator) / (2 * denominator);
  return static_cast<std::int64_t>(negative ? -q : q);
}

// The amount of each depreciation year from `year` (of which `months` are
// left) to `years`, for a method with years of its own.
std::vector<std::int64_t> yearAmounts(DepreciationMethod method, int years, int year, int months,
                                      std::int64_t net, std::int64_t residual, std::int64_t left) {
  std::vector<std::int64_t> amounts;
  if (method == DepreciationMethod::SumOfYears) {
    // Each month left weighs its year's number counted from the end.
    const auto weight = [&](int k) {
      return static_cast<Wide>(k == year ? months : 12) * (years - k + 1);
    };
    Wide total = 0;
    for (int k = year; k <= years; ++k) total += weight(k);
    for (int k = year; k <= years; ++k) amounts.push_back(roundedQuotient(left * weight(k), total));
    return amounts;
  }
  // 双倍余额递减法 from the net value at the start of what is left.
  for (int k = year; k <= years - 2; ++k) {
    const int share = k == year ? months : 12;
    const std::int64_t amount = roundedQuotient(static_cast<Wide>(net) * 2 * share, 12 * years);
    amounts.push_back(amount);
    net -= amount;
  }
  // The last two years share what is left above the residual value, month
  // for month where the first of them is under way.
  const std::int64_t rest = net - residual;
  const int lastTwoFrom = std::max(year, years - 1);
  if (lastTwoFrom == years) {
    amounts.push_back(rest);
  } else {
    const int first = lastTwoFrom == year ? months : 12;
    const std::int64_t amount = roundedQuotient(static_cast<Wide>(rest) * first, first + 12);
    amounts.push_back(amount);
    amounts.push_back(rest - amount);
  }
  return amounts;
}

}  // namespace

PlanLife::PlanLife(std::int64_t costCents, const AssetPlan& plan,
                   const std::optional<OpeningBalance>& opening) {
  const int years = std::clamp(plan.years, 1, kMostYearsOfUse);
  m_last = 12 * static_cast<std::int64_t>(years);
  m_residual = fa::residualCents(costCents, plan.residualRate);
  m_depreciable = std::max<std::int64_t>(0, costCents - m_residual);
  const int charged = opening ? std::clamp(opening->months, 0, 12 * years) : 0;
  m_opening = opening ? std::clamp<std::int64_t>(opening->accumulatedCents, 0, m_depreciable) : 0;
  m_first = charged + 1;
  const std::int64_t left = m_depreciable - m_opening;
  const std::int64_t monthsLeft = m_last - charged;
  m_completed = m_first - 1;
  if (monthsLeft <= 0) return;

  if (plan.method == DepreciationMethod::StraightLine) {
    m_runs.push_back({m_first, monthsLeft, left, roundedQuotient(left, monthsLeft)});
  } else {
    const int year = charged / 12 + 1;
    const int months = 12 - charged % 12;
    const std::vector<std::int64_t> amounts =
        yearAmounts(plan.method, years, year, months, costCents - m_opening, m_residual, left);
    // No year below zero, none beyond what is left, and the last takes the rest.
    std::int64_t taken = 0;
    std::int64_t first = m_first;
    for (std::size_t k = 0; k < amounts.size(); ++k) {
      const std::int64_t runMonths = k == 0 ? months : 12;
      std::int64_t amount = std::clamp<std::int64_t>(amounts[k], 0, left - taken);
      if (k + 1 == amounts.size()) amount = left - taken;
      m_runs.push_back({first, runMonths, amount, roundedQuotient(amount, runMonths)});
      taken += amount;
      first += runMonths;
    }
  }
  // The month the life completes: the first whose accumulated value is D.
  m_completed = m_last;
  std::int64_t before = m_opening;
  for (const Run& run : m_runs) {
    if (before + run.amount >= m_depreciable) {
      // Within the run the months take `monthly` until the amount is reached.
      std::int64_t month = run.months;
      if (run.monthly > 0) {
        const std::int64_t needed = m_depreciable - before;
        month = std::min(run.months, (needed + run.monthly - 1) / run.monthly);
      }
      m_completed = run.first + std::max<std::int64_t>(month, 1) - 1;
      if (left == 0) m_completed = m_first - 1;
      break;
    }
    before += run.amount;
  }
}

std::int64_t PlanLife::accumulatedThrough(std::int64_t month) const {
  if (month < m_first) return m_opening;
  if (month >= m_completed) return m_depreciable;
  std::int64_t accumulated = m_opening;
  for (const Run& run : m_runs) {
    const std::int64_t into = month - run.first + 1;
    if (into >= run.months) {
      accumulated += run.amount;
      continue;
    }
    if (into > 0) accumulated += std::min(into * run.monthly, run.amount);
    break;
  }
  return std::min(accumulated, m_depreciable);
}

std::int64_t PlanLife::chargeOf(std::int64_t month) const {
  if (month < m_first || month > m_last) return 0;
  return accumulatedThrough(month) - accumulatedThrough(month - 1);
}

}  // namespace fa
