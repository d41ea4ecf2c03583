/*
 * Runs Schedule against small registers built in a temporary directory and compares whole grids
 * with rows worked out by hand. A recompute reads the categories and assets, fills one grid per
 * category, completes the bottom rows and shows the grid of the chosen category; the tests then
 * read texts, colours, row kinds and visibility back through the public interface. The constants
 * for the total rows are shared, because each category's totals appear in its own grid and again,
 * under another label, in the other two. Further tests cover renamed categories, nested calls, a
 * closed database and dates stored as numbers.
 */
#include "schedule/Schedule.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "schedule/ScheduleTotals.h"
#include "store/Schema.h"
#include "testing/TestDatabase.h"
#include "testing/TestRegister.h"

namespace fa {
namespace {

using Row = std::array<std::string, 12>;  // the texts of columns 0 to 11

// One row below the headers. The marking stays false unless a case sets it, which suits the total
// rows as well.
struct ExpectedRow {
  Row texts;
  bool marked = false;
};

// Turns a category's own total row into the copy expected in the other grids: same figures, with
// the category's name in the label.
Row withLabel(std::string label, const Row& totals) {
  Row row = totals;
  row[0] = std::move(label);
  return row;
}

Row rowOf(const Grid& g, int r) {
  Row row;
  for (int c = 0; c < 12; ++c) row[c] = g.text(r, c);
  return row;
}

// Joins a row into one string, so that a mismatch prints the whole row and the brackets make empty
// cells visible.
std::string show(const Row& row) {
  std::string s;
  for (const std::string& t : row) s += "[" + t + "]";
  return s;
}

// Compares everything below the two header rows, so want[0] belongs to row 2. The row count is
// asserted first, since a differing count would make the loop read rows that are not there.
void expectBody(const Grid& g, const std::vector<ExpectedRow>& want, const char* name) {
  ASSERT_EQ(static_cast<int>(want.size()) + 2, g.rowCount()) << name;
  for (std::size_t i = 0; i < want.size(); ++i) {
    const int r = static_cast<int>(i) + 2;
    EXPECT_EQ(show(want[i].texts), show(rowOf(g, r))) << name << " row " << r;
    // With N rows this takes in row N-5, the own total, which therefore has to carry the unmarked
    // background too.
    if (r < g.rowCount() - 4) {  // asset lines
      EXPECT_EQ(want[i].marked ? kMarkedBackground : kUnmarkedBackground, g.background(r, 1))
          << name << " row " << r;
    }
  }
}

// A small register: three 电子设备 assets in the schedule of January 2015 (one
// within life, one at its cap, one starting this month), one received after
// it, one 生产设备 asset, no 运输设备 at all.
class ScheduleTest : public testing::Test {
 protected:
  // An asset's texts are its category, name, quantity, date of arrival, start date and cost,
  // followed by its life in years and its department. Monthly amounts follow from 90 % of the cost
  // spread over the life: 14,400 over 5 years gives 12,960 / 60 = 216.00.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::createRegister(m_dir.file("test.sdb"), m_db));
    const test::StoredAsset assets[] = {
        {"电子设备", "笔记本电脑", "2台", "20130110", "20130115", "14400", 5, 2},
        {"生产设备", "数控机床", "1台", "20120110", "20120115", "180000", 10, 4},
        {"电子设备", "服务器", "1台", "20100105", "20100115", "36000", 5, 3},
        {"电子设备", "投影仪", "1台", "20150201", "20150201", "4800", 5, 1},
        {"电子设备", "台式电脑", "5台", "20150131", "20150110", "22500", 5, 5},
    };
    for (const auto& a : assets) ASSERT_NO_FATAL_FAILURE(test::addAsset(m_db, a));
  }

