#include "schedule/ScheduleLine.h"

#include <algorithm>
#include <cmath>

#include "register/Amount.h"

namespace fa {
namespace {

void zeroMonthlyColumns(ScheduleLine& line) {
  for (int c = col::kMonthly; c <= col::kLastDepartment; ++c) line.texts[c] = kZeroAmount;
}

// A figure counts into the accumulated and net sums only when it is not
// negative; a negative one can come only from a negative stored amount.
void addIfNotNegative(double& sum, double value) {
  if (fuzzyGreaterEqual(value, 0)) sum += value;
}

}  // namespace

void fillLine(const AssetTexts& asset, const Date& selected, ScheduleLine& line, FillSums& sums) {
  auto& t = line.texts;
  t[col::kName] = asset.name;
  t[col::kQuantity] = asset.quantity;
  t[col::kStartDate] = asset.startDate;
  t[col::kMonthly2] = asset.monthly2;

  const int elapsed = monthsElapsed(selected, dateOfText(asset.startDate));
  const double cost = numberOfText(asset.cost);
  const double monthly = numberOfText(asset.monthly);
  double accumulated = 0;
  double net = cost;
  if (elapsed >= 0) {
    accumulated = elapsed * roundToCents(monthly);
    if (fuzzyGreater(accumulated, cost)) {
      accumulated = 0;
      net = 0;
    } else {
      net = cost - accumulated;
    }
  }
  t[col::kCost] = amountText(cost);
  t[col::kAccumulated] = amountText(accumulated);
  t[col::kNet] = amountText(net);
  t[col::kMonthly] = amountText(monthly);
  for (int k = 0; k < kDepartmentCount; ++k) {
    const std::string_view field = asset.departments[k];
    t[col::kFirstDepartment + k] = field.empty() ? std::string() : amountText(numberOfText(field));
  }
  sums.cost += cost;
  sums.accumulated += accumulated;
  sums.net += net;
}

std::optional<std::int64_t> lifeEndMonths(double monthly, double cost) {
  if (!fuzzyGreater(monthly, 0) || !fuzzyGreater(cost, 0)) return std::nullopt;
  const double target = 0.9 * cost - kTolerance;
  double months = std::max(0.0, std::ceil(target / monthly));
  // A life longer than any cap needs no exact month; and from 2^53 on a double
  // cannot step by one, so the search below would never end (a cost typed as
  // 2010201001151111511 with a monthly amount of 20 froze every recompute).
  constexpr double kBeyondAnyCap = 1e15;
  if (!(months < kBeyondAnyCap)) return static_cast<std::int64_t>(kBeyondAnyCap);
  // Division rounds; settle on the least whole number that truly reaches it.
  while (months > 0 && (months - 1) * monthly >= target) months -= 1;
  while (months * monthly < target) months += 1;
  return static_cast<std::int64_t>(months);
}

void evaluateLine(ScheduleLine& line, const Date& selected, int monthCap, EvaluationSums& sums) {
  auto& t = line.texts;
  std::int64_t months = monthsElapsed(selected, dateOfText(t[col::kStartDate]));
  if (months > monthCap) months = monthCap;
  const double monthly = roundToCents(numberOfText(t[col::kMonthly2]));
  const double cost = amountOfText(t[col::kCost]);
  bool pastLife = false;
  if (const auto lifeEnd = lifeEndMonths(monthly, cost); lifeEnd && months > *lifeEnd) {
    months = *lifeEnd;
    pastLife = true;
  }
  const double accumulated = static_cast<double>(months) * monthly;
  const double net = cost - accumulated;

  if (fuzzyLessEqual(net, cost * 0.1) && fuzzyGreater(net, 0)) {
    // Residual value reached: the monthly amounts stay as the fill wrote them.
    t[col::kAccumulated] = amountText(accumulated);
    t[col::kNet] = amountText(net);
    line.marked = true;
  } else if (fuzzyLess(net, 0)) {
    zeroMonthlyColumns(line);
    line.marked = true;
  } else {
    line.marked = false;
    t[col::kAccumulated] = amountText(accumulated);
    if (fuzzyGreaterEqual(accumulated, 0) && fuzzyLess(accumulated, cost)) {
      t[col::kNet] = amountText(net);
      t[col::kMonthly] = amountText(monthly);
    } else if (fuzzyLess(accumulated, 0)) {
      zeroMonthlyColumns(line);
    } else {
      t[col::kAccumulated] = kZeroAmount;
      t[col::kNet] = amountText(cost);
      t[col::kMonthly] = amountText(monthly);
    }
  }

  addIfNotNegative(sums.at(col::kAccumulated), amountOfText(t[col::kAccumulated]));
  addIfNotNegative(sums.at(col::kNet), amountOfText(t[col::kNet]));

  if (months >= monthCap || pastLife) {
    zeroMonthlyColumns(line);
    line.marked = true;
  }
  if (months <= 0) {
    zeroMonthlyColumns(line);
    t[col::kAccumulated] = kZeroAmount;
    line.marked = true;
  }
  for (int c = col::kMonthly; c <= col::kLastDepartment; ++c) sums.at(c) += amountOfText(t[c]);
}

OwnTotals ownTotals(const FillSums& fill, const EvaluationSums& evaluation) {
  OwnTotals totals;
  if (fuzzyGreater(fill.cost, 0)) {
    totals.texts[col::kName] = kOwnTotalLabel;
    totals.texts[col::kCost] = amountText(fill.cost);
    totals.labelled = true;
  }
  for (int c = col::kAccumulated; c <= col::kLastDepartment; ++c) {
    totals.texts[c] = amountText(evaluation.at(c));
  }
  return totals;
}

LifeStatus lifeStatus(std::string_view startDateText, std::string_view costText,
                      std::string_view monthly2Text, const Date& selected, int monthCap) {
  const std::int64_t used = monthsElapsed(selected, dateOfText(startDateText));
  const double monthly = roundToCents(numberOfText(monthly2Text));
  const auto lifeEnd = lifeEndMonths(monthly, amountOfText(costText));
  const std::int64_t end = lifeEnd ? std::min<std::int64_t>(monthCap, *lifeEnd) : monthCap;
  const std::int64_t remaining = end - used;
  if (used < 0) return {"未投入使用！", kLifeNotStartedColour};
  if (remaining <= 0) return {"已经到期！", kLifeEndedColour};
  return {"已使用" + plainNumberText(static_cast<double>(used)) + "个月还有" +
              plainNumberText(static_cast<double>(remaining)) + "个月到期",
          kLifeRunningColour};
}

std::string dateLine(std::string_view name, std::string_view arrivalDateText,
                     std::string_view startDateText) {
  std::string line(name);
  line += ",";
  line += dateText(dateOfText(arrivalDateText));
  line += "入厂,计提日期";
  line += dateText(dateOfText(startDateText));
  return line;
}

}  // namespace fa
