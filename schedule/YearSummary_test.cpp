/*
 * Checks yearSummary against Schedule, two ways of reaching the same figures from one database. A
 * helper fills a new file with random assets, closes it, and then disposes of some through
 * Register. The test then takes one year's summary at a time, recomputes the schedule for each of
 * its twelve months, and compares the displayed totals with that month's row. The seeds are fixed
 * and a trace names seed, year and month, so a mismatch points at one recompute.
 */
#include "schedule/YearSummary.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "register/Amount.h"
#include "register/Assets.h"
#include "register/Disposals.h"
#include "register/Register.h"
#include "register/StoredFields.h"
#include "schedule/ScheduleLine.h"
#include "store/Schema.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

std::string compactDate(int year, int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
  return text;
}

// A register of `count` random assets received from 2006 to 2013: every grid's
// category and its renamed name, assets of no grid, costs with cents, years of
// use the category does not have (lives shorter and longer than the month
// caps), department columns empty or not matching, and disposals.
void makeRandomRegister(const std::string& path, unsigned seed, int count) {
  // ASSERT macros return from this helper only, which is why the caller wraps it in
  // ASSERT_NO_FATAL_FAILURE.
  ASSERT_EQ("", schema::createDatabase(path, {"123456", {}}).error);
  std::mt19937 random(seed);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::vector<std::string> names;
  {
    SqliteDB db;
    ASSERT_TRUE(db.open(path));
    // After this no category row is called 生产设备, yet the array below still offers that name, so
    // assets are stored under both the old and the new one.
    ASSERT_TRUE(db.execute("UPDATE 类别 SET 类别名称 = '机械设备' WHERE 类别名称 = '生产设备'"));
    const char* categories[] = {"电子设备", "生产设备", "机械设备", "运输设备", "其他设备"};
    ASSERT_TRUE(db.execute("BEGIN"));
    for (int i = 0; i < count; ++i) {
      const int year = pick(2006, 2013), month = pick(1, 12);
      const std::string received = compactDate(year, month, pick(1, 28));
      // Depreciation starts in the month received or up to a year later.
      const int later = pick(0, 12) * (pick(0, 3) == 0);
      // Months are counted with January as 0, so a later start rolls over the year: received in
      // 2010-11 with 3 months added gives 24133, which is 2011 remainder 1, February 2011.
      const int startMonths = year * 12 + month - 1 + later;
      const std::string start = compactDate(startMonths / 12, startMonths % 12 + 1, pick(1, 28));
      const std::string cost =
          std::to_string(pick(100, 2000000)) + "." + std::to_string(pick(10, 99));
      const std::string name = "资产" + std::to_string(i);
      const TypedAsset fields{categories[pick(0, 4)], received, start, name, "1", cost, pick(1, 6)};
      ASSERT_TRUE(appendAssetRow(db, fields,
                                 storedFields(cost, pick(1, 15), dateOfText(start), {2006, 1, 1})));
      names.push_back(name);
      // One value in ten empties the departments and one in ten changes the second; the other
      // eight leave the row as appended. The updates find it by name, which is unique because it
      // ends in i.
      const int shape = pick(0, 9);
      if (shape == 0) {
        ASSERT_TRUE(db.execute(
            "UPDATE 记录表 SET 部门01 = NULL, 部门02 = NULL, 部门03 = NULL, 部门04 = NULL, "
            "部门05 = NULL, 部门06 = NULL WHERE 固定资产名称 = ?",
            {name}));
      } else if (shape == 1) {
        ASSERT_TRUE(db.execute("UPDATE 记录表 SET 部门02 = ? WHERE 固定资产名称 = ?",
                               {std::to_string(pick(1, 9999)) + ".5", name}));
      }
    }
    ASSERT_TRUE(db.execute("COMMIT"));
  }
  Register reg;
  ASSERT_TRUE(reg.open(path).ok());
  // Names are drawn with replacement, so 300 assets get 30 attempts and one asset may be drawn
  // twice.
  for (int i = 0; i < count / 10; ++i) {
    const std::string& name = names[pick(0, count - 1)];
    const Disposal disposal{name, {pick(2008, 2014), pick(1, 12), 1}, "报废", "", ""};
    // A month before the asset was received is refused; that asset stays.
    (void)disposeAsset(reg, disposal);
  }
}

// Each month of the year view against that month's own schedule.
TEST(YearSummary, EveryMonthIsWhatThatMonthsScheduleShows) {
  const struct {
    unsigned seed;
    int count;
  } registers[] = {{7, 300}, {2015, 400}};
  for (const auto& r : registers) {
    test::TempDir dir;
    const std::string path = dir.file("test.sdb");
    ASSERT_NO_FATAL_FAILURE(makeRandomRegister(path, r.seed, r.count));
    SqliteDB db;
    ASSERT_TRUE(db.open(path));
    Schedule schedule(db);
    // The years reach past the last receipt (2013) and the last possible disposal (2014).
    for (int year = 2007; year <= 2015; year += 2) {
      const YearSummary summary = yearSummary(db, year, {2012, 6, 1});
      ASSERT_TRUE(summary.readable);
      for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE("seed " + std::to_string(r.seed) + " " + std::to_string(year) + "-" +
                     std::to_string(m));
        // One Schedule serves all the months, so its grids and row positions must be read after
        // this call and looked up afresh each time.
        ASSERT_TRUE(schedule.recompute({year, m, 1}, kNoCategoryChosen));
        const YearRow& row = summary.months[m - 1];
        for (int g = 0; g < kScheduleGridCount; ++g) {
          const int own = schedule.rowKinds(g).find(RowKind::OwnTotal);
          // Comparing texts holds the summary to the figures as displayed, after amountText has
          // formatted them.
          EXPECT_EQ(schedule.grid(g).text(own, col::kMonthly), amountText(row.monthly[g]))
              << "grid " << g;
        }
        const int grand = schedule.rowKinds(0).find(RowKind::GrandTotal);
        const Grid& grid = schedule.grid(0);
        // The monthly array has one entry beyond the grids, at index kScheduleGridCount, for the
        // total over all of them.
        EXPECT_EQ(grid.text(grand, col::kMonthly), amountText(row.monthly[kScheduleGridCount]));
        EXPECT_EQ(grid.text(grand, col::kAccumulated), amountText(row.accumulated));
        EXPECT_EQ(grid.text(grand, col::kNet), amountText(row.net));
        EXPECT_EQ(year > 2012 || (year == 2012 && m > 6), row.forecast);
      }
    }
  }
}

}  // namespace
}  // namespace fa
