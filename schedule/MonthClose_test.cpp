// Closed months: what a closed month shows never changes, changes after a
// close apply from the first open month, and the months of a life still add
// up to what the balances show.

#include "schedule/MonthClose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "register/Amount.h"
#include "register/AssetPlans.h"
#include "register/Assets.h"
#include "register/ChangeLog.h"
#include "register/ClosedMonths.h"
#include "register/Disposals.h"
#include "register/Register.h"
#include "schedule/MonthSummary.h"
#include "schedule/Schedule.h"
#include "schedule/YearSummary.h"
#include "store/Schema.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

using Cents = std::int64_t;
using Method = DepreciationMethod;

Cents cents(std::string_view amount) { return std::llround(amountOfText(amount) * 100); }

Date monthOf(int index) { return {index / 12, index % 12 + 1, 1}; }
int indexOf(const Date& d) { return d.year * 12 + d.month - 1; }

// Every text, kind and mark of the three grids, the allocation and the year
// view's row of the month: all that the month's outputs are made from.
std::string monthDump(SqliteDB& db, const Date& month) {
  Schedule schedule(db);
  EXPECT_TRUE(schedule.recompute(month, kNoCategoryChosen));
  std::string dump;
  for (int g = 0; g < kScheduleGridCount; ++g) {
    const Grid& grid = schedule.grid(g);
    for (int r = 0; r < grid.rowCount(); ++r) {
      dump += std::to_string(static_cast<int>(schedule.rowKind(g, r)));
      dump += schedule.isMarked(g, r) ? "*" : " ";
      for (int c = 0; c < grid.columnCount(); ++c) dump += "|" + std::string(grid.textView(r, c));
      dump += "\n";
    }
  }
  const Allocation allocation = allocationOf(schedule);
  for (const auto& row : allocation.cells) {
    for (const double cell : row) dump += amountText(cell) + " ";
  }
  const YearRow row = yearSummary(db, month.year, {2030, 1, 1}).months[month.month - 1];
  for (const double m : row.monthly) dump += amountText(m) + " ";
  dump += amountText(row.accumulated) + " " + amountText(row.net);
  return dump;
}

// The figures of one asset's line in a month, if listed.
struct Line {
  Cents cost = 0;
  Cents accumulated = 0;
  Cents monthly = 0;
  Cents departments = 0;
  int department = -1;  // the first department column carrying an amount
};

std::map<std::string, Line> linesOf(Schedule& schedule, const Date& month) {
  EXPECT_TRUE(schedule.recompute(month, kNoCategoryChosen));
  std::map<std::string, Line> lines;
  for (int g = 0; g < kScheduleGridCount; ++g) {
    const Grid& grid = schedule.grid(g);
    for (int r = 0; r < grid.rowCount(); ++r) {
      if (schedule.rowKind(g, r) != RowKind::AssetLine) continue;
      Line line{cents(grid.textView(r, col::kCost)), cents(grid.textView(r, col::kAccumulated)),
                cents(grid.textView(r, col::kMonthly)), 0, -1};
      for (int k = 0; k < kDepartmentCount; ++k) {
        const Cents amount = cents(grid.textView(r, col::kFirstDepartment + k));
        line.departments += amount;
        if (amount != 0 && line.department < 0) line.department = k;
      }
      lines[std::string(grid.textView(r, col::kName))] = line;
    }
  }
  return lines;
}

class MonthCloseTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(startOn("test.sdb")); }

  // A new register in a file of this name, open.
  void startOn(const std::string& file) {
    ASSERT_EQ("", schema::createDatabase(m_dir.file(file), {"123456", {}}).error);
    ASSERT_TRUE(m_reg.open(m_dir.file(file)).ok());
  }

  AssetFields asset(const std::string& name, int grid, const std::string& cost, const Date& start,
                    const AssetPlan& plan) {
    AssetFields fields;
    fields.category = std::string(Schedule::gridCategory(grid));
    fields.received = start;
    fields.start = start;
    fields.name = name;
    fields.quantity = "1";
    fields.cost = cost;
    fields.department = 2;
    fields.plan = plan;
    return fields;
  }

  void close(const Date& month) {
    const Outcome closed = closeMonth(m_reg, month);
    ASSERT_TRUE(closed.ok()) << closed.detail;
  }

  test::TempDir m_dir;
  Register m_reg{RegisterOptions{kBusyTimeoutMs, [] { return Moment{{2024, 6, 3}, 9, 15, 0}; }}};
};

