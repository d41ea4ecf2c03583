/*
 * Exports grids of a small register in a temporary directory and reads the written workbooks back,
 * cell by cell. SetUp fills the register, recomputes the schedule and puts a copy of the template
 * beside the database; inputs() then borrows a grid and its row kinds from that schedule, and
 * exportAndRead() exports them and returns a reader on the result. A test that adds assets has to
 * recompute before it asks for inputs. Tests that expect a failure or a stop call exportWorkbook
 * themselves, because exportAndRead expects success.
 */
#include "reports/WorkbookExport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "schedule/Schedule.h"
#include "store/Schema.h"
#include "testing/TestDatabase.h"
#include "testing/TestRegister.h"
#include "testing/WorkbookReader.h"

namespace fa {
namespace {

const std::string kTemplate = FA_TEMPLATE_PATH;
// The 8 byte PNG signature and 6 bytes of filler, 14 in all: enough to pass as a picture, but with
// no header to read a size from. The export therefore gives it the whole logo box.
const std::string kPngText("\x89PNG\r\n\x1a\n-logo-", 14);
const Bytes kPng(kPngText.begin(), kPngText.end());
const Date kMarch2015{2015, 3, 10};

// A directory is iterated in no particular order, so the names are sorted; the expected lists in
// the tests must be in byte order too, digits before letters.
std::vector<std::string> filesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A register of March 2015: two electronic assets, one of them past its
// five years and so marked; no production equipment; one lorry.
class WorkbookExportTest : public testing::Test {
 protected:
  // A fatal failure inside a helper only leaves that helper; ASSERT_NO_FATAL_FAILURE makes SetUp
  // stop as well, so that no test runs on a half filled register.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::createRegister(m_dir.file("test.sdb"), m_db));
    ASSERT_NO_FATAL_FAILURE(
        test::addAsset(m_db, {"电子设备", "服务器", "1台", "20100105", "20100115", "36000", 5, 3}));
    ASSERT_NO_FATAL_FAILURE(test::addAsset(
        m_db, {"电子设备", "打印机", "2台", "20140105", "20140115", "4800.5", 5, 1}));
    ASSERT_NO_FATAL_FAILURE(
        test::addAsset(m_db, {"运输设备", "货车", "1辆", "20130110", "20130115", "150000", 5, 5}));
    // Comes after the assets are added, so that the grids and row kinds the tests read include
    // them.
    m_schedule.recompute(kMarch2015, "电子设备");
    // The copy takes the template name that exportFilesIn gives, so the tests work on it and leave
    // the original alone.
    std::filesystem::copy_file(kTemplate, m_dir.file("moban.xlsx"));
  }

  // The grid, its row kinds and gridIndex must belong together, so all three come from the one
  // argument. The two pointers lead into m_schedule: later changes to a grid show in inputs
  // already made. The clock stays empty, which means the system's time.
  ReportInputs inputs(int grid) const {
    ReportInputs in;
    in.grid = &m_schedule.grid(grid);
    in.rows = &m_schedule.rowKinds(grid);
    in.gridIndex = grid;
    in.heading = "某某电子有限公司";
    in.category = m_schedule.categoryName(grid);
    in.month = kMarch2015;
    in.logo = kPng;
    in.departments = m_schedule.departments();
    return in;
  }

  // Uses EXPECT and not ASSERT because a fatal assertion cannot stand in a function that returns a
  // value; after a failed export the caller still gets a reader. Each call for the same month
  // writes over the previous result and tz.gif.
  test::WorkbookReader exportAndRead(const ReportInputs& in) {
    const ExportFiles files = exportFilesIn(m_dir.path().string(), in.month);
    const Status result = exportWorkbook(in, files);
    EXPECT_TRUE(result.ok()) << result.error;
    test::WorkbookReader reader;
    const Status read = reader.read(files.resultPath);
    EXPECT_TRUE(read.ok()) << read.error;
    return reader;
  }

