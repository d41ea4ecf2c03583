/*
 * Builds the Chinese sentence, and the one-word state, that tell where an asset line stands in the
 * selected month. explainLine and lineState take the same route: a disposal this month first, then
 * an asset's own plan through linePlan, then the standing from lineStanding, where the end of life
 * is tested before the month cap. The order decides which reason wins, so a change to one
 * function's tests has to be made in the other, and likewise for explainPlannedLine and
 * plannedState. explainClosedChange and explainClosedLine stand apart and word lines that rest on
 * closed months. Nothing is kept between calls; each result comes from the arguments alone.
 */
#include "schedule/LineExplanation.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "register/Amount.h"
#include "schedule/ScheduleLine.h"

namespace fa {
namespace {

// 2025年11月: the month n months after the month of `start`.
std::string monthText(const Date& start, std::int64_t n) {
  // Months are counted from year 0 with January as 0, so a step across a year end needs no special
  // case: 2014-11 with n = 1 gives 24179, which is year 2014, remainder 11, shown as month 12. A
  // negative n steps back the same way.
  const std::int64_t index = std::int64_t{start.year} * 12 + (start.month - 1) + n;
  return std::to_string(index / 12) + "年" + std::to_string(index % 12 + 1) + "月";
}

// The years of use the monthly amount was worked out with (cost × 90% ÷ years
// ÷ 12, as an asset is added), when that rule gives the shown monthly amount
// to the cent; 0 when it does not (a category's years changed after, or
// amounts written by another tool).
std::int64_t yearsOfUse(double cost, double storedMonthly, std::string_view shownMonthly) {
  // The next line divides by storedMonthly, so an amount that is not above zero has to leave here.
  if (!fuzzyGreater(cost, 0) || !fuzzyGreater(storedMonthly, 0)) return 0;
  // 150,000 at 2,250 a month gives 135,000 / 27,000 = 5 years.
  const double years = std::round(cost * 0.9 / (storedMonthly * 12));
  constexpr double kLongestLife = 1000;
  // Written as a negated range so that a NaN is refused too; the upper bound also keeps the later
  // cast within range.
  if (!(years >= 1 && years <= kLongestLife)) return 0;
  // The rounded years must reproduce the shown text exactly. A cost of 7,200 at 100.00 gives 5.4,
  // rounded to 5, but 5 years would charge 108.00, so the result is 0 and the sentence leaves the
  // formula out.
  return amountText(cost * 0.9 / years / 12) == shownMonthly ? static_cast<std::int64_t>(years) : 0;
}

std::string number(std::int64_t n) { return std::to_string(n); }

std::string cents(std::int64_t c) { return amountText(static_cast<double>(c) / 100); }

// The sentence for a line whose asset has a plan of its own.
std::string explainPlannedLine(const LineFacts& line, const Date& selected, int monthCap,
                               const LinePlan& book) {
  const double cost = amountOfText(line.cost);
  // Dereferenced without a test because explainLine comes here only after linePlan returned a plan
  // for these same arguments.
  const AssetPlan plan = *linePlan(&book, cost, numberOfText(line.monthly2));
  const PlanLife life(centsOf(cost), plan, book.opening);
  const Date start = dateOfText(line.startDate);
  // The month of the life the selected month is, and the calendar month of
  // month i of the life.
  std::int64_t month = monthsElapsed(selected, start);
  Date first = start;  // the month before month 1
  if (book.opening) {
    // The opening balance's month is the first one after the months already charged. With 24
    // months brought in from 2022-01, 2022-03 is month 24 + 1 + 2 = 27.
    month = book.opening->months + 1 + monthsElapsed(selected, book.opening->month);
    first = book.opening->month;
  }
  // The inverse of the count above: month 27 of that life is 27 - 24 - 1 = 2 months after 2022-01.
  // Without an opening balance month i is simply i months after the start.
  const auto calendar = [&](std::int64_t i) {
    return book.opening ? monthText(first, i - book.opening->months - 1) : monthText(first, i);
  };
  const std::string rate = residualRateText(plan.residualRate) + "%";
  const std::string residual = "残值 " + cents(life.residualCents()) + "（原值的 " + rate + "）";
  if (month < 0) return "计提日期为 " + monthText(start, 0) + "，晚于本月，尚未开始计提折旧。";
  if (month == 0) return "本月为计提月份，下月起开始计提折旧。";
  const std::int64_t completed = life.completedMonth();
  // Tested before the cap, so a life that ends exactly in the cap's month is told as ended, not as
  // cut short.
  if (completed <= monthCap && month >= completed) {
    if (month == completed) {
      return "本月计提最后一个月折旧 " + std::string(line.monthly) +
             "（取剩余的全部金额），净值降至" + residual + "，下月起不再计提。";
    }
    // The life was complete before its first month charged here, so there is no calendar month to
    // name as its end.
    if (completed < life.firstMonth()) return "期初累计折旧已达原值减残值，不再计提折旧。";
    return "已于 " + calendar(completed) + " 提足折旧（净值降至" + residual + "），此后不再计提。";
  }
  if (month == monthCap) {
    return "本月满本表 " + number(monthCap) + " 个月的计提上限，下月起不再计提。";
  }
  if (month > monthCap) {
    return "已于 " + calendar(monthCap) + " 满本表 " + number(monthCap) +
           " 个月的计提上限，此后不再计提。";
  }
  std::string sentence(methodName(plan.method));
  sentence += "，使用年限 " + number(plan.years) + " 年，" + residual + "：";
  const std::int64_t opening = life.openingCents();
  if (plan.method == DepreciationMethod::StraightLine) {
    sentence += "(原值 " + std::string(line.cost) + " − 残值";
    if (book.opening) sentence += " − 期初累计折旧 " + cents(opening);
    sentence += ") ÷ " + number(life.lastMonth() - life.firstMonth() + 1) + " 个月 = 月折旧额 ";
  } else {
    // Months 1 to 12 are year 1 and month 13 opens year 2. The month is at least 1 here, since
    // zero and below have returned above.
    const std::int64_t year = (month - 1) / 12 + 1;
    sentence += "第 " + number(year) + " 个折旧年度";
    if (plan.method == DepreciationMethod::SumOfYears) {
      // For three years, year 2 gives 2/6: two years left counting this one, over 1 + 2 + 3.
      sentence += "，折旧率 " + number(plan.years - year + 1) + "/" +
                  number(std::int64_t{plan.years} * (plan.years + 1) / 2);
    } else if (year <= plan.years - 2) {
      // With five years, years 1 to 3 take 2/5 and years 4 and 5 share the rest. A plan of one or
      // two years never meets this condition and is split evenly from the start.
      sentence += "，年初净值 × 2/" + number(plan.years);
    } else {
      sentence += "，最后两年平分年初净值减残值";
    }
    sentence += "，月折旧额 ";
  }
  sentence += line.monthly;
  sentence += "；已提 " + number(std::min<std::int64_t>(month, monthCap)) + " 个月";
  if (book.opening) {
    sentence += "（期初已提 " + number(book.opening->months) + " 个月、" + cents(opening) +
                "，本账自 " + monthText(book.opening->month, 0) + " 起）";
  } else {
    sentence += "，自 " + monthText(start, 1) + " 起";
  }
  sentence += "。";
  return sentence;
}

// The state of a marked line whose asset has a plan of its own.
LineState plannedState(const LineFacts& line, const Date& selected, int monthCap,
                       const LinePlan& book) {
  const double cost = amountOfText(line.cost);
  const AssetPlan plan = *linePlan(&book, cost, numberOfText(line.monthly2));
  const PlanLife life(centsOf(cost), plan, book.opening);
  std::int64_t month = monthsElapsed(selected, dateOfText(line.startDate));
  // Must number months as explainPlannedLine does, or the word and the sentence would disagree.
  if (book.opening) month = book.opening->months + 1 + monthsElapsed(selected, book.opening->month);
  if (month <= 0) return LineState::NotStarted;
  const std::int64_t completed = life.completedMonth();
  if (completed <= monthCap && month >= completed) return LineState::Ended;
  if (month >= monthCap) return LineState::AtCap;
  return LineState::Abnormal;
}

}  // namespace

LineState lineState(const LineFacts& line, const Date& selected, int monthCap,
                    bool disposedThisMonth, const LinePlan* plan) {
  if (disposedThisMonth) return LineState::Disposed;
  // An unmarked line is running whatever its date or amounts hold; the tests below only find out
  // why a line was marked.
  if (!line.marked) return LineState::Running;
  if (linePlan(plan, amountOfText(line.cost), numberOfText(line.monthly2))) {
    return plannedState(line, selected, monthCap, *plan);
  }
  const Date start = dateOfText(line.startDate);
  // Has to come before the months are counted, since no month count can be taken from an
  // unreadable date. explainLine words this case by the cap, but the state is Abnormal, not AtCap.
  if (start == kUnreadableDate) return LineState::Abnormal;
  const LineStanding standing =
      lineStanding(monthsElapsed(selected, start), roundToCents(numberOfText(line.monthly2)),
                   amountOfText(line.cost), monthCap);
  if (standing.elapsed <= 0) return LineState::NotStarted;
  // A life that would end after the cap is left to the cap test: eight years is 96 months, so
  // under a cap of 60 the line is AtCap from month 60 on.
  if (standing.lifeEnd && *standing.lifeEnd <= monthCap && standing.elapsed >= *standing.lifeEnd) {
    return LineState::Ended;
  }
  if (standing.elapsed >= monthCap) return LineState::AtCap;
  return LineState::Abnormal;
}

std::string_view lineStateWord(LineState state) {
  switch (state) {
    case LineState::NotStarted:
      return "未计提";
    case LineState::Ended:
      return "已提足";
    case LineState::AtCap:
      return "满上限";
    case LineState::Disposed:
      return "处置";
    case LineState::Abnormal:
      return "异常";
    case LineState::Running:
      break;
  }
  return {};
}

std::string explainLine(const LineFacts& line, const Date& selected, int monthCap,
                        const Disposal* disposal, const LinePlan* plan) {
  // Only year and month are compared; a disposal in another month is passed over and the line is
  // explained as usual.
  if (disposal && disposal->month.year == selected.year &&
      disposal->month.month == selected.month) {
    return "已于" + disposalText(*disposal) + "：处置当月照提折旧，下月起不再列入明细表。";
  }
  if (linePlan(plan, amountOfText(line.cost), numberOfText(line.monthly2))) {
    return explainPlannedLine(line, selected, monthCap, *plan);
  }
  const Date start = dateOfText(line.startDate);
  if (start == kUnreadableDate) {
    return "计提日期无法识别，按已满本表 " + number(monthCap) + " 个月计，不再计提折旧。";
  }
  const double cost = amountOfText(line.cost);
  const double storedMonthly = numberOfText(line.monthly2);
  const LineStanding standing =
      lineStanding(monthsElapsed(selected, start), roundToCents(storedMonthly), cost, monthCap);
  if (standing.elapsed < 0) {
    return "计提日期为 " + monthText(start, 0) + "，晚于本月，尚未开始计提折旧。";
  }
  if (standing.elapsed == 0) return "本月为计提月份，下月起开始计提折旧。";
  // The last month charging is told as this month's; the months after it
  // name it.
  if (standing.lifeEnd && *standing.lifeEnd <= monthCap && standing.elapsed >= *standing.lifeEnd) {
    // 36,000 over three years charges 900.00 a month and reaches 32,400 in month 36, so a start in
    // 2013-01 has its last charge in 2016-01.
    if (standing.elapsed == *standing.lifeEnd) {
      return "本月计提最后一个月折旧 " + std::string(line.monthly) +
             "，净值降至残值（原值的 10%），下月起不再计提。";
    }
    return "已于 " + monthText(start, *standing.lifeEnd) +
           " 提足折旧（累计折旧达原值的 90%），此后不再计提。";
  }
  if (standing.elapsed == monthCap) {
    return "本月满本表 " + number(monthCap) + " 个月的计提上限，下月起不再计提。";
  }
  if (standing.elapsed > monthCap) {
    return "已于 " + monthText(start, monthCap) + " 满本表 " + number(monthCap) +
           " 个月的计提上限，此后不再计提。";
  }
  const std::string costText(line.cost);
  if (line.marked) {
    // Quotes the stored amount, because the shown one may be 0.00 on a marked line and would hide
    // the figure at fault.
    return "原值 " + costText + "，月折旧额 " + amountText(roundToCents(storedMonthly)) +
           "：数额不正常，本月不能正常计提折旧。";
  }
  std::string sentence;
  if (const std::int64_t years = yearsOfUse(cost, storedMonthly, line.monthly); years > 0) {
    sentence = "原值 " + costText + " × 90% ÷ " + number(years) + " 年 ÷ 12 = ";
  }
  sentence += "月折旧额 ";
  sentence += line.monthly;
  // Counted from the first month charged, the month after 计提日期's.
  sentence += "；已提 " + number(standing.months) + " 个月，自 " + monthText(start, 1) + " 起。";
  return sentence;
}

std::string explainClosedChange(const LineFacts& line, const Date& selected,
                                const ClosedChange& change, const LineInputs& in,
                                const PostedLine* posted) {
  const std::string firstOpen = monthWords(change.firstOpen);
  const std::string lastClosed = monthText(change.firstOpen, -1);
  if (change.kind == ClosedChange::Kind::CatchUp) {
    // The catch-up is charged once, in the first open month; later months return an empty string.
    if (monthsElapsed(selected, change.firstOpen) != 0) return {};
    return "本月补提已结账月份（至" + lastClosed + "）未计提的折旧 " +
           cents(change.registerCents - change.postedCents) + "，本月共计提 " +
           std::string(line.monthly) + "。";
  }
  // Why the plan was worked out again: what differs from the closed line.
  std::vector<std::string> reasons;
  // The costs are compared as text, so both must be formatted alike or an unchanged cost is told
  // as new.
  if (posted && !posted->cost.empty() && posted->cost != line.cost) {
    reasons.push_back("新原值 " + std::string(line.cost));
  }
  // An asset without its own plan is compared through the plan its cost and monthly amount imply.
  const AssetPlan now = in.plan ? *in.plan : impliedPlan(in.cost, in.monthly);
  if (posted && posted->plan) {
    if (posted->plan->years != now.years) {
      reasons.push_back("新使用年限 " + number(now.years) + " 年");
    }
    if (posted->plan->residualRate != now.residualRate) {
      reasons.push_back("新残值率 " + residualRateText(now.residualRate) + "%");
    }
    if (posted->plan->method != now.method) {
      reasons.push_back("新折旧方法" + std::string(methodName(now.method)));
    }
  }
  // Keeps the sentence whole when no difference can be named, as when posted is null.
  if (reasons.empty()) reasons.push_back("变更后的数字");
  std::string why;
  for (const std::string& reason : reasons) why += (why.empty() ? "" : "、") + reason;
  // What was closed is carried in like an opening balance, so the closed total stays fixed and
  // only the remainder is spread over the open months. Month monthIndex + 1 is then the first one
  // charged anew, and its charge is the one quoted.
  const OpeningBalance carried{change.firstOpen, change.postedCents,
                               static_cast<int>(change.monthIndex)};
  const PlanLife life(centsOf(in.cost), now, carried);
  return firstOpen + "起按" + why + " 重算：剩余 " + number(change.monthsLeft) + " 个月，每月 " +
         cents(life.chargeOf(change.monthIndex + 1)) + "。" + lastClosed + "已结账，累计折旧 " +
         cents(change.postedCents) + "不变。";
}

std::string explainClosedLine(const LineFacts& line, const Date& selected,
                              const std::string& closedAt) {
  return monthWords(selected) + "已结账（" + closedAtMinute(closedAt) +
         "），本行是结账时的数字：原值 " + std::string(line.cost) + "，本月折旧 " +
         std::string(line.monthly) + "。";
}

}  // namespace fa