// Straight line, no residual value, 12,000.00 over one year from January:
// 1,000.00 a month. Four months closed, then the cost becomes 18,000.00: the
// 14,000.00 left spread over the eight months left, no catch-up.
TEST_F(MonthCloseTest, AChangedCostSpreadsWhatIsLeftOverTheMonthsLeft) {
  const AssetFields fields =
      asset("刨床", 1, "12000", {2023, 12, 20}, {1, 0, Method::StraightLine});
  ASSERT_TRUE(addAsset(m_reg, fields).ok());
  for (int m = 1; m <= 4; ++m) ASSERT_NO_FATAL_FAILURE(close({2024, m, 1}));
  const std::string april = monthDump(m_reg.db(), {2024, 4, 1});

  AssetFields dearer = fields;
  dearer.cost = "18000";
  dearer.department = 3;
  ASSERT_TRUE(modifyAsset(m_reg, "刨床", dearer).ok());

  EXPECT_EQ(april, monthDump(m_reg.db(), {2024, 4, 1}));
  Schedule schedule(m_reg.db());
  Cents accumulated = 400'000;
  for (int m = 5; m <= 12; ++m) {
    SCOPED_TRACE(m);
    const Line line = linesOf(schedule, {2024, m, 1}).at("刨床");
    EXPECT_EQ(175'000, line.monthly);
    // The open months are charged to the new department.
    EXPECT_EQ(175'000, line.departments);
    EXPECT_EQ(2, line.department);
    accumulated += line.monthly;
    EXPECT_EQ(accumulated, line.accumulated);
  }
  EXPECT_EQ(1'800'000, accumulated);
  EXPECT_EQ(0, linesOf(schedule, {2025, 1, 1}).at("刨床").monthly);

  ASSERT_TRUE(schedule.recompute({2024, 7, 1}, kNoCategoryChosen));
  const int row = schedule.rowKinds(1).find(RowKind::AssetLine);
  EXPECT_EQ(
      "2024年5月起按新原值 18,000.00 重算：剩余 8 个月，每月 1,750.00。2024年4月已结账，"
      "累计折旧 4,000.00不变。",
      schedule.explainRow(1, row, nullptr));

  // The change log has each close and the prospective change.
  std::vector<LogEntry> log;
  ASSERT_TRUE(readChangeLog(m_reg, "", log).ok());
  EXPECT_EQ(4, std::count_if(log.begin(), log.end(),
                             [](const LogEntry& e) { return e.action == "结账"; }));
  const auto modified =
      std::find_if(log.begin(), log.end(), [](const LogEntry& e) { return e.action == "修改"; });
  ASSERT_NE(log.end(), modified);
  EXPECT_NE(std::string::npos, modified->details.find("未来适用")) << modified->details;
}

// An asset added after a close with a 计提日期 inside the closed months starts
// in the first open month, which catches up what the closed months would
// have charged.
TEST_F(MonthCloseTest, AnAssetAddedIntoClosedMonthsCatchesUpInTheFirstOpenMonth) {
  ASSERT_TRUE(
      addAsset(m_reg, asset("钻床", 0, "6000", {2023, 12, 1}, {5, 0, Method::StraightLine})).ok());
  for (int m = 1; m <= 3; ++m) ASSERT_NO_FATAL_FAILURE(close({2024, m, 1}));
  ASSERT_TRUE(
      addAsset(m_reg, asset("铣床", 0, "12000", {2023, 12, 5}, {1, 0, Method::StraightLine})).ok());

  Schedule schedule(m_reg.db());
  EXPECT_EQ(0U, linesOf(schedule, {2024, 3, 1}).count("铣床"));
  const Line april = linesOf(schedule, {2024, 4, 1}).at("铣床");
  EXPECT_EQ(400'000, april.monthly);  // January to April
  EXPECT_EQ(400'000, april.departments);
  EXPECT_EQ(400'000, april.accumulated);
  EXPECT_EQ(100'000, linesOf(schedule, {2024, 5, 1}).at("铣床").monthly);
  // The asset listed all along charges as it always did.
  EXPECT_EQ(10'000, linesOf(schedule, {2024, 4, 1}).at("钻床").monthly);

  ASSERT_TRUE(schedule.recompute({2024, 4, 1}, kNoCategoryChosen));
  const Grid& grid = schedule.grid(0);
  int row = -1;
  for (int r = 0; r < grid.rowCount(); ++r) row = grid.textView(r, col::kName) == "铣床" ? r : row;
  EXPECT_EQ("本月补提已结账月份（至2024年3月）未计提的折旧 3,000.00，本月共计提 4,000.00。",
            schedule.explainRow(0, row, nullptr));
  // The year view agrees with the months' schedules.
  const YearSummary year = yearSummary(m_reg.db(), 2024, {2030, 1, 1});
  EXPECT_EQ(4'100'00, std::llround(year.months[3].monthly[0] * 100));
}

TEST_F(MonthCloseTest, MonthsCloseAndReopenInOrder) {
  ASSERT_TRUE(
      addAsset(m_reg, asset("钻床", 0, "6000", {2023, 12, 1}, {5, 0, Method::StraightLine})).ok());
  Date reopened;
  EXPECT_EQ(Outcome::Failure::MonthClosed, reopenMonth(m_reg, reopened).failure);

  struct Step {
    bool close;  // else reopen
    Date month;  // the month closed, or the one a reopen should reopen
    std::string refusal;
  };
  const Step steps[] = {
      {true, {2024, 3, 1}, ""},  // the first close may be any month
      {true, {2024, 3, 1}, "2024年3月已结账。"},
      {true, {2024, 2, 1}, "已结账至2024年3月，请先结账2024年4月。"},
      {true, {2024, 5, 1}, "已结账至2024年3月，请先结账2024年4月。"},
      {true, {2024, 4, 1}, ""},
      {true, {2024, 3, 1}, "2024年3月已结账。"},
      {false, {2024, 4, 1}, ""},
      {false, {2024, 3, 1}, ""},
      {false, {}, "没有已结账的月份。"},
      {true, {2023, 11, 1}, ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.month.year) + "-" + std::to_string(step.month.month));
    const Outcome done = step.close ? closeMonth(m_reg, step.month) : reopenMonth(m_reg, reopened);
    if (step.refusal.empty()) {
      ASSERT_TRUE(done.ok()) << done.detail;
      if (!step.close) {
        EXPECT_EQ(step.month, reopened);
      }
    } else {
      EXPECT_EQ(Outcome::Failure::MonthClosed, done.failure);
      EXPECT_EQ(step.refusal, done.detail);
    }
  }
  std::vector<ClosedPeriod> periods;
  ASSERT_TRUE(readClosedMonths(m_reg.db(), periods).ok());
  EXPECT_EQ((std::vector<ClosedPeriod>{{{2023, 11, 1}, "2024-06-03 09:15:00"}}), periods);
  EXPECT_EQ("本月已结账（2024-06-03 09:15）", closedStatusText(periods.front()));
  std::vector<LogEntry> log;
  ASSERT_TRUE(readChangeLog(m_reg, "", log).ok());
  EXPECT_EQ(2, std::count_if(log.begin(), log.end(),
                             [](const LogEntry& e) { return e.action == "反结账"; }));
}

// Closing and reopening every month leaves every output as it was: a file
// whose closed months were all reopened reads as one that never closed.
TEST_F(MonthCloseTest, ReopeningEveryMonthLeavesTheOutputsAsBefore) {
  ASSERT_TRUE(
      addAsset(m_reg, asset("钻床", 0, "6000", {2023, 12, 1}, {5, 0, Method::StraightLine})).ok());
  ASSERT_TRUE(
      addAsset(m_reg, asset("车床", 1, "9999.99", {2024, 1, 1}, {3, 500, Method::SumOfYears}))
          .ok());
  std::vector<std::string> before;
  for (int m = 1; m <= 12; ++m) before.push_back(monthDump(m_reg.db(), {2024, m, 1}));
  for (int m = 1; m <= 6; ++m) ASSERT_NO_FATAL_FAILURE(close({2024, m, 1}));
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(before[m - 1], monthDump(m_reg.db(), {2024, m, 1})) << m;
  Date reopened;
  for (int m = 6; m >= 1; --m) ASSERT_TRUE(reopenMonth(m_reg, reopened).ok());
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(before[m - 1], monthDump(m_reg.db(), {2024, m, 1})) << m;
}

TEST_F(MonthCloseTest, ChangesThatWouldAlterAClosedMonthAreRefused) {
  const AssetFields drill = asset("钻床", 0, "6000", {2023, 12, 1}, {5, 0, Method::StraightLine});
  ASSERT_TRUE(addAsset(m_reg, drill).ok());
  for (int m = 1; m <= 3; ++m) ASSERT_NO_FATAL_FAILURE(close({2024, m, 1}));
  const std::string march = monthDump(m_reg.db(), {2024, 3, 1});

  AssetFields laterStart = drill;
  laterStart.start = Date{2024, 2, 10};
  AssetFields laterReceipt = drill;
  laterReceipt.received = Date{2024, 3, 1};
  AssetFields cheaper = drill;
  cheaper.cost = "250";  // 300.00 were charged in January to March
  AssetFields sameMonth = drill;
  sameMonth.start = Date{2023, 12, 28};  // the same month: nothing changes
  struct Case {
    const char* what;
    std::function<Outcome()> change;
    std::string refusal;  // empty: allowed
  };
  const Case cases[] = {
      {"delete", [&] { return deleteAssets(m_reg, "钻床"); },
       "“钻床”已列入已结账月份的折旧表，不能删除；资产减少请用资产处置。"},
      {"disposal in a closed month",
       [&] {
         return disposeAsset(m_reg, {"钻床", {2024, 3, 1}, "出售", "", ""});
       },
       "2024年3月已结账，处置月份须在已结账月份之后（2024年4月或以后）！"},
      {"计提日期 moved", [&] { return modifyAsset(m_reg, "钻床", laterStart); },
       "2024年1月已结账，修改日期会改变已结账月份的数字，日期未修改！"},
      {"入厂日期 moved", [&] { return modifyAsset(m_reg, "钻床", laterReceipt); },
       "2024年1月已结账，修改日期会改变已结账月份的数字，日期未修改！"},
      {"cost below what was charged", [&] { return modifyAsset(m_reg, "钻床", cheaper); },
       "“钻床”已结账的累计折旧 300.00 超过新原值减残值后的 250.00，修改未保存！"},
      {"a day within the same month", [&] { return modifyAsset(m_reg, "钻床", sameMonth); }, ""},
      {"disposal in an open month",
       [&] {
         return disposeAsset(m_reg, {"钻床", {2024, 4, 1}, "出售", "", ""});
       },
       ""},
      {"undo of it", [&] { return undoDisposal(m_reg, "钻床"); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome done = c.change();
    if (c.refusal.empty()) {
      EXPECT_TRUE(done.ok()) << done.detail;
    } else {
      EXPECT_EQ(Outcome::Failure::MonthClosed, done.failure);
      EXPECT_EQ(c.refusal, done.detail);
    }
    EXPECT_EQ(march, monthDump(m_reg.db(), {2024, 3, 1}));
  }
  // A rename carries the closed lines' key: the asset is still the one they list.
  AssetFields renamed = sameMonth;
  renamed.name = "台式钻床";
  ASSERT_TRUE(modifyAsset(m_reg, "钻床", renamed).ok());
  EXPECT_EQ(Outcome::Failure::MonthClosed, deleteAssets(m_reg, "台式钻床").failure);
  EXPECT_EQ(march, monthDump(m_reg.db(), {2024, 3, 1}));
  Schedule schedule(m_reg.db());
  EXPECT_EQ(10'000, linesOf(schedule, {2024, 4, 1}).at("台式钻床").monthly);
}

// Random registers, random closes and random edits after them: every closed
// month shows byte for byte what it did, and from the last closed month on
// every asset's months add up: each month's 已提折旧 is the last one's plus its
// 月折旧额 (from its opening balance, for one that has one), and a life ends
// on its cost less its residual value.
TEST_F(MonthCloseTest, ClosedMonthsHoldAndLivesStillAddUpAfterRandomEdits) {
  for (const unsigned seed : {7u, 2024u, 99u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ASSERT_NO_FATAL_FAILURE(startOn("seed" + std::to_string(seed) + ".sdb"));
    std::mt19937 random(seed);
    const auto pick = [&](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    const auto randomPlan = [&](int grid) {
      // Lives that end within their grid's month cap, so that each completes.
      const int most = Schedule::monthCap(grid) / 12;
      return AssetPlan{pick(1, most), pick(0, 2000), static_cast<Method>(pick(0, 2))};
    };
    const int firstMonth = 2020 * 12;
    std::map<std::string, AssetFields> assets;
    for (int i = 0; i < 24; ++i) {
      const int grid = pick(0, kScheduleGridCount - 1);
      const Date start = monthOf(firstMonth + pick(0, 30));
      AssetFields fields =
          asset("资产" + std::to_string(i), grid,
                std::to_string(pick(100, 90000)) + "." + std::to_string(pick(10, 99)),
                {start.year, start.month, pick(1, 28)}, randomPlan(grid));
      // Every fourth comes with an opening balance of a few months.
      if (i % 4 == 0) {
        const Cents cost = centsOf(std::stod(fields.cost));
        const Cents depreciable = cost - residualCents(cost, fields.plan->residualRate);
        const int months = pick(0, fields.plan->years * 12 - 1);
        const int from = indexOf(start) + months + 1;
        fields.opening = OpeningBalance{
            monthOf(from), depreciable * months / (fields.plan->years * 12 + pick(0, 6)), months};
      }
      ASSERT_TRUE(addAsset(m_reg, fields).ok()) << fields.name;
      assets[fields.name] = fields;
    }
    // Some months closed from a random month on.
    const int closedFrom = firstMonth + pick(6, 30);
    const int lastClosed = closedFrom + pick(0, 8);
    std::map<int, std::string> dumps;
    for (int m = closedFrom; m <= lastClosed; ++m) {
      ASSERT_NO_FATAL_FAILURE(close(monthOf(m)));
      dumps[m] = monthDump(m_reg.db(), monthOf(m));
    }
    // What the last closed month carried for each asset.
    Schedule schedule(m_reg.db());
    const std::map<std::string, Line> carried = linesOf(schedule, monthOf(lastClosed));

    // Edits: costs, departments, categories, plans; new assets inside the
    // closed months; disposals after them.
    for (auto& [name, fields] : assets) {
      AssetFields changed = fields;
      switch (pick(0, 4)) {
        case 0:
          changed.cost = std::to_string(pick(100, 90000)) + ".5";
          break;
        case 1:
          changed.department = pick(1, 6);
          break;
        case 2: {
          const int grid = pick(0, kScheduleGridCount - 1);
          changed.category = std::string(Schedule::gridCategory(grid));
          changed.plan = randomPlan(grid);
          break;
        }
        case 3:
          changed.plan = randomPlan(0);
          break;
        default:
          continue;
      }
      const Outcome done = modifyAsset(m_reg, name, changed);
      // What the closed months charged, or an opening balance, must stay
      // covered: a cost or plan that does not cover it is refused.
      if (done.failure == Outcome::Failure::MonthClosed ||
          done.failure == Outcome::Failure::BadPlan) {
        continue;
      }
      ASSERT_TRUE(done.ok()) << name << " " << done.detail;
      fields = changed;
    }
    for (int i = 0; i < 4; ++i) {
      const int grid = pick(0, kScheduleGridCount - 1);
      const Date start = monthOf(closedFrom - pick(0, 6) + pick(0, lastClosed - closedFrom + 6));
      AssetFields fields = asset("新增" + std::to_string(i), grid, std::to_string(pick(100, 9000)),
                                 start, randomPlan(grid));
      ASSERT_TRUE(addAsset(m_reg, fields).ok());
      assets[fields.name] = fields;
    }

    for (const auto& [m, dump] : dumps) EXPECT_EQ(dump, monthDump(m_reg.db(), monthOf(m))) << m;

    // From the last closed month to the end of every life.
    std::map<std::string, Line> last = carried;
    for (int m = lastClosed + 1; m <= lastClosed + 12 * 11; ++m) {
      for (const auto& [name, line] : linesOf(schedule, monthOf(m))) {
        SCOPED_TRACE(name + " in " + std::to_string(m / 12) + "-" + std::to_string(m % 12 + 1));
        // A line first listed carries its opening balance, if it has one.
        const std::optional<OpeningBalance>& opening = assets.at(name).opening;
        const Cents before = last.count(name) ? last[name].accumulated
                             : opening        ? opening->accumulatedCents
                                              : 0;
        ASSERT_EQ(before + line.monthly, line.accumulated);
        ASSERT_EQ(line.monthly, line.departments);
        last[name] = line;
      }
    }
    for (const auto& [name, fields] : assets) {
      SCOPED_TRACE(name);
      AssetPlan plan;
      ASSERT_TRUE(readAssetPlan(m_reg, name, plan).ok());
      const Cents cost = centsOf(std::stod(fields.cost));
      EXPECT_EQ(cost - residualCents(cost, plan.residualRate), last.at(name).accumulated);
      EXPECT_EQ(0, last.at(name).monthly);
    }
  }
}

}  // namespace
}  // namespace fa
