// fixed-assets-cli summary and year against the schedule the same tool prints.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "testing/TestCli.h"
#include "testing/WorkbookReader.h"

namespace fa {
namespace {

using test::tsvRows;

class SummaryCommandTest : public test::CliTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::CliTest::SetUp());
    const test::StoredAsset assets[] = {
        {"电子设备", "服务器", "1台", "20100105", "20100115", "36000", 5, 3},
        {"电子设备", "笔记本电脑", "2台", "20130110", "20130115", "14400", 5, 2},
        {"生产设备", "数控机床", "1台", "20120110", "20120115", "1800000", 10, 4},
        {"运输设备", "货车", "1辆", "20130110", "20130115", "150000", 5, 5},
        {"运输设备", "新车", "1辆", "20150201", "20150615", "90000", 5, 1},
    };
    for (const auto& a : assets) ASSERT_NO_FATAL_FAILURE(test::addAsset(m_register, a));
  }

  // The schedule's rows of grid g (1 to 3) with this label in column 0.
  std::vector<std::string> scheduleRow(const std::string& month, int g, const std::string& label) {
    const test::CliRun schedule =
        run("schedule --db " + test::shellQuoted(m_db) + " --month " + month);
    EXPECT_EQ(0, schedule.status) << schedule.err;
    for (const auto& row : tsvRows(schedule.out)) {
      if (row.size() > 3 && row[0] == std::to_string(g) && row[3] == label) {
        return {row.begin() + 3, row.end()};
      }
    }
    ADD_FAILURE() << "no row " << label << " in grid " << g;
    return std::vector<std::string>(12);
  }
};

TEST_F(SummaryCommandTest, AllocationCellsAreTheSchedulesTotals) {
  const test::CliRun summary = run("summary --db " + test::shellQuoted(m_db) + " --month 2015-03");
  ASSERT_EQ(0, summary.status) << summary.err;
  EXPECT_EQ("", summary.err);
  const auto rows = tsvRows(summary.out);
  ASSERT_EQ(9u, rows.size()) << summary.out;
  EXPECT_EQ((std::vector<std::string>{"部门", "电子设备", "生产设备", "运输设备", "合计"}),
            rows[0]);
  std::vector<std::vector<std::string>> totals;
  for (int g = 1; g <= 3; ++g) totals.push_back(scheduleRow("2015-03", g, "合   计："));
  totals.push_back(scheduleRow("2015-03", 1, "总合计："));
  for (int column = 0; column < 4; ++column) {
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(totals[column][6 + k], rows[1 + k].at(1 + column)) << rows[1 + k][0];
    }
    EXPECT_EQ("0.00", rows[7].at(1 + column));  // 未分配: every asset has its department
    EXPECT_EQ(totals[column][5], rows[8].at(1 + column));  // 合计: 月折旧额
  }
  EXPECT_EQ("未分配", rows[7][0]);
  EXPECT_EQ("合计", rows[8][0]);

  // CSV: the same cells, quoted where a grouped amount holds a comma.
  const test::CliRun csv =
      run("summary --db " + test::shellQuoted(m_db) + " --month 2015-03 --format csv");
  ASSERT_EQ(0, csv.status) << csv.err;
  // The grand total ends the last line.
  const std::string last = ",\"" + totals[3][5] + "\"\r\n";
  ASSERT_GT(csv.out.size(), last.size());
  EXPECT_EQ(last, csv.out.substr(csv.out.size() - last.size())) << csv.out;
}

TEST_F(SummaryCommandTest, YearRowsAreEachMonthsGrandTotals) {
  const test::CliRun year = run("year --db " + test::shellQuoted(m_db) + " --year 2015");
  ASSERT_EQ(0, year.status) << year.err;
  const auto rows = tsvRows(year.out);
  ASSERT_EQ(14u, rows.size()) << year.out;
  EXPECT_EQ((std::vector<std::string>{"月份", "电子设备", "生产设备", "运输设备", "合计",
                                      "已提折旧", "净值"}),
            rows[0]);
  EXPECT_EQ("全年合计", rows[13][0]);
  for (const int m : {1, 5, 6, 12}) {
    char month[8];
    std::snprintf(month, sizeof month, "2015-%02d", m);
    const auto grand = scheduleRow(month, 1, "总合计：");
    const auto& row = rows[m];
    EXPECT_EQ(std::to_string(m) + "月", row[0]);
    for (int g = 1; g <= 3; ++g) {
      EXPECT_EQ(scheduleRow(month, g, "合   计：")[5], row[g]) << month << " grid " << g;
    }
    EXPECT_EQ(grand[5], row[4]) << month;
    EXPECT_EQ(grand[3], row[5]) << month;
    EXPECT_EQ(grand[4], row[6]) << month;
  }
}