  // The order of declaration matters: m_schedule is built from m_db, and members are destroyed in
  // reverse, so the schedule goes before the database and the database before the directory that
  // holds its file.
  test::TempDir m_dir;
  SqliteDB m_db;
  Schedule m_schedule{m_db};
};

TEST_F(WorkbookExportTest, SheetCarriesTheGridAsTheReportLaysItOut) {
  // The three grids cover several lines, no line at all, and the one grid that also exports the
  // other totals.
  struct Case {
    int grid;
    int expectedAssets;
    bool otherTotals;
  } cases[] = {{0, 2, false}, {1, 0, false}, {2, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("grid " + std::to_string(c.grid));
    const Grid& grid = m_schedule.grid(c.grid);
    const int n = m_schedule.assetCount(c.grid);
    ASSERT_EQ(c.expectedAssets, n);
    const test::WorkbookReader sheet = exportAndRead(inputs(c.grid));

    EXPECT_EQ("        某某电子有限公司", sheet.text("A1"));
    EXPECT_EQ("center", sheet.cell("A1").horizontal);
    EXPECT_EQ("center", sheet.cell("A1").vertical);
    EXPECT_EQ(schema::kDefaultCategories[c.grid].name, sheet.text("A3"));
    EXPECT_EQ("2015年3月份固定资产折旧明细表", sheet.text("E3"));
    for (int k = 0; k < 6; ++k)
      EXPECT_EQ(schema::kDefaultDepartments[k], sheet.text(cellName(5, 7 + k)));

    // Asset i stands in grid row i + 1 and sheet row i + 5, so the first one goes from grid row 2
    // to sheet row 6.
    for (int i = 1; i <= n; ++i) {
      const bool marked = grid.background(i + 1, 1) == kMarkedBackground;
      for (int column = 0; column < 12; ++column) {
        const std::string name = cellName(i + 5, column + 1);
        const test::CellLook cell = sheet.cell(name);
        EXPECT_EQ(grid.text(i + 1, column), cell.text) << name;
        EXPECT_EQ(marked, cell.bold) << name;
        // The export's colours have blue in the high byte and red in the low one, while the reader
        // gives red first: 0x8050FF is read back as FF5080.
        EXPECT_EQ(marked ? "FF5080" : "000000", cell.fontColour) << name;
        EXPECT_TRUE(cell.bordered) << name;
      }
    }
    // One row stays empty between the last asset line and the own total.
    for (int column = 1; column <= 12; ++column) EXPECT_EQ("", sheet.text(cellName(n + 6, column)));

    // With n = 1 in grid 2 the pairs are 3 to 8, 5 to 10, 6 to 11 and 7 to 12. Grid row n + 3 and
    // sheet row n + 8 belong to no total.
    std::vector<std::pair<int, int>> totals = {{n + 2, n + 7}};  // grid row, sheet row
    if (c.otherTotals)
      totals.insert(totals.end(), {{n + 4, n + 9}, {n + 5, n + 10}, {n + 6, n + 11}});
    for (const auto& [gridRow, sheetRow] : totals) {
      const std::string colour = sheetRow == n + 11 ? "FF00FF" : "0000FF";
      EXPECT_EQ(grid.text(gridRow, 0), sheet.text(cellName(sheetRow, 1))) << sheetRow;
      EXPECT_TRUE(sheet.cell(cellName(sheetRow, 1)).bold) << sheetRow;
      EXPECT_EQ("", sheet.text(cellName(sheetRow, 2))) << sheetRow;
      for (int column = 0; column < 12; ++column) {
        const std::string name = cellName(sheetRow, column + 1);
        // Column B of a total row is not written, so its text is left out of the comparison with
        // the grid; its colour is still checked, because the colour is set from A to L.
        if (column >= 2) {
          EXPECT_EQ(grid.text(gridRow, column), sheet.text(name)) << name;
        }
        EXPECT_EQ(colour, sheet.cell(name).fontColour) << name;
      }
    }
    // A category without assets has an unlabelled own total row.
    EXPECT_EQ(n > 0 ? "合   计：" : "", sheet.text(cellName(n + 7, 1)));
    EXPECT_EQ(c.otherTotals ? n + 11 : n + 7, sheet.lastTextRow());
    // The blue reaches row n + 10 in every grid, even where the sheet's text ends at row n + 7.
    EXPECT_EQ("0000FF", sheet.cell(cellName(n + 10, 12)).fontColour);

    ASSERT_EQ(1u, sheet.pictures().size());
    const test::Picture& logo = sheet.pictures()[0];
    EXPECT_EQ(kPngText, logo.bytes);
    EXPECT_DOUBLE_EQ(193, logo.left);
    EXPECT_DOUBLE_EQ(1.5, logo.top);
    EXPECT_DOUBLE_EQ(36, logo.width);
    EXPECT_DOUBLE_EQ(35, logo.height);
    EXPECT_EQ(kPngText, test::readFile(m_dir.file("tz.gif")));
  }
  // The fixture does hold a marked line and an unmarked one.
  EXPECT_EQ(kMarkedBackground, m_schedule.grid(0).background(2, 1));
  // Without both kinds of line in grid 0, the checks of bold and colour above could pass without
  // having tested one of the two cases.
  EXPECT_NE(kMarkedBackground, m_schedule.grid(0).background(3, 1));
  // Grid 0 has a total row for another category too, in grid row 7. That its sheet ends at the own
  // total therefore shows that the export leaves such rows out, not that there were none.
  EXPECT_EQ("运输设备合计：", m_schedule.grid(0).text(m_schedule.assetCount(0) + 5, 0));
}

// The colour of a line on screen is the view's business: the export bolds the
// lines the schedule marked, whatever they are painted in.
TEST_F(WorkbookExportTest, MarkedLinesAreBoldWhateverTheirScreenColour) {
  // Paints the two lines the wrong way round, the unmarked one in the marked background. The row
  // kinds stay as recompute left them, so an export that went by colour would swap the two
  // results.
  Grid& grid = m_schedule.grid(0);
  ASSERT_EQ("服务器", grid.text(2, 0));  // marked
  ASSERT_EQ("打印机", grid.text(3, 0));  // not marked
  grid.setBackground({2, 0, 2, 12}, 0x00FF00);
  grid.setBackground({3, 0, 3, 12}, kMarkedBackground);
  const test::WorkbookReader sheet = exportAndRead(inputs(0));
  struct Case {
    int sheetRow;
    bool marked;
  } cases[] = {{6, true}, {7, false}};
  for (const Case& c : cases) {
    for (int column = 1; column <= 12; ++column) {
      const std::string name = cellName(c.sheetRow, column);
      const test::CellLook cell = sheet.cell(name);
      EXPECT_EQ(c.marked, cell.bold) << name;
      EXPECT_EQ(c.marked ? "FF5080" : "000000", cell.fontColour) << name;
    }
  }
}

TEST_F(WorkbookExportTest, MonthsAppearWithoutLeadingZero) {
  struct Case {
    Date month;
    const char* fileName;
  } cases[] = {{{2015, 1, 1}, "2015年1月份固定资产折旧明细表.xlsx"},
               {{2009, 9, 30}, "2009年9月份固定资产折旧明细表.xlsx"},
               {{2010, 10, 31}, "2010年10月份固定资产折旧明细表.xlsx"},
               {{2010, 12, 1}, "2010年12月份固定资产折旧明细表.xlsx"}};
  // Only in.month changes here; the schedule stays at March 2015, so the file name and the text in
  // E3 must both come from the inputs.
  for (const Case& c : cases) {
    ReportInputs in = inputs(1);
    in.month = c.month;
    const ExportFiles files = exportFilesIn(m_dir.path().string(), c.month);
    EXPECT_EQ(m_dir.file(c.fileName), files.resultPath);
    const test::WorkbookReader sheet = exportAndRead(in);
    // Drops the 5 characters of ".xlsx", leaving the title that the sheet shows.
    const std::string stem = std::string(c.fileName).substr(0, std::string(c.fileName).size() - 5);
    EXPECT_EQ(stem, sheet.text("E3")) << c.fileName;
  }
}

// The second export differs in heading, grid and row kinds but not in month, so it goes to the
// same path. A6 must then show the lorry, and the directory listing shows that no temporary file
// is left over.
TEST_F(WorkbookExportTest, ASecondExportOfTheMonthReplacesTheFirst) {
  ReportInputs in = inputs(0);
  exportAndRead(in);
  in.heading = "新标题";
  in.grid = &m_schedule.grid(2);
  in.rows = &m_schedule.rowKinds(2);
  in.gridIndex = 2;
  const test::WorkbookReader sheet = exportAndRead(in);
  EXPECT_EQ("        新标题", sheet.text("A1"));
  EXPECT_EQ("货车", sheet.text("A6"));
  const std::vector<std::string> expected = {"2015年3月份固定资产折旧明细表.xlsx", "moban.xlsx",
                                             "test.sdb", "tz.gif"};
  EXPECT_EQ(expected, filesIn(m_dir.path()));
}

// Neither case is an error: the export succeeds without a drawing in the sheet, and tz.gif still
// receives the bytes as given, an empty file for an empty logo.
TEST_F(WorkbookExportTest, WithoutAUsableLogoTheSheetHasNoPicture) {
  const std::string cases[] = {"", "not a picture"};
  for (const std::string& logo : cases) {
    ReportInputs in = inputs(0);
    in.logo.assign(logo.begin(), logo.end());
    const ExportFiles files = exportFilesIn(m_dir.path().string(), in.month);
    const Status result = exportWorkbook(in, files);
    ASSERT_TRUE(result.ok()) << result.error;
    test::WorkbookReader sheet;
    ASSERT_TRUE(sheet.read(files.resultPath).ok());
    EXPECT_TRUE(sheet.pictures().empty()) << logo;
    EXPECT_EQ(std::string::npos, sheet.sheetXml().find("<drawing")) << logo;
    EXPECT_EQ("服务器", sheet.text("A6")) << logo;
    EXPECT_EQ(logo, test::readFile(m_dir.file("tz.gif"))) << logo;
  }
}

TEST_F(WorkbookExportTest, FailuresNameTheFileAndLeaveNoHalfResult) {
  const ReportInputs in = inputs(0);
  const ExportFiles good = exportFilesIn(m_dir.path().string(), in.month);
  // A successful export comes first, so that there is an earlier result for the failures to leave
  // unchanged.
  ASSERT_TRUE(exportWorkbook(in, good).ok());
  const std::string earlier = test::readFile(good.resultPath);
  const std::string templateBytes = test::readFile(good.templatePath);
  const std::string notAZip = m_dir.file("broken.xlsx");
  test::writeFile(notAZip, "not a workbook");

  // The cases are a missing template, one that is no workbook, a logo and a result in a folder
  // that does not exist, and a result aimed at the template itself. The last must be reported as a
  // result not written, since the template had already been read.
  struct Case {
    ExportFiles files;
    std::string path;
    const char* message;  // how the window's message begins
    const char* line;     // how the tool's line begins
  } cases[] = {
      {{m_dir.file("nothing.xlsx"), good.resultPath, good.logoPath},
       m_dir.file("nothing.xlsx"),
       "找不到报表模板文件：",
       "模板 "},
      {{notAZip, good.resultPath, good.logoPath},
       notAZip,
       "报表模板文件无法读取：",
       "无法使用模板："},
      {{good.templatePath, good.resultPath, m_dir.file("no-folder/tz.gif")},
       m_dir.file("no-folder/tz.gif"),
       "无法写入标志文件：",
       "无法写入标志文件："},
      {{good.templatePath, m_dir.file("no-folder/report.xlsx"), good.logoPath},
       m_dir.file("no-folder/report.xlsx"),
       "无法保存导出的报表：",
       "无法写入报表："},
      {{good.templatePath, good.templatePath, good.logoPath},
       good.templatePath,
       "无法保存导出的报表：",
       "无法写入报表："},
  };
  for (const Case& c : cases) {
    const Status result = exportWorkbook(in, c.files);
    ASSERT_FALSE(result.ok()) << c.path;
    EXPECT_EQ(c.path, result.file);
    const std::string message = exportFailureMessage(result, c.files);
    EXPECT_EQ(0u, message.find(c.message)) << message;
    // Only the window's message is checked for the path; the tool's line names it just for a
    // missing template and otherwise gives the technical reason.
    EXPECT_NE(std::string::npos, message.find(c.path)) << message;
    const std::string line = exportFailureLine(result, c.files);
    EXPECT_EQ(0u, line.find(c.line)) << line;
  }
  // Checked after all five failures together. The template is compared as well because the last
  // case tried to write over it, and the listing would show a leftover temporary file or a new
  // no-folder.
  EXPECT_EQ(earlier, test::readFile(good.resultPath));
  EXPECT_EQ(templateBytes, test::readFile(good.templatePath));
  const std::vector<std::string> expected = {"2015年3月份固定资产折旧明细表.xlsx", "broken.xlsx",
                                             "moban.xlsx", "test.sdb", "tz.gif"};
  EXPECT_EQ(expected, filesIn(m_dir.path()));
}

// The window exports off its own thread and may stop the export: whether it
// stops while the lines are filled or while they are compressed, no file is
// written; a whole export counts all its work.
TEST_F(WorkbookExportTest, AStoppedExportWritesNoFile) {
  const ReportInputs in = inputs(0);
  // The export gets a folder of its own, with the template kept outside it, so that a stopped run
  // must leave the folder entirely empty.
  const std::filesystem::path folder = m_dir.path() / "out";
  std::filesystem::create_directory(folder);
  ExportFiles files = exportFilesIn(folder.string(), in.month);
  files.templatePath = m_dir.file("moban.xlsx");
  // Two lines make a total of 6 steps, 2 for filling and 4 for compressing. The first line alone
  // reaches about 16 percent, which stops the filling; both lines reach 33, so 34 is first met
  // while compressing.
  const struct {
    const char* when;
    int stopAtPercent;
  } cases[] = {{"filling", 1}, {"compressing", 34}};
  for (const auto& c : cases) {
    int highest = 0;
    // The callback captures progress by reference, so it can ask for a stop of the very run that
    // reports to it.
    WorkProgress progress([&](int percent) {
      highest = percent;
      if (percent >= c.stopAtPercent) progress.requestStop();
    });
    const Status result = exportWorkbook(in, files, &progress);
    EXPECT_FALSE(result.ok()) << c.when;
    EXPECT_EQ(files.resultPath, result.file) << c.when;
    EXPECT_LT(highest, 100) << c.when;
    EXPECT_TRUE(filesIn(folder).empty()) << c.when;
  }
  WorkProgress whole;
  ASSERT_TRUE(exportWorkbook(in, files, &whole).ok());
  EXPECT_EQ(whole.total(), whole.done());
  EXPECT_EQ(3 * 2, whole.total()) << "two lines filled, then compressed";
}

// Figures reach the sheet as numbers in the number format of amounts, so
// that a spreadsheet adds them up; names and quantities ("1台") stay texts.
TEST_F(WorkbookExportTest, FiguresAreNumbersAndNamesStayTexts) {
  // Grid 1 has no asset lines in this fixture, so it is passed over.
  for (int g : {0, 2}) {
    SCOPED_TRACE("grid " + std::to_string(g));
    const Grid& grid = m_schedule.grid(g);
    const int n = m_schedule.assetCount(g);
    const test::WorkbookReader sheet = exportAndRead(inputs(g));
    std::vector<int> rows;
    for (int i = 1; i <= n; ++i) rows.push_back(i + 5);
    rows.push_back(n + 7);
    if (g == 2) rows.insert(rows.end(), {n + 9, n + 10, n + 11});
    for (const int row : rows) {
      EXPECT_EQ("s", sheet.cell(cellName(row, 1)).type) << row;
      // Quantities stand in column B of asset lines only; the export writes nothing there in a
      // total row.
      if (row <= n + 5) {
        EXPECT_EQ("s", sheet.cell(cellName(row, 2)).type) << row;
      }
      for (int column = 3; column <= 12; ++column) {
        const std::string name = cellName(row, column);
        const test::CellLook cell = sheet.cell(name);
        if (cell.text.empty()) continue;  // a department the line is not charged to
        EXPECT_EQ("n", cell.type) << name << " " << cell.text;
        EXPECT_EQ("#,##0.00", cell.numberFormat) << name;
        // The stored value must be the shown text without its thousands separators, compared as
        // text: 1,234.50 has to be stored as 1234.50, trailing zero included.
        std::string digits = cell.text;
        std::erase(digits, ',');
        EXPECT_EQ(digits, cell.value) << name;
      }
    }
    EXPECT_EQ(grid.text(2, 1), sheet.text("B6"));
    EXPECT_EQ(grid.text(2, 2), sheet.text("C6"));
  }
}

// A name longer than its column wraps, and its row is high enough to show
// every line.
TEST_F(WorkbookExportTest, LongNamesWrapWithinTheirColumn) {
  // Counts as 48 half-width units, two for each character. A column that takes 24 to 47 units a
  // line needs two lines, which gives a row of 2 * 13 + 2 = 28 points.
  const std::string longName = "数控立式加工中心含第四轴转台全套刀具库及冷却系统";  // 24 characters
  ASSERT_NO_FATAL_FAILURE(
      test::addAsset(m_db, {"生产设备", longName, "1台", "20130110", "20130115", "880000", 10, 4}));
  ASSERT_NO_FATAL_FAILURE(
      test::addAsset(m_db, {"生产设备", "车床", "1台", "20130110", "20130115", "50000", 10, 4}));
  // SetUp computed the schedule before these two assets existed, so it has to be computed again.
  m_schedule.recompute(kMarch2015, "生产设备");
  ASSERT_EQ(longName, m_schedule.grid(1).text(2, 0));
  const test::WorkbookReader sheet = exportAndRead(inputs(1));
  EXPECT_EQ(longName, sheet.text("A6"));
  EXPECT_TRUE(sheet.cell("A6").wrapped);
  // Wrapping is set on column A for the whole block of lines, so the short name has it too; only
  // the row height depends on the length of the name.
  EXPECT_TRUE(sheet.cell("A7").wrapped);
  EXPECT_GE(sheet.rowHeight(6), 2 * 13.0);  // at least two lines of 10 point text
  // The export sets no height for a name that fits, and the reader gives 0 for such a row.
  EXPECT_EQ(0, sheet.rowHeight(7));         // "车床" fits on the template's line
  EXPECT_FALSE(sheet.cell("C6").wrapped);   // figures keep one line
}

// The logo keeps its shape: as large as fits the box of 36 x 35 points,
// centred in it.
TEST_F(WorkbookExportTest, TheLogoKeepsItsShapeInsideItsBox) {
  auto png = [](int width, int height) {
    // The length is given because the literal contains zero bytes, at which a plain C string would
    // end: 8 bytes of signature, 4 of chunk length and 4 of chunk name. Width and height follow, 4
    // bytes each, high byte first.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const int v : {width, height}) {
      for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
    }
    return bytes + std::string("\x08\x06\0\0\0", 5);
  };
  auto gif = [](int width, int height) {
    std::string bytes = "GIF89a";
    for (const int v : {width, height}) {
      // GIF stores its sizes in two bytes with the low byte first, the reverse of the other two
      // formats.
      bytes += static_cast<char>(v & 0xFF);
      bytes += static_cast<char>(v >> 8);
    }
    return bytes + std::string("\0\0\0;", 4);
  };
  auto jpeg = [](int width, int height) {
    // The literal is split before "ab" because \x04ab would be read as a single hex escape. A
    // small segment stands before the frame header, so the size is found only by stepping over it.
    std::string bytes(
        "\xFF\xD8\xFF\xE0\0\x04"
        "ab\xFF\xC0\0\x11\x08",
        13);
    // JPEG puts the height before the width.
    for (const int v : {height, width}) {
      bytes += static_cast<char>(v >> 8);
      bytes += static_cast<char>(v & 0xFF);
    }
    return bytes + std::string(10, '\0');
  };
  // A 60 x 43 picture is limited by the width: the scale is 36 / 60 = 0.6, the height 25.8, and
  // half of the 9.2 points left over moves the top from 1.5 to 6.1. The 43 x 60 one is limited by
  // the height and moves right instead; the square becomes 35 x 35 and moves right by half a
  // point.
  struct Case {
    std::string picture;
    double left, top, width, height;
  } cases[] = {
      {png(60, 43), 193, 1.5 + (35 - 25.8) / 2, 36, 25.8},
      {gif(43, 60), 193 + (36 - 43 * 35 / 60.0) / 2, 1.5, 43 * 35 / 60.0, 35},
      {jpeg(100, 100), 193.5, 1.5, 35, 35},
      {png(36, 35), 193, 1.5, 36, 35},
      {kPngText, 193, 1.5, 36, 35},  // no size in its header: the box as it is
  };
  for (const Case& c : cases) {
    ReportInputs in = inputs(0);
    in.logo.assign(c.picture.begin(), c.picture.end());
    const test::WorkbookReader sheet = exportAndRead(in);
    ASSERT_EQ(1u, sheet.pictures().size());
    const test::Picture& logo = sheet.pictures()[0];
    // The drawing holds whole units, so a size such as 43 * 35 / 60 points cannot be met exactly;
    // one unit of tolerance covers the rounding.
    const double emu = 1 / 12700.0;  // the drawing's unit, in points
    EXPECT_NEAR(c.left, logo.left, emu) << c.width << " x " << c.height;
    EXPECT_NEAR(c.top, logo.top, emu) << c.width << " x " << c.height;
    EXPECT_NEAR(c.width, logo.width, emu) << c.width << " x " << c.height;
    EXPECT_NEAR(c.height, logo.height, emu) << c.width << " x " << c.height;
  }
}

TEST_F(WorkbookExportTest, PropertiesSayWhoMadeTheWorkbookAndWhen) {
  // The second time is the last second of a year, where rounding up or a shift to a later time
  // zone would change every part of the date.
  struct Case {
    std::chrono::sys_seconds made;
    const char* w3cdtf;
  } cases[] = {
      {std::chrono::sys_days{std::chrono::year{2026} / 5 / 4} + std::chrono::hours{8} +
           std::chrono::minutes{30} + std::chrono::seconds{15},
       "2026-05-04T08:30:15Z"},
      {std::chrono::sys_days{std::chrono::year{2031} / 12 / 31} + std::chrono::hours{23} +
           std::chrono::minutes{59} + std::chrono::seconds{59},
       "2031-12-31T23:59:59Z"},
  };
  for (const Case& c : cases) {
    ReportInputs in = inputs(0);
    in.now = [&] { return std::chrono::system_clock::time_point(c.made); };
    const test::WorkbookReader sheet = exportAndRead(in);
    EXPECT_EQ(c.w3cdtf, sheet.coreProperty("dcterms:created"));
    EXPECT_EQ(c.w3cdtf, sheet.coreProperty("dcterms:modified"));
    EXPECT_EQ("固定资产折旧明细表", sheet.coreProperty("dc:creator"));
    EXPECT_EQ("固定资产折旧明细表", sheet.coreProperty("cp:lastModifiedBy"));
  }
  // Without a clock of its own the export takes the system's.
  const auto before = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  const test::WorkbookReader sheet = exportAndRead(inputs(0));
  const auto after = std::chrono::system_clock::now();
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  ASSERT_EQ(6, std::sscanf(sheet.coreProperty("dcterms:created").c_str(), "%d-%d-%dT%d:%d:%dZ",
                           &year, &month, &day, &hour, &minute, &second))
      << sheet.coreProperty("dcterms:created");
  // The fields read back are UTC, so they are put together as system clock days and compared with
  // no local time zone involved.
  const std::chrono::sys_seconds made =
      std::chrono::sys_days{std::chrono::year{year} / month / day} + std::chrono::hours{hour} +
      std::chrono::minutes{minute} + std::chrono::seconds{second};
  EXPECT_LE(before, made);
  EXPECT_GE(after, made);
}

}  // namespace
}  // namespace fa
