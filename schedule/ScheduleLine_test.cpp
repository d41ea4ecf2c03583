/*
 * Checks the figures of single schedule lines against amounts worked out by hand. An asset's
 * stored texts go through fillLine, which writes the line and adds to a FillSums, and then through
 * evaluateLine, which reworks that same line for the selected month under a cap on the months and
 * adds to an EvaluationSums, so a line has to be filled before it is evaluated. Both sums carry on
 * from line to line until ownTotals turns them into a total row. The last test holds computeLine
 * to the result of the two passes, so a change to the figures on one path has to be made on the
 * other as well.
 */
#include "schedule/ScheduleLine.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

namespace fa {
namespace {

// An asset as the asset page stores it: both monthly fields and the field of
// its department hold the same amount (SQLite's text of the REAL).
struct Asset {
  std::string cost;
  std::string monthly;
  // January 2010 is also the month monthsAfter counts from, so with this default the number given
  // to monthsAfter is the asset's age in months.
  std::string startDate = "20100115";
  // Counted from 1, while AssetTexts::departments is indexed from 0; textsOf subtracts the one.
  int department = 1;  // 1 to 6
};

// Only the asset's own department receives the amount. The other five keep their initial text,
// which the fill shows as an empty cell and not as 0.00.
AssetTexts textsOf(const Asset& a) {
  AssetTexts t;
  t.name = "笔记本电脑";
  t.quantity = "1";
  t.startDate = a.startDate;
  t.cost = a.cost;
  t.monthly = a.monthly;
  t.monthly2 = a.monthly;
  t.departments[a.department - 1] = a.monthly;
  return t;
}

// Works on a running month number, so that offsets cross year ends in both directions: -1 gives
// 24119, which is year 2009, remainder 11, hence December 2009; 75 gives 24195, hence April 2016.
// The default day 28 exists in every month, so no offset produces an invalid date.
Date monthsAfter(int months, int day = 28) {
  const int index = 2010 * 12 + 0 + months;  // from January 2010
  return {index / 12, index % 12 + 1, day};
}

// Runs both passes on a fresh line with the same month. The sums are dropped, so this suits tests
// that look at a single line's texts and marking only.
ScheduleLine evaluated(const Asset& a, const Date& selected, int cap) {
  ScheduleLine line;
  FillSums fill;
  EvaluationSums evaluation;
  fillLine(textsOf(a), selected, line, fill);
  evaluateLine(line, selected, cap, evaluation);
  return line;
}

// Each case fixes one boundary of the rule: charging runs until 90 % of the cost is written off or
// the cap is reached, whichever comes first. The month that reaches the end is still charged,
// later ones show 0.00 while the accumulated and net figures stand still.
TEST(EvaluateLine, FiguresForTheSelectedMonth) {
  // 90 % of 72,000 is 64,800, and 64,800 / 1,080 = 60 months, so this life ends exactly at a cap
  // of 60.
  const Asset fiveYears{"72000", "1080.0"};
  // 32,400 / 900 = 36 months: the life ends well before a cap of 60.
  const Asset threeYears{"36000", "900.0"};
  // 64,800 / 540 = 120 months: a cap of 60 stops it halfway, at 60 x 540 = 32,400.00.
  const Asset tenYears{"72000", "540.0"};
  // Rounds to 1,234.57 a month before it is multiplied, so one month leaves 100,000.00 - 1,234.57
  // = 98,765.43.
  const Asset roundedMonthly{"100000", "1234.565"};
  // Without a cost there is no end of life to reach, so after ten months the line is expected
  // unmarked.
  const Asset nothing{"0", "0.0"};
  // 18.5184 a month rounds to 18.52: sixty of those would overshoot the
  // residual (123.46) by 0.10.
  const Asset oddCents{"1234.56", "18.5184"};
  struct Case {
    const char* what;
    Asset asset;
    // Months from January 2010 to the selected month; a negative number selects a month before the
    // asset's start.
    int months;
    int cap;
    const char* accumulated;
    const char* net;
    // Expected in the monthly column and under department 1 alike, since these assets all belong
    // to department 1.
    const char* monthly;
    // True once the end of life or the cap is reached, and also in the start month, before the
    // start and for an unreadable start date.
    bool marked;
  } cases[] = {
      {"within life", fiveYears, 12, 60, "12,960.00", "59,040.00", "1,080.00", false},
      {"last month of life", fiveYears, 59, 60, "63,720.00", "8,280.00", "1,080.00", false},
      {"residual and cap reached, the month still charged", fiveYears, 60, 60, "64,800.00",
       "7,200.00", "1,080.00", true},
      {"the month before the last of odd cents", oddCents, 59, 60, "1,092.68", "141.88", "18.52",
       false},
      {"the last month charges what is left", oddCents, 60, 60, "1,111.10", "123.46", "18.42",
       true},
      {"after the last month", oddCents, 61, 120, "1,111.10", "123.46", "0.00", true},
      {"a life beyond the cap charges the cap's month", tenYears, 60, 60, "32,400.00", "39,600.00",
       "540.00", true},
      {"and nothing after it", tenYears, 61, 60, "32,400.00", "39,600.00", "0.00", true},
      {"capped", fiveYears, 75, 60, "64,800.00", "7,200.00", "0.00", true},
      {"residual reached, still charging", threeYears, 36, 60, "32,400.00", "3,600.00", "900.00",
       true},
      {"start month", threeYears, 0, 60, "0.00", "36,000.00", "0.00", true},
      {"not yet started", threeYears, -1, 60, "0.00", "36,000.00", "0.00", true},
      {"monthly rounded before multiplying", roundedMonthly, 1, 60, "1,234.57", "98,765.43",
       "1,234.57", false},
      {"cost zero", nothing, 10, 60, "0.00", "0.00", "0.00", false},
      {"unreadable start date counts as capped",
       {"72000", "1080.0", "not a date"},
       0,
       60,
       "64,800.00",
       "7,200.00",
       "0.00",
       true},
  };
  for (const Case& c : cases) {
    const ScheduleLine line = evaluated(c.asset, monthsAfter(c.months), c.cap);
    const std::string where = std::string(c.what) + " at " + std::to_string(c.months);
    EXPECT_EQ(c.accumulated, line.texts[col::kAccumulated]) << where;
    EXPECT_EQ(c.net, line.texts[col::kNet]) << where;
    EXPECT_EQ(c.monthly, line.texts[col::kMonthly]) << where;
    // The department's figure has to follow the monthly one, including the smaller last charge:
    // 1,111.10 - 59 x 18.52 = 18.42.
    EXPECT_EQ(c.monthly, line.texts[col::kFirstDepartment]) << where;
    EXPECT_EQ(c.marked, line.marked) << where;
  }
}

// Past its residual value before the grid's cap, an asset stays where it
// reached it, with no monthly charge, instead of jumping back to full cost
// (c3) or to zeros (over-depreciated).
TEST(EvaluateLine, StopsAtTheResidualValueBeforeTheCap) {
  // Its life is 36 months, so each case below lies past the end of life but still short of its
  // cap. Multiplying on would give 37 x 900 = 33,300 already in the first one.
  const Asset threeYears{"36000", "900.0"};
  struct Case {
    int months;
    int cap;
  } cases[] = {{37, 60}, {40, 60}, {41, 60}, {59, 60}, {100, 120}, {40, 120}};
  for (const Case& c : cases) {
    const ScheduleLine line = evaluated(threeYears, monthsAfter(c.months), c.cap);
    const std::string where = std::to_string(c.months) + " months, cap " + std::to_string(c.cap);
    EXPECT_EQ("32,400.00", line.texts[col::kAccumulated]) << where;
    EXPECT_EQ("3,600.00", line.texts[col::kNet]) << where;
    // Covers all six departments, also the five the asset does not belong to: past the end of life
    // their empty cells become 0.00 too.
    for (int k = col::kMonthly; k <= col::kLastDepartment; ++k) {
      EXPECT_EQ("0.00", line.texts[k]) << where << " column " << k;
    }
    EXPECT_TRUE(line.marked) << where;
  }
}

// The result is the write-off (cost less residual) divided by the monthly amount, rounded up:
// 90,000 / 1,234.57 is about 72.9 and gives 73. A zero cost, or a monthly amount of zero or below,
// has no end and yields nullopt. Very long lives are held at 10 to the 15th, which keeps the count
// within an int64 even for an infinite cost.
TEST(LifeEndMonths, LeastMonthsReachingTheResidual) {
  struct Case {
    double monthly, cost;
    std::optional<std::int64_t> want;
  } cases[] = {
      {900, 36000, 36},
      {1080, 72000, 60},
      {1234.57, 100000, 73},
      {0.01, 0.01, 1},
      // The residual is 10 % of the cost to the cent: 123.46 of 1,234.56, 0.01 of 0.05.
      {18.52, 1234.56, 60},
      {0.01, 0.05, 4},
      {0, 36000, std::nullopt},
      {900, 0, std::nullopt},
      {-900, 36000, std::nullopt},
      // Lives beyond any cap end at once, also where a double cannot count months.
      {20, 2010201001151111511.0, 1000000000000000},
      {0.01, 1e300, 1000000000000000},
      {1, std::numeric_limits<double>::infinity(), 1000000000000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.want, lifeEndMonths(c.monthly, c.cost)) << c.monthly << " " << c.cost;
  }
}

// Fills the same line three times with one FillSums, so the expected sums at the end cover all
// three fills and each fill has to overwrite what the one before left behind.
TEST(FillLine, WritesStoredTextsAndPreliminaryFigures) {
  Asset a{"1000", "100.0", "20100115", 2};
  ScheduleLine line;
  FillSums sums;
  fillLine(textsOf(a), monthsAfter(11), line, sums);
  // Eleven months would exceed the cost: the fill shows zeros.
  EXPECT_EQ("笔记本电脑", line.texts[col::kName]);
  EXPECT_EQ("1", line.texts[col::kQuantity]);
  EXPECT_EQ("1,000.00", line.texts[col::kCost]);
  EXPECT_EQ("0.00", line.texts[col::kAccumulated]);
  EXPECT_EQ("0.00", line.texts[col::kNet]);
  EXPECT_EQ("100.00", line.texts[col::kMonthly]);
  EXPECT_EQ("", line.texts[col::kFirstDepartment]);
  EXPECT_EQ("100.00", line.texts[col::kFirstDepartment + 1]);
  EXPECT_EQ("20100115", line.texts[col::kStartDate]);
  // This column keeps the stored text as it is, unlike the monthly column, which shows the same
  // amount formatted as 100.00.
  EXPECT_EQ("100.0", line.texts[col::kMonthly2]);

  // Two months before the start the product would be -200; the fill shows 0.00 accumulated and the
  // full cost as net value instead.
  fillLine(textsOf(a), monthsAfter(-2), line, sums);
  EXPECT_EQ("0.00", line.texts[col::kAccumulated]);
  EXPECT_EQ("1,000.00", line.texts[col::kNet]);

  fillLine(textsOf(a), monthsAfter(3), line, sums);
  EXPECT_EQ("300.00", line.texts[col::kAccumulated]);
  EXPECT_EQ("700.00", line.texts[col::kNet]);
  // Cost is added on every fill, 3 x 1,000, even for the one that shows zeros. Accumulated is 0 +
  // 0 + 300 and net 0 + 1,000 + 700, so the sums follow the figures shown.
  EXPECT_DOUBLE_EQ(3000, sums.cost);
  EXPECT_DOUBLE_EQ(300, sums.accumulated);
  EXPECT_DOUBLE_EQ(1700, sums.net);
}

// The selected month is January 2013, 36 months after the first asset's start and two before the
// second's. Both lines pass through the same ScheduleLine, because the total row depends on the
// two sums and not on the lines themselves.
TEST(OwnTotals, SumsWhatTheLinesShow) {
  const Date selected = monthsAfter(36);
  FillSums fill;
  EvaluationSums evaluation;
  ScheduleLine line;
  // Residual reached: 32,400.00 / 3,600.00 / 900.00 under department 1.
  fillLine(textsOf({"36000", "900.0", "20100115", 1}), selected, line, fill);
  evaluateLine(line, selected, 60, evaluation);
  // Not yet started: its negative accumulated figure is left out of the sum.
  fillLine(textsOf({"12000", "300.0", "20130301", 2}), selected, line, fill);
  evaluateLine(line, selected, 60, evaluation);

  const OwnTotals totals = ownTotals(fill, evaluation);
  EXPECT_TRUE(totals.labelled);
  EXPECT_EQ("合   计：", totals.texts[col::kName]);
  // Costs add up to 36,000 + 12,000 and net values to 3,600 + 12,000. The second asset is not
  // charged yet, so the 900.00 comes from the first one alone.
  EXPECT_EQ("48,000.00", totals.texts[col::kCost]);
  EXPECT_EQ("32,400.00", totals.texts[col::kAccumulated]);
  EXPECT_EQ("15,600.00", totals.texts[col::kNet]);
  EXPECT_EQ("900.00", totals.texts[col::kMonthly]);
  EXPECT_EQ("900.00", totals.texts[col::kFirstDepartment]);
  for (int c = col::kFirstDepartment + 1; c <= col::kLastDepartment; ++c) {
    EXPECT_EQ("0.00", totals.texts[c]) << c;
  }

  // Sums that saw no line give a row without label or cost, while the computed columns still read
  // 0.00. Grids without assets show exactly this row.
  const OwnTotals empty = ownTotals({}, {});
  EXPECT_FALSE(empty.labelled);
  EXPECT_EQ("", empty.texts[col::kName]);
  EXPECT_EQ("", empty.texts[col::kCost]);
  for (int c = col::kAccumulated; c <= col::kLastDepartment; ++c) {
    EXPECT_EQ("0.00", empty.texts[c]) << c;
  }
}

TEST(EvaluateLine, NegativeFiguresOnlyCountInTheMonthlyColumns) {
  const Date selected = monthsAfter(2);
  FillSums fill;
  EvaluationSums evaluation;
  ScheduleLine line;
  // A negative monthly amount: accumulated -20.00 is left out of its sum.
  fillLine(textsOf({"1000", "-10.0", "20100115", 3}), selected, line, fill);
  evaluateLine(line, selected, 60, evaluation);
  EXPECT_EQ("-20.00", line.texts[col::kAccumulated]);
  EXPECT_EQ("1,020.00", line.texts[col::kNet]);
  // A negative department figure is kept and added.
  const Asset positive{"1000", "10.0", "20100115", 1};
  // Takes the texts apart by hand, so that the department figure differs from the monthly amount,
  // which textsOf cannot produce.
  AssetTexts texts = textsOf(positive);
  texts.departments[0] = "";
  texts.departments[2] = "-5.0";
  fillLine(texts, selected, line, fill);
  evaluateLine(line, selected, 60, evaluation);
  EXPECT_EQ("-5.00", line.texts[col::kFirstDepartment + 2]);

  // Two months at 10.00 from the second line only. The net sum takes both lines: 1,020 because the
  // negative write-off raises the first one above its cost, and 1,000 - 20 = 980.
  EXPECT_DOUBLE_EQ(20, evaluation.at(col::kAccumulated));
  EXPECT_DOUBLE_EQ(1020 + 980, evaluation.at(col::kNet));
  EXPECT_DOUBLE_EQ(-5, evaluation.at(col::kFirstDepartment + 2));
}

// The months left run to the earlier of the cap and the end of life: with a life of 36 and a cap
// of 60, month 30 leaves 6. Without a cost only the cap counts, so month 10 leaves 50. A start
// after the selected month and an unreadable date have texts of their own or count as expired.
TEST(LifeStatus, CountsDownToTheEndOfLife) {
  struct Case {
    const char* what;
    const char* start;
    // In the grid's format with thousands separators, whereas monthly2 is the stored text;
    // lifeStatus has to read both forms.
    const char* cost;
    const char* monthly2;
    int months;
    int cap;
    const char* text;
    int colour;
  } cases[] = {
      {"early", "20100115", "72,000.00", "1080.0", 12, 60, "已使用12个月还有48个月到期", 0x000000},
      {"last month", "20100115", "72,000.00", "1080.0", 59, 60, "已使用59个月还有1个月到期",
       0x000000},
      {"at cap", "20100115", "72,000.00", "1080.0", 60, 60, "已经到期！", 0x0000FF},
      {"residual before cap", "20100115", "36,000.00", "900.0", 30, 60, "已使用30个月还有6个月到期",
       0x000000},
      {"residual reached", "20100115", "36,000.00", "900.0", 36, 60, "已经到期！", 0x0000FF},
      {"no life end without cost", "20100115", "0.00", "0.0", 10, 60, "已使用10个月还有50个月到期",
       0x000000},
      {"start month", "20100115", "36,000.00", "900.0", 0, 60, "已使用0个月还有36个月到期",
       0x000000},
      {"not started", "20100115", "36,000.00", "900.0", -1, 60, "未投入使用！", 0xFF0000},
      {"unreadable date", "", "36,000.00", "900.0", 0, 60, "已经到期！", 0x0000FF},
  };
  for (const Case& c : cases) {
    const LifeStatus status =
        lifeStatus(dateOfText(c.start), c.cost, c.monthly2, monthsAfter(c.months), c.cap);
    EXPECT_EQ(c.text, status.text) << c.what;
    EXPECT_EQ(c.colour, status.colour) << c.what;
  }
}

// Months and days appear without leading zeros. An unreadable date is printed like any other, as
// the date its constant holds.
TEST(DateLine, NameAndBothDates) {
  EXPECT_EQ("笔记本电脑,2010年9月17日入厂,计提日期2010年9月17日",
            dateLine("笔记本电脑", {2010, 9, 17}, {2010, 9, 17}));
  EXPECT_EQ("车,2009年1月5日入厂,计提日期100年1月1日",
            dateLine("车", {2009, 1, 5}, kUnreadableDate));
}

// The one-step computation the schedule runs must give what the two passes
// give, bit for bit: texts, marking and every sum, for amounts as stored,
// typed texts of every odd kind, and months before, within and past a life.
TEST(ComputeLine, SameAsFillThenEvaluate) {
  const char* costs[] = {"72000", "1234.565",         "0",   "-5000", "1,200", "１２３４５．６",
                         "1e+21", "123456789012.345", "abc", "",      "0.005", "99999999999.995"};
  const char* monthlies[] = {"1080.0", "1851.85185185185", "0.0", "-75.0",   "Inf", "1.5e+13",
                             "",       "205.76",           "45",  "0.004999"};
  const char* starts[] = {"20100115", "2013-3-15", "20300101", "", "20051231"};
  const int caps[] = {60, 120};
  int compared = 0;
  for (const char* cost : costs) {
    for (const char* monthly : monthlies) {
      for (const char* start : starts) {
        // Takes departments 1 and 6 only, the two ends of the department columns.
        for (int department = 1; department <= 6; department += 5) {
          Asset a{cost, monthly, start, department};
          AssetTexts texts = textsOf(a);
          // Where the monthly text is empty, the second monthly field gets a different, readable
          // amount, so a mix-up of the two fields changes the result.
          texts.monthly2 = std::string_view(monthly).empty() ? "1080.0" : monthly;
          for (const int cap : caps) {
            // Thirty months from -3 to 200, which together with the other loops makes 12 x 10 x 5
            // x 2 x 2 x 30 = 72,000 comparisons.
            for (int m = -3; m <= 200; m += 7) {
              const Date selected = monthsAfter(m);
              ScheduleLine twoPass, oneStep;
              oneStep.marked = !oneStep.marked;  // must be set either way
              FillSums fill, fillOnce;
              EvaluationSums evaluation, evaluationOnce;
              fill.cost = fillOnce.cost = 1.25;  // sums carry on from earlier lines
              evaluation.at(col::kNet) = evaluationOnce.at(col::kNet) = -3.5;
              fillLine(texts, selected, twoPass, fill);
              evaluateLine(twoPass, selected, cap, evaluation);
              computeLine(texts, selected, cap, oneStep, fillOnce, evaluationOnce);
              const std::string what = std::string(cost) + " / " + monthly + " / " + start +
                                       " / cap " + std::to_string(cap) + " / month " +
                                       std::to_string(m);
              ASSERT_EQ(twoPass.texts, oneStep.texts) << what;
              ASSERT_EQ(twoPass.marked, oneStep.marked) << what;
              // Comparing doubles with == would take 0.0 and -0.0 as equal and a NaN as different
              // from itself; comparing the bits avoids both.
              const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
              ASSERT_EQ(bits(fill.cost), bits(fillOnce.cost)) << what;
              ASSERT_EQ(bits(fill.accumulated), bits(fillOnce.accumulated)) << what;
              ASSERT_EQ(bits(fill.net), bits(fillOnce.net)) << what;
              for (int c = col::kAccumulated; c <= col::kLastDepartment; ++c) {
                ASSERT_EQ(bits(evaluation.at(c)), bits(evaluationOnce.at(c))) << what << " " << c;
              }
              // Not one of the columns reached through at(), so the loop above does not cover it.
              ASSERT_EQ(bits(evaluation.withoutDepartment), bits(evaluationOnce.withoutDepartment))
                  << what;
              ++compared;
            }
          }
        }
      }
    }
  }
  // Guards against the loops being cut down until the test passes while comparing next to nothing.
  EXPECT_GT(compared, 10'000);
}

}  // namespace
}  // namespace fa
