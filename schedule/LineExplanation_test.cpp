// The sentence that tells why an asset line shows what it shows, for every
// kind of line, on a small register recomputed as the window does it.

#include "schedule/LineExplanation.h"

#include <gtest/gtest.h>

#include <string>

#include "register/Disposals.h"
#include "register/Register.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleLine.h"
#include "testing/TestDatabase.h"
#include "testing/TestRegister.h"

namespace fa {
namespace {

// The row of the named asset in grid g, -1 when it is not listed.
int rowOf(const Schedule& schedule, int g, const std::string& name) {
  const Grid& grid = schedule.grid(g);
  for (int r = 0; r < grid.rowCount(); ++r) {
    if (schedule.rowKind(g, r) == RowKind::AssetLine && grid.text(r, col::kName) == name) return r;
  }
  return -1;
}

TEST(LineExplanation, EachKindOfLineSaysWhy) {
  test::TempDir dir;
  const std::string path = dir.file("test.sdb");
  ASSERT_EQ("", schema::createDatabase(path, {"123456", {}}).error);
  Register reg;
  ASSERT_TRUE(reg.open(path).ok());
  // Received and depreciated as the asset page stores them, with the years of
  // use their category had then.
  const test::StoredAsset assets[] = {
      {"电子设备", "笔记本电脑", "1", "20141110", "20141115", "150000", 5, 1},
      {"电子设备", "投影仪", "1", "20151201", "20160310", "4800", 3, 2},
      {"电子设备", "打印机", "2", "20160105", "20160105", "7200", 5, 2},
      {"电子设备", "服务器", "1", "20120101", "20120115", "36000", 3, 3},
      {"电子设备", "交换机", "1", "20130101", "20130115", "36000", 3, 3},
      {"运输设备", "货车", "1", "20101001", "20101015", "90000", 8, 5},
      {"生产设备", "车床", "1", "20130501", "20130501", "120000", 10, 4},
  };
  for (const test::StoredAsset& asset : assets) test::addAsset(reg.db(), asset);
  ASSERT_TRUE(disposeAsset(reg, {"车床", {2016, 1, 1}, "出售", "", ""}).ok());
  // A disposal of a later month does not concern this one.
  ASSERT_TRUE(disposeAsset(reg, {"笔记本电脑", {2016, 3, 1}, "报废", "", ""}).ok());

  Schedule schedule(reg.db());
  ASSERT_TRUE(schedule.recompute({2016, 1, 20}, Schedule::gridCategory(0)));
  const struct {
    int grid;
    const char* name;
    const char* sentence;
    LineState state;  // the same story in a word
  } cases[] = {
      {0, "笔记本电脑",
       "原值 150,000.00 × 90% ÷ 5 年 ÷ 12 = 月折旧额 2,250.00；已提 14 个月，自 2014年12月 起。",
       LineState::Running},
      {0, "投影仪", "计提日期为 2016年3月，晚于本月，尚未开始计提折旧。", LineState::NotStarted},
      {0, "打印机", "本月为计提月份，下月起开始计提折旧。", LineState::NotStarted},
      {0, "服务器", "已于 2015年1月 提足折旧（累计折旧达原值的 90%），此后不再计提。",
       LineState::Ended},
      {0, "交换机", "本月计提最后一个月折旧 900.00，净值降至残值（原值的 10%），下月起不再计提。",
       LineState::Ended},
      {2, "货车", "已于 2015年10月 满本表 60 个月的计提上限，此后不再计提。", LineState::AtCap},
      {1, "车床", "已于2016年1月出售：处置当月照提折旧，下月起不再列入明细表。",
       LineState::Disposed},
  };
  for (const auto& c : cases) {
    const int row = rowOf(schedule, c.grid, c.name);
    ASSERT_GE(row, 0) << c.name;
    Disposal disposal;
    const Outcome read = readDisposal(reg, c.name, disposal);
    ASSERT_TRUE(read.ok()) << c.name;
    EXPECT_EQ(c.sentence, schedule.explainRow(c.grid, row, read.rows > 0 ? &disposal : nullptr))
        << c.name;
    const bool disposedNow = read.rows > 0 && disposal.month == Date{2016, 1, 1};
    EXPECT_EQ(c.state, schedule.lineState(c.grid, row, disposedNow)) << c.name;
  }
  // The words tell the states apart; a line that runs as usual has none.
  EXPECT_EQ("", lineStateWord(LineState::Running));
  EXPECT_NE(lineStateWord(LineState::NotStarted), lineStateWord(LineState::Ended));
  EXPECT_EQ(RowKind::OwnTotal, schedule.rowKind(0, schedule.rowKinds(0).find(RowKind::OwnTotal)));
  EXPECT_EQ(LineState::Running,
            schedule.lineState(0, schedule.rowKinds(0).find(RowKind::OwnTotal), true));
  // Every line but the one still depreciating normally is marked, and says why.
  EXPECT_FALSE(schedule.isMarked(0, rowOf(schedule, 0, "笔记本电脑")));
  EXPECT_TRUE(schedule.isMarked(0, rowOf(schedule, 0, "服务器")));
  // Totals and separators say nothing.
  for (const RowKind kind : {RowKind::Header, RowKind::OwnTotal, RowKind::Separator,
                             RowKind::OtherTotal, RowKind::GrandTotal}) {
    const int row = schedule.rowKinds(0).find(kind);
    ASSERT_GE(row, 0) << static_cast<int>(kind);
    EXPECT_EQ("", schedule.explainRow(0, row, nullptr)) << static_cast<int>(kind);
  }
}

// A line whose figures cannot be depreciated normally says so, quoting them;
// an unreadable start date is named as the reason for the cap.
TEST(LineExplanation, FiguresThatCannotBeDepreciated) {
  const struct {
    const char* what;
    LineFacts line;
    const char* sentence;
    LineState state;
  } cases[] = {
      {"no cost",
       {"20150115", "0.00", "0.00", "100.0", true},
       "原值 0.00，月折旧额 100.00：数额不正常，本月不能正常计提折旧。",
       LineState::Abnormal},
      {"unreadable start",
       {"2015年", "7,200.00", "0.00", "120.0", true},
       "计提日期无法识别，按已满本表 60 个月计，不再计提折旧。",
       LineState::Abnormal},
      {"years not a whole number",
       {"20150115", "7,200.00", "100.00", "100.0", false},
       "月折旧额 100.00；已提 12 个月，自 2015年2月 起。",
       LineState::Running},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.sentence, explainLine(c.line, {2016, 1, 1}, 60, nullptr)) << c.what;
    EXPECT_EQ(c.state, lineState(c.line, {2016, 1, 1}, 60, false)) << c.what;
  }
}

// A line charged by its own plan stands where its plan's sentence says.
TEST(LineExplanation, APlannedLinesStateIsTheStoryOfItsSentence) {
  const LinePlan plan{AssetPlan{3, 500, DepreciationMethod::SumOfYears}, std::nullopt};
  const struct {
    Date month;
    int monthCap;
    bool marked;  // as the evaluation marks the line that month
    LineState state;
    const char* sentenceSays;
  } cases[] = {
      {{2020, 1, 1}, 60, true, LineState::NotStarted, "下月起开始计提"},
      {{2021, 6, 1}, 60, false, LineState::Running, "年数总和法"},
      {{2023, 1, 1}, 60, true, LineState::Ended, "本月计提最后一个月折旧"},
      {{2024, 1, 1}, 60, true, LineState::Ended, "提足折旧"},
      {{2022, 3, 1}, 24, true, LineState::AtCap, "计提上限"},
  };
  for (const auto& c : cases) {
    const LineFacts line{"20200115", "9,999.99", "0.00", "0.0", c.marked};
    const std::string sentence = explainLine(line, c.month, c.monthCap, nullptr, &plan);
    EXPECT_NE(std::string::npos, sentence.find(c.sentenceSays)) << sentence;
    EXPECT_EQ(c.state, lineState(line, c.month, c.monthCap, false, &plan)) << sentence;
  }
}

}  // namespace
}  // namespace fa
