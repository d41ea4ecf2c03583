#include "schedule/ChangedMonths.h"

#include <algorithm>

#include "register/Amount.h"
#include "schedule/Schedule.h"

namespace fa {

namespace {

// Months as whole numbers, so that "the month after" is + 1.
int monthIndex(const Date& date) { return date.year * 12 + date.month - 1; }
Date monthOfIndex(int index) { return {index / 12, index % 12 + 1, 1}; }

bool sameCents(double a, double b) { return roundToCents(a) == roundToCents(b); }

}  // namespace

int listingGrids(std::string_view category, const std::vector<std::string>& storedNames) {
  // gridNames takes table 类别 read whole: each name followed by its years.
  std::vector<std::string> list;
  for (const std::string& name : storedNames) {
    list.push_back(name);
    list.emplace_back();
  }
  const std::array<std::string, 2 * kScheduleGridCount> names = gridNames(list);
  int grids = 0;
  for (int g = 0; g < kScheduleGridCount; ++g) {
    if (category == names[2 * g] || category == names[2 * g + 1]) grids |= 1 << g;
  }
  return grids;
}

std::optional<Date> firstMonthChangedByModify(const LineBasis& before, const LineBasis& after,
                                              const std::optional<Date>& disposed) {
  if (before.grids == 0 && after.grids == 0) return std::nullopt;  // listed nowhere
  const int listed = std::min(monthIndex(before.received), monthIndex(after.received));
  // The first month charged under either start, but no month before one that lists it.
  const int charged =
      std::max(std::min(monthIndex(before.start), monthIndex(after.start)) + 1, listed);
  std::optional<int> first;
  const auto consider = [&first](int month) { first = std::min(first.value_or(month), month); };
  // Where it is listed, and its cost, show in every month that lists it.
  if (before.grids != after.grids || monthIndex(before.received) != monthIndex(after.received) ||
      !sameCents(before.cost, after.cost)) {
    consider(listed);
  }
  // What is charged, and to whom, shows from the first month charged.
  if (monthIndex(before.start) != monthIndex(after.start) ||
      !sameCents(before.monthly, after.monthly) || before.department != after.department ||
      before.plan != after.plan) {
    consider(charged);
  }
  if (!first || (disposed && *first > monthIndex(*disposed))) return std::nullopt;
  return monthOfIndex(*first);
}

std::optional<Date> firstMonthChangedByDisposal(const std::optional<Date>& before,
                                                const std::optional<Date>& after) {
  if (before.has_value() == after.has_value() &&
      (!before || monthIndex(*before) == monthIndex(*after))) {
    return std::nullopt;
  }
  const int earlier = !before  ? monthIndex(*after)
                      : !after ? monthIndex(*before)
                               : std::min(monthIndex(*before), monthIndex(*after));
  return monthOfIndex(earlier + 1);
}

std::optional<Date> pastMonth(const std::optional<Date>& month, const Date& today) {
  if (!month || monthIndex(*month) >= monthIndex(today)) return std::nullopt;
  return monthOfIndex(monthIndex(*month));
}

}  // namespace fa
