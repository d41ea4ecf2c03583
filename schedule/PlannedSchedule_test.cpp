// The schedule of assets with plans of their own, as the books keep them:
// each month's 月折旧额 as the grid shows it, summed per depreciation year,
// and the net value the life ends on.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "register/Amount.h"
#include "register/AssetPlans.h"
#include "register/Assets.h"
#include "register/Register.h"
#include "schedule/Schedule.h"
#include "store/Schema.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

using Cents = std::int64_t;
using Method = DepreciationMethod;

Cents cents(std::string_view amount) { return std::llround(amountOfText(amount) * 100); }

struct Book {
  const char* name;
  const char* category;
  const char* cost;
  AssetPlan plan;
  std::optional<OpeningBalance> opening;
  Date start;                   // 计提日期: the first month charged is the next
  std::vector<Cents> yearSums;  // of the months from the first listed on
  Cents firstMonthly;           // the first listed month's 月折旧额
  Cents endNet;                 // the net value once the life is over
};

class PlannedScheduleTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ("", schema::createDatabase(m_dir.file("test.sdb"), {"123456", {}}).error);
    ASSERT_TRUE(m_reg.open(m_dir.file("test.sdb")).ok());
  }
  test::TempDir m_dir;
  Register m_reg;
};

TEST_F(PlannedScheduleTest, TheBooksFiguresComeOutMonthByMonth) {
  const Book books[] = {
      {"生产线",
       "电子设备",
       "800000",
       {5, 400, Method::StraightLine},
       std::nullopt,
       {2020, 1, 15},
       {15'360'000, 15'360'000, 15'360'000, 15'360'000, 15'360'000},
       1'280'000,
       3'200'000},
      {"货车",
       "运输设备",
       "100000",
       {5, 400, Method::DoubleDeclining},
       std::nullopt,
       {2020, 1, 15},
       {4'000'000, 2'400'000, 1'440'000, 880'000, 880'000},
       333'333,
       400'000},
      {"机床",
       "生产设备",
       "30000",
       {10, 2500, Method::SumOfYears},
       std::nullopt,
       {2020, 1, 15},
       {409'091, 368'182, 327'273, 286'364, 245'455, 204'545, 163'636, 122'727, 81'818, 40'909},
       34'091,
       750'000},
      // 50,000.00 over 70 months before January 2024: 50 months of 1,160.00 left.
      {"厂房设备",
       "生产设备",
       "120000",
       {10, 1000, Method::StraightLine},
       OpeningBalance{{2024, 1, 1}, 5'000'000, 70},
       {2018, 2, 1},
       {1'392'000, 1'392'000, 1'392'000, 1'392'000, 232'000},
       116'000,
       1'200'000},
  };
  for (const Book& b : books) {
    AssetFields fields;
    fields.category = b.category;
    fields.received = b.start;
    fields.start = b.start;
    fields.name = b.name;
    fields.quantity = "1";
    fields.cost = b.cost;
    fields.department = 2;
    fields.plan = b.plan;
    fields.opening = b.opening;
    ASSERT_TRUE(addAsset(m_reg, fields).ok()) << b.name;
  }
  Schedule schedule(m_reg.db());
  std::map<std::string, std::vector<Cents>> sums;
  std::map<std::string, Cents> firstMonthly, net;
  std::map<std::string, int> listedMonths;
  for (int index = 2018 * 12; index < 2031 * 12; ++index) {
    const Date month{index / 12, index % 12 + 1, 1};
    ASSERT_TRUE(schedule.recompute(month, kNoCategoryChosen));
    for (int g = 0; g < kScheduleGridCount; ++g) {
      const Grid& grid = schedule.grid(g);
      for (int r = 0; r < grid.rowCount(); ++r) {
        if (schedule.rowKind(g, r) != RowKind::AssetLine) continue;
        const std::string name(grid.textView(r, col::kName));
        const Book* book = nullptr;
        for (const Book& b : books) book = name == b.name ? &b : book;
        ASSERT_NE(nullptr, book);
        // Before the opening balance's month the books do not carry it.
        if (book->opening) {
          ASSERT_GE(month, book->opening->month) << name;
        }
        const Cents monthly = cents(grid.textView(r, col::kMonthly));
        // The department carries the month's charge.
        EXPECT_EQ(monthly, cents(grid.textView(r, col::kFirstDepartment + 1))) << name;
        const int listed = listedMonths[name]++;
        // The first month listed of an asset without an opening balance is
        // its 计提日期's month, which charges nothing.
        const int charged = book->opening ? listed : listed - 1;
        if (charged < 0) continue;
        if (charged == 0) firstMonthly[name] = monthly;
        std::vector<Cents>& years = sums[name];
        const std::size_t year = static_cast<std::size_t>(charged / 12);
        if (years.size() <= year) years.resize(year + 1);
        years[year] += monthly;
        net[name] = cents(grid.textView(r, col::kNet));
      }
    }
  }
  for (const Book& b : books) {
    std::vector<Cents> years = sums[b.name];
    while (!years.empty() && years.back() == 0) years.pop_back();
    EXPECT_EQ(b.yearSums, years) << b.name;
    EXPECT_EQ(b.firstMonthly, firstMonthly[b.name]) << b.name;
    EXPECT_EQ(b.endNet, net[b.name]) << b.name;
  }
}

}  // namespace
}  // namespace fa