TEST_F(SummaryCommandTest, WorkbookAndPdfAreWrittenBesideTheSameTable) {
  const std::string db = test::shellQuoted(m_db);
  const std::string plain = run("year --db " + db + " --year 2015").out;
  const std::string xlsx = (m_out / "y.xlsx").string(), pdf = (m_out / "y.pdf").string();
  const test::CliRun files = run("year --db " + db + " --year 2015 --xlsx " +
                                 test::shellQuoted(xlsx) + " --pdf " + test::shellQuoted(pdf));
  ASSERT_EQ(0, files.status) << files.err;
  EXPECT_EQ(plain, files.out);
  EXPECT_EQ("PK", test::readFile(xlsx).substr(0, 2));
  const std::string written = test::readFile(pdf);
  EXPECT_EQ("%PDF", written.substr(0, 4));
  EXPECT_NE(std::string::npos, written.rfind("%%EOF"));
}

// The year's workbook holds its chart as a picture under the table, and its
// PDF prints it; the allocation's files have no chart.
TEST_F(SummaryCommandTest, TheYearsWorkbookAndPdfCarryItsChart) {
  const std::string db = test::shellQuoted(m_db);
  const struct {
    std::string arguments;
    std::size_t pictures;
  } cases[] = {
      {"year --db " + db + " --year 2015", 1},
      {"summary --db " + db + " --month 2015-06", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::string xlsx = (m_out / "t.xlsx").string(), pdf = (m_out / "t.pdf").string();
    const test::CliRun files = run(c.arguments + " --xlsx " + test::shellQuoted(xlsx) + " --pdf " +
                                   test::shellQuoted(pdf));
    ASSERT_EQ(0, files.status) << files.err;
    test::WorkbookReader book;
    ASSERT_TRUE(book.read(xlsx).ok());
    ASSERT_EQ(c.pictures, book.pictures().size());
    if (c.pictures > 0) {
      EXPECT_EQ("image/png", book.pictures()[0].contentType);
      EXPECT_GT(book.pictures()[0].top, 13 * 20.0);  // under the table's rows
      EXPECT_GT(book.pictures()[0].width, 400);
    }
    // pdfimages lists one line per picture after its two header lines.
    const test::CliRun images =
        test::runCli("pdfimages", "-list " + test::shellQuoted(pdf), m_scratch.string());
    ASSERT_EQ(0, images.status) << "pdfimages (poppler-utils) is needed to read PDFs";
    EXPECT_EQ(c.pictures + 2,
              static_cast<std::size_t>(std::count(images.out.begin(), images.out.end(), '\n')))
        << images.out;
  }
}

TEST_F(SummaryCommandTest, BadInputIsRefusedWithOneLine) {
  const std::string db = test::shellQuoted(m_db);
  const std::string out = m_out.string();
  const struct {
    std::string arguments;
    const char* says;
  } cases[] = {
      {"summary --db " + db, "用法：summary"},
      {"summary --db " + db + " --month 2015-13", "月份“2015-13”格式不正确"},
      {"summary --db " + db + " --month 2015-03 --format xml", "输出格式“xml”不正确"},
      {"summary --db " + db + " --month 2015-03 --category 1", "无法识别的参数“--category”"},
      {"summary --db " + test::shellQuoted(out + "/none.sdb") + " --month 2015-03",
       "数据库文件不存在"},
      {"year --db " + db + " --year 15", "年份“15”格式不正确"},
      {"year --db " + db + " --month 2015-03", "无法识别的参数“--month”"},
      {"year --db " + db + " --year 2015 --xlsx", "--xlsx 后缺少取值"},
      {"summary --db " + db + " --month 2015-03 --xlsx ''", "--xlsx 后的文件名为空"},
      {"year --db " + db + " --year 2015 --pdf ''", "--pdf 后的文件名为空"},
      {"year --db " + db + " --year 2015 --year 2016", "--year 给出了两次"},
      {"summary --db " + db + " --xlsx --month 2015-03", "--xlsx 后缺少取值"},
      {"summary --db " + db + " --month 2015-03 --xlsx " + test::shellQuoted(out), "summary"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    expectRefused(c.arguments, c.says);
  }
  // A file that cannot be written is no misuse of the command: no usage.
  for (const char* option : {" --xlsx ", " --pdf "}) {
    const test::CliRun refused =
        run("summary --db " + db + " --month 2015-03" + option + test::shellQuoted(out));
    EXPECT_EQ(std::string::npos, refused.err.find("用法：")) << refused.err;
  }
}

}  // namespace
}  // namespace fa
