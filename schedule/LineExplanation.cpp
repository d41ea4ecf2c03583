#include "schedule/LineExplanation.h"

#include <cmath>
#include <cstdint>

#include "register/Amount.h"
#include "schedule/ScheduleLine.h"

namespace fa {
namespace {

// 2025年11月: the month n months after the month of `start`.
std::string monthText(const Date& start, std::int64_t n) {
  const std::int64_t index = std::int64_t{start.year} * 12 + (start.month - 1) + n;
  return std::to_string(index / 12) + "年" + std::to_string(index % 12 + 1) + "月";
}

// The years of use the monthly amount was worked out with (cost × 90% ÷ years
// ÷ 12, as an asset is added), when that rule gives the shown monthly amount
// to the cent; 0 when it does not (a category's years changed after, or
// amounts written by another tool).
std::int64_t yearsOfUse(double cost, double storedMonthly, std::string_view shownMonthly) {
  if (!fuzzyGreater(cost, 0) || !fuzzyGreater(storedMonthly, 0)) return 0;
  const double years = std::round(cost * 0.9 / (storedMonthly * 12));
  constexpr double kLongestLife = 1000;
  if (!(years >= 1 && years <= kLongestLife)) return 0;
  return amountText(cost * 0.9 / years / 12) == shownMonthly ? static_cast<std::int64_t>(years) : 0;
}

std::string number(std::int64_t n) { return std::to_string(n); }

}  // namespace

std::string explainLine(const LineFacts& line, const Date& selected, int monthCap,
                        const Disposal* disposal) {
  if (disposal && disposal->month.year == selected.year &&
      disposal->month.month == selected.month) {
    return "已于" + disposalText(*disposal) + "：处置当月照提折旧，下月起不再列入明细表。";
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

}  // namespace fa
