// The books an accountant posts from must reconcile: for every asset and
// month, 已提折旧 is last month's plus this month's 月折旧额, and the months
// of a life add up to the cost less its residual value (or to what the
// grid's month cap lets through). Checked over random registers, stored as the
// asset page stores them, month by month in the lines, the grids' totals, the
// allocation table and the year view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "register/Amount.h"
#include "register/AssetPlans.h"
#include "register/Register.h"
#include "schedule/MonthSummary.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleLine.h"
#include "schedule/YearSummary.h"
#include "testing/TestDatabase.h"
#include "testing/TestRegister.h"

namespace fa {
namespace {

using Cents = std::int64_t;

Cents cents(double figure) { return std::llround(figure * 100); }
Cents cents(std::string_view amount) { return cents(amountOfText(amount)); }

std::string compactDate(int monthIndex, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", monthIndex / 12, monthIndex % 12 + 1, day);
  return text;
}

constexpr int kFirstYear = 2006;

struct Planned {
  int grid = 0;
  Cents cost = 0;
  int years = 0;
  // A plan of its own (and an opening balance) where givePlans gave one.
  std::optional<AssetPlan> plan;
  std::optional<OpeningBalance> opening;
  int startMonth = 0;  // the month index of 计提日期
};

// `count` assets received from 2006 to 2009 in the three grids' categories,
// costs with odd cents, lives from one to fifteen years (shorter and longer
// than the caps), each depreciated from its month of receipt or a few months
// later.
std::map<std::string, Planned> makeRegister(SqliteDB& db, unsigned seed, int count) {
  std::mt19937 random(seed);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::map<std::string, Planned> planned;
  for (int i = 0; i < count; ++i) {
    const int received = kFirstYear * 12 + pick(0, 47);
    const int grid = pick(0, kScheduleGridCount - 1);
    const std::string cost = std::to_string(pick(1, 300000)) + "." + std::to_string(pick(10, 99));
    const test::StoredAsset asset{std::string(Schedule::gridCategory(grid)),
                                  "资产" + std::to_string(i),
                                  "1",
                                  compactDate(received, pick(1, 28)),
                                  compactDate(received + pick(0, 3), pick(1, 28)),
                                  cost,
                                  pick(1, 15),
                                  pick(1, 6)};
    test::addAsset(db, asset);
    planned[asset.name] = {grid, cents(std::stod(cost)), asset.years, {}, {}, received};
    const Date start = dateOfText(asset.startDate);
    planned[asset.name].startMonth = start.year * 12 + start.month - 1;
  }
  return planned;
}

// Gives two assets in three a plan of their own through the register: any
// method, years and rate, and every third of those an opening balance that
// fits, from a month of its life on.
void givePlans(const std::string& path, std::map<std::string, Planned>& planned, unsigned seed) {
  std::mt19937 random(seed);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  Register reg;
  ASSERT_TRUE(reg.open(path).ok());
  for (auto& [name, p] : planned) {
    if (pick(0, 2) == 0) continue;
    const AssetPlan plan{pick(1, 15), pick(0, kMostResidualRate),
                         static_cast<DepreciationMethod>(pick(0, 2))};
    ASSERT_TRUE(storeAssetPlan(reg, name, plan).ok()) << name;
    p.plan = plan;
    if (pick(0, 2) != 0) continue;
    const Cents depreciable = p.cost - residualCents(p.cost, plan.residualRate);
    OpeningBalance opening;
    opening.months = pick(0, plan.years * 12);
    opening.accumulatedCents = opening.months == plan.years * 12
                                   ? depreciable
                                   : std::uniform_int_distribution<Cents>(0, depreciable)(random);
    const int from = p.startMonth + opening.months + 1;
    opening.month = {from / 12, from % 12 + 1, 1};
    ASSERT_TRUE(storeOpeningBalance(reg, name, opening).ok()) << name;
    p.opening = opening;
  }
}

struct LineFigures {
  Cents accumulated = 0;
  Cents net = 0;
  Cents monthly = 0;
  Cents departments = 0;
};

TEST(LifeReconciliation, EveryMonthAddsItsChargeAndALifeAddsUpToItsShare) {
  for (const unsigned seed : {3u, 2026u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    test::TempDir dir;
    SqliteDB db;
    ASSERT_NO_FATAL_FAILURE(test::createRegister(dir.file("test.sdb"), db));
    std::map<std::string, Planned> planned = makeRegister(db, seed, 60);
    ASSERT_NO_FATAL_FAILURE(givePlans(dir.file("test.sdb"), planned, seed));

    Schedule schedule(db);
    std::map<std::string, LineFigures> last;  // each asset's line of the previous month
    std::map<std::string, Cents> charged;     // the 月折旧额 of its months so far
    std::map<std::string, Cents> firstCharge;
    Cents lastGrand = 0;
    Cents lastOwn[kScheduleGridCount] = {};
    // Sixteen years: every life ends within them, a month cap of 120 included.
    for (int index = kFirstYear * 12; index < (kFirstYear + 16) * 12; ++index) {
      const Date month{index / 12, index % 12 + 1, 1};
      SCOPED_TRACE(std::to_string(month.year) + "-" + std::to_string(month.month));
      ASSERT_TRUE(schedule.recompute(month, kNoCategoryChosen));
      // What assets arriving with an opening balance bring into the totals.
      Cents broughtIn = 0;
      for (int g = 0; g < kScheduleGridCount; ++g) {
        const Grid& grid = schedule.grid(g);
        Cents brought = 0;
        for (int r = 0; r < grid.rowCount(); ++r) {
          if (schedule.rowKind(g, r) != RowKind::AssetLine) continue;
          const std::string name(grid.textView(r, col::kName));
          LineFigures now{cents(grid.textView(r, col::kAccumulated)),
                          cents(grid.textView(r, col::kNet)),
                          cents(grid.textView(r, col::kMonthly)), 0};
          for (int c = col::kFirstDepartment; c <= col::kLastDepartment; ++c) {
            now.departments += cents(grid.textView(r, c));
          }
          const Planned& p = planned.at(name);
          // An asset with an opening balance comes with what it was charged before.
          if (!last.count(name) && p.opening) {
            last[name].accumulated = p.opening->accumulatedCents;
            brought += p.opening->accumulatedCents;
          }
          const LineFigures before = last[name];
          ASSERT_EQ(before.accumulated + now.monthly, now.accumulated) << name;
          if (p.plan) {
            // No net value below the residual value.
            ASSERT_GE(now.net, residualCents(p.cost, p.plan->residualRate)) << name;
          }
          ASSERT_EQ(planned.at(name).cost, now.accumulated + now.net) << name;
          // The department carries the whole charge, the last month's too.
          ASSERT_EQ(now.monthly, now.departments) << name;
          charged[name] += now.monthly;
          if (firstCharge[name] == 0) firstCharge[name] = now.monthly;
          last[name] = now;
        }
        const int own = schedule.rowKinds(g).find(RowKind::OwnTotal);
        const Cents ownAccumulated = cents(grid.textView(own, col::kAccumulated));
        ASSERT_EQ(lastOwn[g] + brought + cents(grid.textView(own, col::kMonthly)), ownAccumulated)
            << "grid " << g;
        broughtIn += brought;
        lastOwn[g] = ownAccumulated;
      }
      const int grand = schedule.rowKinds(0).find(RowKind::GrandTotal);
      const Cents grandAccumulated = cents(schedule.grid(0).textView(grand, col::kAccumulated));
      const Cents grandMonthly = cents(schedule.grid(0).textView(grand, col::kMonthly));
      ASSERT_EQ(lastGrand + broughtIn + grandMonthly, grandAccumulated);
      lastGrand = grandAccumulated;

      // The allocation posts the same month: every cent under a department.
      const Allocation allocation = allocationOf(schedule);
      ASSERT_EQ(grandMonthly, cents(allocation.cells[kAllocationTotalRow][kAllocationTotalColumn]));
      ASSERT_EQ(0, cents(allocation.cells[kUnassignedRow][kAllocationTotalColumn]));
      ASSERT_TRUE(allocation.warnings.empty());
    }

    // Each life ends on its residual value (10 % of the cost, to the cent),
    // or, cut short by its grid's cap, after the cap's months of the monthly
    // amount, whichever comes first.
    for (const auto& [name, p] : planned) {
      if (p.plan) {
        // A planned life adds up to cost - R - opening when it ends within
        // its grid's cap, else to what the months up to the cap charged.
        const Cents depreciable = p.cost - residualCents(p.cost, p.plan->residualRate);
        const Cents opening = p.opening ? p.opening->accumulatedCents : 0;
        EXPECT_EQ(last[name].accumulated - opening, charged[name]) << name;
        if (p.plan->years * 12 <= Schedule::monthCap(p.grid)) {
          EXPECT_EQ(depreciable, last[name].accumulated) << name;
        } else {
          EXPECT_LE(last[name].accumulated, depreciable) << name;
        }
        EXPECT_EQ(0, last[name].monthly) << name;
        continue;
      }
      const Cents residual = cents(roundToCents(p.cost / 100.0 * 0.1));
      const Cents share =
          std::min(p.cost - residual, Schedule::monthCap(p.grid) * firstCharge[name]);
      EXPECT_EQ(share, charged[name]) << name << ", " << p.years << " years in grid " << p.grid;
      EXPECT_EQ(share, last[name].accumulated) << name;
      EXPECT_EQ(0, last[name].monthly) << name;
    }
  }
}

// The year view: for each category, 已提折旧 at the end of a year is that at
// the end of the year before plus the year's 全年合计 of 月折旧额.
TEST(LifeReconciliation, TheYearViewAddsUpFromYearEndToYearEnd) {
  test::TempDir dir;
  SqliteDB db;
  ASSERT_NO_FATAL_FAILURE(test::createRegister(dir.file("test.sdb"), db));
  std::map<std::string, Planned> planned = makeRegister(db, 11, 80);
  ASSERT_NO_FATAL_FAILURE(givePlans(dir.file("test.sdb"), planned, 11));
  Schedule schedule(db);
  const auto yearEndAccumulated = [&](int year, int g) {
    EXPECT_TRUE(schedule.recompute({year, 12, 1}, kNoCategoryChosen));
    const int own = schedule.rowKinds(g).find(RowKind::OwnTotal);
    return cents(schedule.grid(g).textView(own, col::kAccumulated));
  };
  const Date today{2012, 6, 1};
  YearSummary before = yearSummary(db, kFirstYear - 1, today);
  for (int year = kFirstYear; year <= kFirstYear + 15; ++year) {
    SCOPED_TRACE(year);
    const YearSummary summary = yearSummary(db, year, today);
    ASSERT_TRUE(summary.readable);
    // Opening balances brought in during the year, by grid.
    Cents brought[kScheduleGridCount] = {};
    for (const auto& [name, p] : planned) {
      if (p.opening && p.opening->month.year == year)
        brought[p.grid] += p.opening->accumulatedCents;
    }
    for (int g = 0; g < kScheduleGridCount; ++g) {
      EXPECT_EQ(yearEndAccumulated(year - 1, g) + brought[g] + cents(summary.total.monthly[g]),
                yearEndAccumulated(year, g))
          << "grid " << g;
    }
    EXPECT_EQ(cents(before.total.accumulated) + brought[0] + brought[1] + brought[2] +
                  cents(summary.total.monthly[kScheduleGridCount]),
              cents(summary.total.accumulated));
    before = summary;
  }
}

}  // namespace
}  // namespace fa
