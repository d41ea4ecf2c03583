/*
 * Checks, by tables of cases, which month a write to the register changes first, whether that
 * month is already past, and which grids list a category. Expected months are written as text, and
 * a helper turns each result into the same form, so that a missing month and a wrong day both show
 * up as plain string differences. The modify cases each compare one fixed asset with a changed
 * copy of it, in both directions. The functions under test keep no state, so the cases may run in
 * any order.
 */
#include "schedule/ChangedMonths.h"

#include <gtest/gtest.h>

namespace fa {
namespace {

// "2024-05", or "none".
std::string shown(const std::optional<Date>& month) {
  // Results are meant to be day 1 of their month; another day is added to the text, so it fails
  // the comparison instead of going unnoticed.
  if (!month) return "none";
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d", month->year, month->month);
  return month->day == 1 ? text : std::string(text) + " (day " + std::to_string(month->day) + ")";
}

// 笔记本电脑 in grid 0: received and charged from January 2023, 1,080.00 a
// month to department 3.
const LineBasis kLaptop{1, {2023, 1, 10}, {2023, 1, 10}, 72000, 1080, 3};

TEST(ChangedMonths, AModifyChangesMonthsFromWhereItsLinesFirstDiffer) {
  using D = Date;
  // Cases that leave out the plan have none, as kLaptop has, so the plan counts as changed just in
  // the case that names one.
  const struct {
    const char* what;
    LineBasis after;  // kLaptop changed
    std::optional<Date> disposed;
    const char* first;
  } cases[] = {
      // grids, received, start, cost, monthly, department
      {"nothing", {1, D{2023, 1, 10}, D{2023, 1, 10}, 72000, 1080, 3}, {}, "none"},
      {"cost within a cent", {1, D{2023, 1, 10}, D{2023, 1, 10}, 72000.004, 1080, 3}, {}, "none"},
      {"cost", {1, D{2023, 1, 10}, D{2023, 1, 10}, 80000, 1080, 3}, {}, "2023-01"},
      {"another grid", {2, D{2023, 1, 10}, D{2023, 1, 10}, 72000, 1080, 3}, {}, "2023-01"},
      {"received later", {1, D{2023, 3, 1}, D{2023, 1, 10}, 72000, 1080, 3}, {}, "2023-01"},
      {"received earlier", {1, D{2022, 11, 30}, D{2023, 1, 10}, 72000, 1080, 3}, {}, "2022-11"},
      {"received another day", {1, D{2023, 1, 31}, D{2023, 1, 10}, 72000, 1080, 3}, {}, "none"},
      {"start later", {1, D{2023, 1, 10}, D{2023, 6, 1}, 72000, 1080, 3}, {}, "2023-02"},
      {"start earlier", {1, D{2023, 1, 10}, D{2022, 12, 1}, 72000, 1080, 3}, {}, "2023-01"},
      {"start before receipt", {1, D{2023, 1, 10}, D{2020, 6, 1}, 72000, 1080, 3}, {}, "2023-01"},
      {"start another day", {1, D{2023, 1, 10}, D{2023, 1, 31}, 72000, 1080, 3}, {}, "none"},
      {"start unreadable", {1, D{2023, 1, 10}, kUnreadableDate, 72000, 1080, 3}, {}, "2023-01"},
      {"department", {1, D{2023, 1, 10}, D{2023, 1, 10}, 72000, 1080, 1}, {}, "2023-02"},
      {"the method of its own plan",
       {1, D{2023, 1, 10}, D{2023, 1, 10}, 72000, 1080, 3,
        AssetPlan{5, 1000, DepreciationMethod::DoubleDeclining}},
       {},
       "2023-02"},
      {"monthly amount", {1, D{2023, 1, 10}, D{2023, 1, 10}, 72000, 1200, 3}, {}, "2023-02"},
      {"department, disposed of before the first charge",
       {1, D{2023, 1, 10}, D{2023, 1, 10}, 72000, 1080, 1},
       D{2023, 1, 1},
       "none"},
      {"department, disposed of later",
       {1, D{2023, 1, 10}, D{2023, 1, 10}, 72000, 1080, 1},
       D{2024, 5, 1},
       "2023-02"},
      {"start later, disposed of in between",
       {1, D{2023, 1, 10}, D{2024, 6, 1}, 72000, 1080, 3},
       D{2023, 1, 1},
       "none"},
      {"cost and start", {1, D{2023, 1, 10}, D{2024, 1, 1}, 1, 1080, 3}, {}, "2023-01"},
  };
  // With the start moved from January to June 2023, the earlier start plus one month gives
  // 2023-02. With a start in June 2020 that sum is 2020-07, before the asset is listed, so the
  // result is raised to 2023-01. A first month later than the disposal month gives none: February
  // against a disposal in January.
  for (const auto& c : cases) {
    EXPECT_EQ(c.first, shown(firstMonthChangedByModify(kLaptop, c.after, c.disposed))) << c.what;
    // Undoing the modify changes the same months.
    EXPECT_EQ(c.first, shown(firstMonthChangedByModify(c.after, kLaptop, c.disposed))) << c.what;
  }
}

TEST(ChangedMonths, AnAssetListedInNoGridChangesNoMonth) {
  // Cost and start both differ, which would give 2023-01 for a listed asset; having no grid before
  // or after must win over them.
  LineBasis before = kLaptop;
  before.grids = 0;
  LineBasis after = before;
  after.cost = 1;
  after.start = {2024, 1, 1};
  EXPECT_EQ("none", shown(firstMonthChangedByModify(before, after, {})));
}

TEST(ChangedMonths, ADisposalChangesMonthsFromTheMonthAfterTheEarlierOne) {
  // Months are counted as year * 12 + month - 1, so December 2024 is 24299 and the month after it
  // 24300, which reads back as January 2025.
  const struct {
    std::optional<Date> before;
    std::optional<Date> after;
    const char* first;
  } cases[] = {
      {{}, Date{2024, 5, 1}, "2024-06"},                // disposed of
      {Date{2024, 5, 1}, {}, "2024-06"},                // undone
      {Date{2024, 5, 1}, Date{2024, 3, 1}, "2024-04"},  // moved back
      {Date{2024, 3, 1}, Date{2024, 5, 1}, "2024-04"},  // moved on
      {Date{2024, 12, 1}, {}, "2025-01"},               // across the year
      {Date{2024, 5, 1}, Date{2024, 5, 20}, "none"},    // the same month (way, proceeds)
      {{}, {}, "none"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.first, shown(firstMonthChangedByDisposal(c.before, c.after)))
        << shown(c.before) << " -> " << shown(c.after);
  }
}

TEST(ChangedMonths, APastMonthLiesBeforeTodaysMonth) {
  // The current month does not count as past. The case of 31 May also shows that the result is set
  // back to day 1, since shown would otherwise add the day.
  const struct {
    std::optional<Date> month;
    Date today;
    const char* past;
  } cases[] = {
      {Date{2024, 5, 1}, {2024, 6, 15}, "2024-05"}, {Date{2024, 6, 1}, {2024, 6, 15}, "none"},
      {Date{2024, 7, 1}, {2024, 6, 15}, "none"},    {Date{2023, 12, 1}, {2024, 1, 1}, "2023-12"},
      {Date{2024, 5, 31}, {2024, 6, 1}, "2024-05"}, {{}, {2024, 6, 15}, "none"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.past, shown(pastMonth(c.month, c.today)))
        << shown(c.month) << " today " << shown(Date{c.today.year, c.today.month, 1});
  }
}

TEST(ChangedMonths, AGridListsItsOwnCategoryAndTheNameNowAtItsPlace) {
  // The two lists differ in the second place, which belongs to grid 1 and so to bit value 2. After
  // the renaming, 生产设备 still matches as the grid's own category and 机加工设备 matches as the stored
  // name, so both give 2.
  const std::vector<std::string> delivered = {"电子设备", "生产设备", "运输设备"};
  const std::vector<std::string> renamed = {"电子设备", "机加工设备", "运输设备"};
  const struct {
    std::string_view category;
    const std::vector<std::string>* names;
    int grids;
  } cases[] = {
      {"生产设备", &delivered, 2}, {"运输设备", &delivered, 4}, {"家具", &delivered, 0},
      {"生产设备", &renamed, 2},   {"机加工设备", &renamed, 2}, {"机加工设备", &delivered, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.grids, listingGrids(c.category, *c.names))
        << c.category << " among " << (*c.names)[1];
  }
  // With no stored names the grid's own category still matches: grid 0 gives 1 << 0 = 1.
  EXPECT_EQ(1, listingGrids("电子设备", {})) << "a file without categories";
}

}  // namespace
}  // namespace fa
