#include "schedule/AssetNetValues.h"

#include <gtest/gtest.h>

#include "register/Amount.h"
#include "register/Assets.h"
#include "register/Disposals.h"
#include "schedule/Schedule.h"
#include "store/Schema.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

// Each asset's months carry the 净值 its line shows in that month's
// schedule, from the month it was received to the month its charges end (or
// its disposal month), whatever its method, life or grid's month cap.
TEST(AssetNetValues, EachMonthIsWhatThatMonthsScheduleShowsUntilTheChargesEnd) {
  test::TempDir dir;
  const std::string path = dir.file("test.sdb");
  ASSERT_EQ("", schema::createDatabase(path, {"123456", {}}).error);
  Register reg;
  ASSERT_TRUE(reg.open(path).ok());
  const struct {
    AssetFields fields;
    std::optional<Date> disposed;
    Date lastMonth;  // the last month listed
    double lastNet;
  } cases[] = {
      // 3 years at 10 % (rates in hundredths of a per cent): charged from
      // April 2015, the residual reached in March 2018, shown in April.
      {{"电子设备", Date{2015, 2, 20}, Date{2015, 3, 1}, "电脑", "1", "7200", 1,
        AssetPlan{3, 1000, DepreciationMethod::StraightLine}},
       std::nullopt,
       Date{2018, 4, 1},
       720},
      {{"运输设备", Date{2015, 1, 10}, Date{2015, 1, 15}, "货车", "1", "90000", 5,
        AssetPlan{4, 500, DepreciationMethod::DoubleDeclining}},
       std::nullopt,
       Date{2019, 2, 1},
       4500},
      // 15 years in a grid that charges 120 months: the cap ends it.
      {{"生产设备", Date{2014, 6, 3}, Date{2014, 6, 3}, "车床", "1", "12345.67", 4,
        AssetPlan{15, 1000, DepreciationMethod::SumOfYears}},
       std::nullopt,
       Date{2024, 7, 1},
       -1},
      {{"电子设备", Date{2015, 5, 1}, Date{2015, 5, 1}, "打印机", "1", "3000", 2,
        AssetPlan{5, 1000, DepreciationMethod::StraightLine}},
       Date{2016, 8, 1},
       Date{2016, 8, 1},
       -1},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(addAsset(reg, c.fields).ok()) << c.fields.name;
    if (c.disposed) {
      ASSERT_TRUE(disposeAsset(reg, {c.fields.name, *c.disposed, "出售", "", ""}).ok());
    }
  }
  Schedule schedule(reg.db());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields.name);
    std::vector<MonthNet> months;
    ASSERT_TRUE(assetNetValues(reg, c.fields.name, months).ok());
    ASSERT_FALSE(months.empty());
    EXPECT_EQ((Date{c.fields.received->year, c.fields.received->month, 1}), months.front().month);
    EXPECT_EQ(c.lastMonth, months.back().month);
    if (c.lastNet >= 0) {
      EXPECT_DOUBLE_EQ(c.lastNet, months.back().net);
    }
    for (const MonthNet& month : months) {
      schedule.recompute(month.month, c.fields.category);
      const int g = c.fields.category == "电子设备" ? 0 : c.fields.category == "生产设备" ? 1 : 2;
      const Grid& grid = schedule.grid(g);
      int row = -1;
      for (int r = 0; r < grid.rowCount(); ++r) {
        if (grid.text(r, col::kName) == c.fields.name) row = r;
      }
      ASSERT_GE(row, 0) << month.month.year << "-" << month.month.month;
      EXPECT_EQ(grid.text(row, col::kNet), amountText(month.net))
          << month.month.year << "-" << month.month.month;
    }
  }
  std::vector<MonthNet> none;
  EXPECT_EQ(Outcome::Failure::AssetGone, assetNetValues(reg, "没有的资产", none).failure);
}

}  // namespace
}  // namespace fa