  // Declared before m_db, so it is destroyed after it and the database object is gone before the
  // directory that holds its file.
  test::TempDir m_dir;
  SqliteDB m_db;
};

// Sum of three lines: cost 14,400 + 36,000 + 22,500, accumulated 5,184 + 32,400 + 0, monthly 216 +
// 540 + 0. The projector, which arrives on 1 February, is not in it.
const Row kElectronicsTotal = {"合   计：", "",       "72,900.00", "37,584.00",
                               "35,316.00", "756.00", "0.00",      "216.00",
                               "540.00",    "0.00",   "0.00",      "0.00"};
const Row kProductionTotal = {"合   计：",  "",         "180,000.00", "48,600.00",
                              "131,400.00", "1,350.00", "0.00",       "0.00",
                              "0.00",       "1,350.00", "0.00",       "0.00"};
// A category without assets: no label and an empty cost, but 0.00 in the computed columns.
const Row kTransportTotal = {"",     "",     "",     "0.00", "0.00", "0.00",
                             "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"};
// Column by column the sum of the three rows above, for example 72,900 + 180,000 = 252,900.00,
// with the empty transport cost counting as zero.
const Row kGrandTotal = {"总合计：", "",       "252,900.00", "86,184.00", "166,716.00", "2,106.00",
                         "0.00",     "216.00", "540.00",     "1,350.00",  "0.00",       "0.00"};
const Row kEmpty = {};

TEST_F(ScheduleTest, WholeRecomputeInAllThreeGrids) {
  Schedule schedule(m_db);
  // Selecting 20 January still has to list the desktop that arrives on the 31st: the whole month
  // counts, not the day.
  ASSERT_TRUE(schedule.recompute({2015, 1, 20}, "生产设备"));

  // Started in January 2013, hence 24 months: 24 x 216 = 5,184.00 accumulated. Departments without
  // a share stay empty.
  const ExpectedRow laptop{{"笔记本电脑", "2台", "14,400.00", "5,184.00", "9,216.00", "216.00", "",
                            "216.00", "", "", "", ""}};
  // Its cap's month is its life's last: charged, and marked as ending.
  const ExpectedRow server{{"服务器", "1台", "36,000.00", "32,400.00", "3,600.00", "540.00", "", "",
                            "540.00", "", "", ""},
                           true};
  // In its start month nothing is charged, and every department cell reads 0.00 where the laptop's
  // are empty.
  const ExpectedRow desktop{{"台式电脑", "5台", "22,500.00", "0.00", "22,500.00", "0.00", "0.00",
                             "0.00", "0.00", "0.00", "0.00", "0.00"},
                            true};
  // Ten years of life: 162,000 / 120 = 1,350 a month, and 36 months since January 2012 make
  // 48,600.00.
  const ExpectedRow machine{{"数控机床", "1台", "180,000.00", "48,600.00", "131,400.00", "1,350.00",
                             "", "", "", "1,350.00", "", ""}};
  expectBody(schedule.grid(0),
             {laptop,
              server,
              desktop,
              {kElectronicsTotal},
              {kEmpty},
              {withLabel("生产设备合计：", kProductionTotal)},
              {withLabel("运输设备合计：", kTransportTotal)},
              {kGrandTotal}},
             "电子设备");
  expectBody(schedule.grid(1),
             {machine,
              {kProductionTotal},
              {kEmpty},
              {withLabel("电子设备合计：", kElectronicsTotal)},
              {withLabel("运输设备合计：", kTransportTotal)},
              {kGrandTotal}},
             "生产设备");
  expectBody(schedule.grid(2),
             {{kTransportTotal},
              {kEmpty},
              {withLabel("电子设备合计：", kElectronicsTotal)},
              {withLabel("生产设备合计：", kProductionTotal)},
              {kGrandTotal}},
             "运输设备");

  // Counts asset lines only, without headers and bottom rows.
  EXPECT_EQ(3, schedule.assetCount(0));
  EXPECT_EQ(1, schedule.assetCount(1));
  EXPECT_EQ(0, schedule.assetCount(2));
  EXPECT_TRUE(schedule.registerReadable());
  EXPECT_EQ("生产设备", schedule.caption());
  EXPECT_EQ(1, schedule.visibleGrid());

  // Hidden columns carry the stored texts the line was computed from.
  EXPECT_EQ("20130115", schedule.grid(0).text(2, 12));
  EXPECT_EQ("216.0", schedule.grid(0).text(2, 13));
}

// Looks at the styling alone. Own totals with assets are coloured up to the hidden column 12,
// while the grand total colours its label's background and the text of its figures.
TEST_F(ScheduleTest, ColoursOfTotalRows) {
  Schedule schedule(m_db);
  ASSERT_TRUE(schedule.recompute({2015, 1, 1}, "电子设备"));
  const Grid& electronics = schedule.grid(0);
  // Four rows follow the own total, which puts it at N-5.
  const int own = electronics.rowCount() - 5;
  for (int c = 0; c <= 12; ++c) EXPECT_EQ(kOwnTotalTextColour, electronics.textColour(own, c)) << c;
  // An unlabelled own total row (no assets) keeps the grid's text colour.
  EXPECT_EQ(Grid::kDesignTextColour, schedule.grid(2).textColour(2, 3));
  for (int g = 0; g < 3; ++g) {
    const Grid& grid = schedule.grid(g);
    const int last = grid.rowCount() - 1;
    EXPECT_EQ(kGrandTotalLabelBackground, grid.background(last, 0)) << g;
    EXPECT_EQ(Grid::kDesignBackground, grid.background(last, 1)) << g;
    for (int c = 2; c <= 11; ++c) EXPECT_EQ(kGrandTotalTextColour, grid.textColour(last, c)) << g;
    EXPECT_EQ(Alignment::Left, grid.alignment(last, 2)) << g;  // added rows keep defaults
    EXPECT_EQ(Alignment::Centre, grid.alignment(2, 5)) << g;   // filled rows are centred
  }
}

// Row kinds are kept beside the grids, so they have to match them row for row after every
// recompute, and rows outside a grid have to answer None.
TEST_F(ScheduleTest, EveryRowSaysWhatItIs) {
  Schedule schedule(m_db);
  for (int g = 0; g < 3; ++g) EXPECT_EQ(RowKind::None, schedule.rowKind(g, 0)) << g;
  // Gives grid 0 one line fewer than the next recompute; kinds left over from this month would
  // show up as wrong rows below.
  ASSERT_TRUE(schedule.recompute({2014, 6, 1}, "电子设备"));  // two lines in grid 0
  ASSERT_TRUE(schedule.recompute({2015, 1, 20}, "电子设备"));
  // Grid 0 has 2 header rows, 3 lines and 5 bottom rows, which makes row 10 the first one past its
  // end. Grid 2 has no lines and ends after row 6.
  struct Case {
    int grid;
    int row;
    RowKind kind;
    bool marked;
  } cases[] = {
      {0, -1, RowKind::None, false},      {0, 0, RowKind::Header, false},
      {0, 1, RowKind::Header, false},     {0, 2, RowKind::AssetLine, false},  // 笔记本电脑
      {0, 3, RowKind::AssetLine, true},   {0, 4, RowKind::AssetLine, true},  // 服务器, 台式电脑
      {0, 5, RowKind::OwnTotal, false},   {0, 6, RowKind::Separator, false},
      {0, 7, RowKind::OtherTotal, false}, {0, 8, RowKind::OtherTotal, false},
      {0, 9, RowKind::GrandTotal, false}, {0, 10, RowKind::None, false},
      {1, 2, RowKind::AssetLine, false},  {1, 3, RowKind::OwnTotal, false},
      {2, 1, RowKind::Header, false},     {2, 2, RowKind::OwnTotal, false},  // no assets
      {2, 3, RowKind::Separator, false},  {2, 4, RowKind::OtherTotal, false},
      {2, 5, RowKind::OtherTotal, false}, {2, 6, RowKind::GrandTotal, false},
      {2, 7, RowKind::None, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.kind, schedule.rowKind(c.grid, c.row)) << "grid " << c.grid << " row " << c.row;
    EXPECT_EQ(c.marked, schedule.isMarked(c.grid, c.row)) << "grid " << c.grid << " row " << c.row;
  }
  for (int g = 0; g < 3; ++g) {
    EXPECT_EQ(schedule.grid(g).rowCount(), schedule.rowKinds(g).rowCount()) << g;
  }
}

// Needs only setUpGrids, no recompute: the headers stand before any asset is read, with the
// department names already in them.
TEST_F(ScheduleTest, HeaderRows) {
  Schedule schedule(m_db);
  schedule.setUpGrids();
  const Grid& g = schedule.grid(1);
  const std::vector<std::string> row0 = {
      "固定资产名称",           "数量", "原  值", "已提折旧", "净  值", "月折旧额",
      "使     用     单     位"};
  for (int c = 0; c < 7; ++c) EXPECT_EQ(row0[c], g.text(0, c)) << c;
  // Starts at column 6: the six departments, then the two hidden columns 12 and 13, whose width is
  // 0.
  const std::vector<std::string> row1 = {"办公室", "财务部", "技术部",   "生产部",
                                         "销售部", "后勤部", "计提日期", "月折旧额2"};
  for (int c = 6; c < 14; ++c) EXPECT_EQ(row1[c - 6], g.text(1, c)) << c;
  EXPECT_EQ(schedule.departments(), std::vector<std::string>(row1.begin(), row1.begin() + 6));
  // The first six columns are merged over both header rows; the heading above the departments
  // spans columns 6 to 11 of the top row only.
  const std::vector<CellRange> merges = {{0, 0, 1, 0}, {0, 1, 1, 1}, {0, 2, 1, 2}, {0, 3, 1, 3},
                                         {0, 4, 1, 4}, {0, 5, 1, 5}, {0, 6, 0, 11}};
  EXPECT_EQ(merges, g.merges());
  const int widths[] = {160, 30, 80, 80, 80, 80, 78, 78, 78, 78, 78, 78, 0, 0};
  for (int c = 0; c < 14; ++c) EXPECT_EQ(widths[c], g.columnWidth(c)) << c;
  EXPECT_EQ(2, g.headerRows());
  EXPECT_EQ(font::kBold, g.fontStyle(1, 12));
  EXPECT_EQ(font::kPlain, g.fontStyle(1, 13));
  EXPECT_EQ(Alignment::Centre, g.alignment(1, 12));
  EXPECT_TRUE(g.wordWrap(0, 1));
  EXPECT_FALSE(g.wordWrap(0, 2));
}

// Recomputes on the same grids with fewer lines and then again for the same month on another day.
// Bottom rows left from an earlier run would make the row count exceed 2 headers + lines + 5.
TEST_F(ScheduleTest, AnotherMonthLeavesExactlyFiveBottomRows) {
  Schedule schedule(m_db);
  ASSERT_TRUE(schedule.recompute({2015, 1, 20}, "电子设备"));
  ASSERT_TRUE(schedule.recompute({2014, 6, 3}, "电子设备"));
  ASSERT_TRUE(schedule.recompute({2014, 6, 30}, "电子设备"));
  // June 2014: the desktop (received January 2015) is not listed yet.
  const int lines[] = {2, 1, 0};
  for (int g = 0; g < 3; ++g) {
    const Grid& grid = schedule.grid(g);
    EXPECT_EQ(lines[g], schedule.assetCount(g)) << g;
    ASSERT_EQ(2 + lines[g] + 5, grid.rowCount()) << g;
    const int n = grid.rowCount();
    EXPECT_EQ("", grid.text(n - 4, 0)) << g;
    EXPECT_EQ("总合计：", grid.text(n - 1, 0)) << g;
  }
  EXPECT_EQ("笔记本电脑", schedule.grid(0).text(2, 0));
  EXPECT_EQ("3,672.00", schedule.grid(0).text(2, 3));  // 17 months x 216.00
  EXPECT_EQ("服务器", schedule.grid(0).text(3, 0));
  EXPECT_EQ("合   计：", schedule.grid(0).text(4, 0));
}

// Only the category table is renamed here, the three older assets keep the former name in their
// own rows. They have to land in grid 0 together with the one stored under the new name.
TEST_F(ScheduleTest, RenamedCategoryKeepsItsAssets) {
  ASSERT_TRUE(m_db.execute("UPDATE 类别 SET 类别名称 = ? WHERE 类别名称 = ?",
                           {std::string("电子产品"), std::string("电子设备")}));
  ASSERT_NO_FATAL_FAILURE(
      test::addAsset(m_db, {"电子产品", "平板电脑", "1台", "20140110", "20140115", "6000", 5, 1}));
  // Its category is not in the category table, so the asset may not turn up in any grid; the
  // counts of 1 and 0 below show that it does not.
  ASSERT_NO_FATAL_FAILURE(
      test::addAsset(m_db, {"办公家具", "会议桌", "1张", "20140110", "20140115", "3000", 5, 1}));
  Schedule schedule(m_db);
  ASSERT_TRUE(schedule.recompute({2015, 1, 20}, "电子产品"));
  const Grid& g = schedule.grid(0);
  ASSERT_EQ(4, schedule.assetCount(0));
  const char* names[] = {"笔记本电脑", "服务器", "台式电脑", "平板电脑"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(names[i], g.text(2 + i, 0)) << i;
  EXPECT_EQ(1, schedule.assetCount(1));
  EXPECT_EQ(0, schedule.assetCount(2));
  // Row N-3 is the first of the other categories, so its label has to carry the new name.
  EXPECT_EQ("电子产品合计：", schedule.grid(1).text(schedule.grid(1).rowCount() - 3, 0));
  EXPECT_EQ(0, schedule.visibleGrid());
}

// A name that matches no category changes the caption but not the choice of grid. Straight after a
// recompute that means all three are visible and visibleGrid gives -1.
TEST_F(ScheduleTest, ShowSelectedCategory) {
  Schedule schedule(m_db);
  ASSERT_TRUE(schedule.recompute({2015, 1, 20}, kNoCategoryChosen));
  EXPECT_EQ(-1, schedule.visibleGrid());  // no match: all three stay visible
  for (int g = 0; g < 3; ++g) EXPECT_TRUE(schedule.grid(g).visible()) << g;
  // The order matters: the last two names match nothing, so they are expected to keep grid 1 from
  // the case before them.
  struct Case {
    const char* category;
    int visible;
  } cases[] = {{"运输设备", 2}, {"电子设备", 0}, {"生产设备", 1}, {"其他", 1}, {"", 1}};
  for (const Case& c : cases) {
    schedule.showSelectedCategory(c.category);
    EXPECT_EQ(c.category, schedule.caption());
    EXPECT_EQ(c.visible, schedule.visibleGrid()) << c.category;
  }
}

// Calls recompute from within the grid's own change notification, as a view reacting to a reset
// might do. The inner call has to return false and leave the running one undisturbed.
TEST_F(ScheduleTest, RecomputeIsNeverReentered) {
  Schedule schedule(m_db);
  int resets = 0;
  // Starts as true, so the test fails if the handler is never reached as well as when the nested
  // call goes through.
  bool nestedResult = true;
  bool sawRunning = false;
  schedule.grid(0).setChangeHandler([&](const GridChange& change) {
    if (change.kind != GridChange::Kind::Reset) return;
    ++resets;
    sawRunning = schedule.isRecomputing();
    nestedResult = schedule.recompute({2014, 6, 1}, "电子设备");
  });
  ASSERT_TRUE(schedule.recompute({2015, 1, 20}, "电子设备"));
  EXPECT_EQ(1, resets);  // the whole recompute reaches a view as one reset
  EXPECT_TRUE(sawRunning);
  EXPECT_FALSE(nestedResult);
  EXPECT_FALSE(schedule.isRecomputing());
  EXPECT_EQ(3, schedule.assetCount(0));  // January 2015, not June 2014
}

// A database that was never opened is no failure for recompute: it returns true with three grids
// of 2 headers and 5 bottom rows, and registerReadable tells the difference. Without category
// names the labels shrink to their suffix.
TEST(ScheduleWithoutDatabase, ShowsOnlyTotals) {
  SqliteDB closed;
  Schedule schedule(closed);
  ASSERT_TRUE(schedule.recompute({2015, 1, 1}, "电子设备"));
  EXPECT_FALSE(schedule.registerReadable());
  for (int g = 0; g < 3; ++g) {
    const Grid& grid = schedule.grid(g);
    ASSERT_EQ(7, grid.rowCount()) << g;
    EXPECT_EQ(show(kTransportTotal), show(rowOf(grid, 2))) << g;
    EXPECT_EQ("合计：", grid.text(4, 0)) << g;
    EXPECT_EQ("0.00", grid.text(6, 2)) << g;
  }
  // Still six entries, one for each department column, all empty.
  EXPECT_EQ(std::vector<std::string>(6), schedule.departments());
}

// A register written by another tool, with no declared column types, may hold
// a date as a number; SQLite orders every number before every text.
TEST(ScheduleOfAnUntypedRegister, DatesStoredAsNumbersAreBoundedAsTexts) {
  test::TempDir dir;
  SqliteDB db;
  ASSERT_NO_FATAL_FAILURE(test::createRegister(dir.file("test.sdb"), db));
  std::string columns;
  // Lists the names without a type. SQLite then applies no conversion to the columns, so an
  // integer or a real stays stored as one.
  for (const char* column : schema::kAssetColumns) {
    columns += (columns.empty() ? "" : ", ") + std::string(column);
  }
  ASSERT_TRUE(db.execute("DROP TABLE 记录表"));
  ASSERT_TRUE(db.execute("CREATE TABLE 记录表 (" + columns + ")"));

  struct Case {
    const char* name;
    Value arrival;  // 入厂日期 as stored
    // Each cost doubles the one before, so every selection of assets has a sum of its own and a
    // wrong total tells which ones were let in.
    const char* cost;
    // The limit is the end of the month: 20261231 is in and 20270101 is out, whether stored as
    // text, integer or real.
    bool listed;  // in the schedule of December 2026
  } cases[] = {
      {"text 20261231", std::string("20261231"), "1000", true},
      {"integer 20200101", std::int64_t{20200101}, "2000", true},
      {"integer 20261231", std::int64_t{20261231}, "4000", true},
      {"real 20200101", 20200101.0, "8000", true},
      {"integer 20300101", std::int64_t{20300101}, "16000", false},
      {"real 20270101", 20270101.0, "32000", false},
      {"text 20270101", std::string("20270101"), "64000", false},
  };
  std::vector<std::string> listed;
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(
        test::addAsset(db, {"电子设备", c.name, "1台", "", "20260101", c.cost, 5, 1}));
    // Writes the date in a second step, because this way the bound value keeps its type, as text,
    // integer or real.
    ASSERT_TRUE(db.execute("UPDATE 记录表 SET 入厂日期 = ? WHERE 固定资产名称 = ?",
                           {c.arrival, std::string(c.name)}))
        << c.name;
    if (c.listed) listed.emplace_back(c.name);
  }

  Schedule schedule(db);
  ASSERT_TRUE(schedule.recompute({2026, 12, 15}, "电子设备"));
  const Grid& g = schedule.grid(0);
  std::vector<std::string> shown;
  for (int i = 0; i < schedule.assetCount(0); ++i) shown.push_back(g.text(2 + i, 0));
  // Compares the order as well: lines are expected in the order the assets were added, whatever
  // type their dates have.
  EXPECT_EQ(listed, shown);
  // Own total and grand total hold the listed costs alone: 1000 + 2000 + 4000 + 8000.
  const int totalRow = 2 + schedule.assetCount(0);
  EXPECT_EQ("15,000.00", g.text(totalRow, 2));
  EXPECT_EQ("总合计：", g.text(g.rowCount() - 1, 0));
  EXPECT_EQ("15,000.00", g.text(g.rowCount() - 1, 2));
}

}  // namespace
}  // namespace fa
