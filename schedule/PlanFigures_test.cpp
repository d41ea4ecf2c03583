/*
 * Checks the month-by-month cents of PlanLife. Each test builds a life from a cost in cents, a
 * plan of years, residual rate in hundredths of a percent and method, and perhaps an opening
 * balance. It then walks firstMonth() to lastMonth(), comparing chargeOf with accumulatedThrough.
 * The tests go from worked figures through the rounding within a year and edge cases to random
 * lives, where the exact sum is the check.
 */
#include "schedule/PlanFigures.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace fa {
namespace {

using Method = DepreciationMethod;

// What each depreciation year of a life charges, summed month by month.
std::vector<std::int64_t> yearSums(const PlanLife& life) {
  std::vector<std::int64_t> years;
  for (std::int64_t m = life.firstMonth(); m <= life.lastMonth(); ++m) {
    // Months count from 1, so month 12 falls in entry 0 and month 13 in entry 1. A life opened
    // after 70 months starts at entry 5 and leaves the earlier entries zero.
    const std::size_t year = static_cast<std::size_t>((m - 1) / 12);
    if (years.size() <= year) years.resize(year + 1);
    years[year] += life.chargeOf(m);
  }
  return years;
}

TEST(PlanFigures, TheBooksFiguresComeOut) {
  // 800,000 over 5 years at 4 %, straight line.
  const PlanLife straight(80'000'000, {5, 400, Method::StraightLine}, std::nullopt);
  // The residual is 3,200,000, so 76,800,000 over 60 months divides without a remainder.
  EXPECT_EQ(1'280'000, straight.chargeOf(1));
  EXPECT_EQ(15'360'000, straight.accumulatedThrough(12));
  EXPECT_EQ(80'000'000 - 15'360'000, 64'640'000);
  EXPECT_EQ(80'000'000 - 3'200'000, straight.accumulatedThrough(60));

  // 100,000 over 5 years at 4 %, double declining.
  const PlanLife declining(10'000'000, {5, 400, Method::DoubleDeclining}, std::nullopt);
  // Year 1 takes 10,000,000 x 2 / 5, and years 2 and 3 the same share of 6,000,000 and 3,600,000.
  // That leaves 2,160,000, of which 1,760,000 lies above the residual and is halved.
  EXPECT_EQ((std::vector<std::int64_t>{4'000'000, 2'400'000, 1'440'000, 880'000, 880'000}),
            yearSums(declining));
  EXPECT_EQ(10'000'000 - 400'000, declining.accumulatedThrough(60));

  // 30,000 over 10 years at 25 %, sum of the years.
  const PlanLife sum(3'000'000, {10, 2500, Method::SumOfYears}, std::nullopt);
  const std::vector<std::int64_t> years = yearSums(sum);
  // Stops the test here if no year was summed, as front() and back() need an element.
  ASSERT_EQ(10u, years.size());
  // 2,250,000 x 10 / 55 is 409,090.9, rounded up; the last year weighs 1 / 55.
  EXPECT_EQ(409'091, years.front());
  EXPECT_EQ(40'909, years.back());
  EXPECT_EQ(3'000'000 - 750'000, sum.accumulatedThrough(120));

  // 120,000 over 10 years at 10 %, 50,000 accumulated over 70 months before.
  const PlanLife opened(12'000'000, {10, 1000, Method::StraightLine},
                        OpeningBalance{{2024, 1, 1}, 5'000'000, 70});
  EXPECT_EQ(71, opened.firstMonth());
  // 10,800,000 less the opening 5,000,000 leaves 5,800,000 for 50 months.
  EXPECT_EQ(116'000, opened.chargeOf(71));
  EXPECT_EQ(116'000, opened.chargeOf(120));
  EXPECT_EQ(5'000'000, opened.accumulatedThrough(70));
  EXPECT_EQ(12'000'000 - 1'200'000, opened.accumulatedThrough(120));
}

TEST(PlanFigures, AYearsMonthsAddUpToItsAmount) {
  // 40,000.00 / 12 = 3,333.33 for eleven months, 3,333.37 the twelfth.
  const PlanLife declining(10'000'000, {5, 400, Method::DoubleDeclining}, std::nullopt);
  EXPECT_EQ(333'333, declining.chargeOf(1));
  EXPECT_EQ(333'333, declining.chargeOf(11));
  EXPECT_EQ(333'337, declining.chargeOf(12));
  // 2,400,000 / 12 is exact: the odd cents of year 1 stayed in its twelfth month and did not carry
  // over.
  EXPECT_EQ(200'000, declining.chargeOf(13));
}

// Edge cases: each life charges exactly cost - R - opening over its months,
// never more than is left, and completes where it should.
TEST(PlanFigures, EdgeCases) {
  struct Case {
    const char* what;
    std::int64_t cost;
    AssetPlan plan;
    std::optional<OpeningBalance> opening;
    std::int64_t residual;
    std::int64_t completed;  // the month the life completes in
  };
  // Two cases turn on rounding. One cent over 60 months rounds to 0 a month, so month 60 takes it;
  // 60 cents over 120 months is half a cent, rounded up to 1, so the life completes in month 60.
  // With nothing left after the opening, completion is the month before firstMonth(): 30 or 60.
  const Case cases[] = {
      {"no residual", 1'200'000, {1, 0, Method::StraightLine}, std::nullopt, 0, 12},
      {"99.99 %", 1'000'000, {2, 9999, Method::DoubleDeclining}, std::nullopt, 999'900, 24},
      {"one year, declining",
       120'000,
       {1, 1000, Method::DoubleDeclining},
       std::nullopt,
       12'000,
       12},
      {"one year, sum", 120'000, {1, 1000, Method::SumOfYears}, std::nullopt, 12'000, 12},
      {"two years, declining",
       120'000,
       {2, 1000, Method::DoubleDeclining},
       std::nullopt,
       12'000,
       24},
      {"a cent a life", 1, {5, 0, Method::StraightLine}, std::nullopt, 0, 60},
      {"60 cents over 10 years", 60, {10, 0, Method::StraightLine}, std::nullopt, 0, 60},
      {"opening at the limit",
       1'000'000,
       {5, 1000, Method::StraightLine},
       OpeningBalance{{2024, 1, 1}, 900'000, 30},
       100'000,
       30},
      {"opening for the whole life",
       1'000'000,
       {5, 1000, Method::SumOfYears},
       OpeningBalance{{2024, 1, 1}, 900'000, 60},
       100'000,
       60},
      {"opening within a declining year",
       10'000'000,
       {5, 400, Method::DoubleDeclining},
       OpeningBalance{{2024, 1, 1}, 5'000'000, 18},
       400'000,
       60},
  };
  for (const Case& c : cases) {
    const PlanLife life(c.cost, c.plan, c.opening);
    EXPECT_EQ(c.residual, life.residualCents()) << c.what;
    EXPECT_EQ(c.completed, life.completedMonth()) << c.what;
    // Starts from the opening balance because accumulatedThrough includes it. An opening of 60
    // months in a 5-year life makes the loop below run from 61 to 60, so not once, and the opening
    // alone must equal cost less residual.
    std::int64_t sum = life.openingCents();
    for (std::int64_t m = life.firstMonth(); m <= life.lastMonth(); ++m) {
      EXPECT_GE(life.chargeOf(m), 0) << c.what << " month " << m;
      sum += life.chargeOf(m);
      EXPECT_EQ(sum, life.accumulatedThrough(m)) << c.what << " month " << m;
    }
    EXPECT_EQ(c.cost - c.residual, sum) << c.what;
  }
}

// Over random assets, methods, rates and opening balances: the months add up
// to cost - R - opening exactly, each month's accumulated value is the last
// one's plus its charge, and no net value goes below R.
TEST(PlanFigures, EveryLifeReconciles) {
  // A fixed seed repeats the same sequence on each run, so a failing life can be reproduced.
  std::mt19937 random(20261214);
  for (int n = 0; n < 3000; ++n) {
    const std::int64_t cost = std::uniform_int_distribution<std::int64_t>(0, 2'000'000'000)(random);
    AssetPlan plan;
    plan.years = std::uniform_int_distribution<int>(1, 30)(random);
    plan.residualRate = std::uniform_int_distribution<int>(0, kMostResidualRate)(random);
    // The drawn number is cast straight to the enum, so the range has to follow the enumerators'
    // values.
    plan.method = static_cast<Method>(std::uniform_int_distribution<int>(0, 2)(random));
    std::optional<OpeningBalance> opening;
    // The upper limit for a drawn opening balance, and the total the months have to reach.
    const std::int64_t depreciable = cost - residualCents(cost, plan.residualRate);
    if (random() % 3 == 0) {
      opening = OpeningBalance{{2024, 1, 1},
                               std::uniform_int_distribution<std::int64_t>(0, depreciable)(random),
                               std::uniform_int_distribution<int>(0, plan.years * 12)(random)};
      // A whole life charged before leaves nothing: openingFault asks for that.
      if (opening->months == plan.years * 12) opening->accumulatedCents = depreciable;
      ASSERT_EQ("", openingFault(*opening, cost, plan));
    }
    const PlanLife life(cost, plan, opening);
    const std::string what = std::to_string(cost) + " over " + std::to_string(plan.years) + " at " +
                             std::to_string(plan.residualRate) + " by " +
                             std::to_string(static_cast<int>(plan.method));
    std::int64_t accumulated = life.openingCents();
    for (std::int64_t m = life.firstMonth(); m <= life.lastMonth(); ++m) {
      const std::int64_t charge = life.chargeOf(m);
      // ASSERT ends the test at the first bad month; EXPECT could report thousands of failures
      // from one cause.
      ASSERT_GE(charge, 0) << what << " month " << m;
      accumulated += charge;
      ASSERT_EQ(accumulated, life.accumulatedThrough(m)) << what << " month " << m;
      ASSERT_LE(accumulated, depreciable) << what << " month " << m;
    }
    // An opening over the whole life puts firstMonth() one past lastMonth(), so no month was
    // charged.
    if (life.lastMonth() >= life.firstMonth()) {
      EXPECT_EQ(depreciable, accumulated) << what;
    }
  }
}

}  // namespace
}  // namespace fa
