#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "register/Disposals.h"
#include "register/Register.h"
#include "store/SqliteDB.h"
#include "testing/TestCli.h"
#include "testing/TestDatabase.h"
#include "testing/TestRegister.h"

namespace fa {
namespace {

using test::CliRun;

// Runs fixed-assets-cli with the arguments (already quoted for the shell).
CliRun runCli(const test::TempDir& dir, const std::string& arguments) {
  return test::runCli(FA_CLI_PATH, arguments, dir.path().string());
}

std::string joined(const std::vector<std::string>& lines, const char* end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

std::set<std::string> filesIn(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class ScheduleCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    m_path = m_dir.file("test.sdb");
    SqliteDB db;
    ASSERT_NO_FATAL_FAILURE(test::createRegister(m_path, db));
    ASSERT_NO_FATAL_FAILURE(
        test::addAsset(db, {"电子设备", "服务器", "1台", "20100105", "20100115", "36000", 5, 3}));
    ASSERT_NO_FATAL_FAILURE(
        test::addAsset(db, {"运输设备", "货车", "1辆", "20130110", "20130115", "150000", 5, 5}));
    ASSERT_NO_FATAL_FAILURE(
        test::addAsset(db, {"运输设备", "新车", "1辆", "20150201", "20150215", "90000", 5, 1}));
  }

  std::string schedule(const std::string& extra) {
    return "schedule --db '" + m_path + "' " + extra;
  }

  test::TempDir m_dir;
  std::string m_path;
};

// Columns 0 to 11 of the own total rows and of the grand total.
// The server's last month: charged, under its department.
const std::string kServerLine = "36,000.00\t32,400.00\t3,600.00\t540.00\t\t\t540.00\t\t\t";
const std::string kServerTotal =
    "36,000.00\t32,400.00\t3,600.00\t540.00\t0.00\t0.00\t540.00\t0.00\t0.00\t0.00";
const std::string kNoAssets = "\t0.00\t0.00\t0.00\t0.00\t0.00\t0.00\t0.00\t0.00\t0.00";
const std::string kTruckTotal =
    "150,000.00\t54,000.00\t96,000.00\t2,250.00\t0.00\t0.00\t0.00\t0.00\t2,250.00\t0.00";
const std::string kGrand =
    "186,000.00\t86,400.00\t99,600.00\t2,790.00\t0.00\t0.00\t540.00\t0.00\t2,250.00\t0.00";
const std::string kEmptyRow = "\t\t\t\t\t\t\t\t\t\t\t";

TEST_F(ScheduleCommandTest, PrintsEveryRowOfTheThreeGrids) {
  const CliRun run = runCli(m_dir, schedule("--month 2015-01"));
  ASSERT_EQ(0, run.status) << run.err;
  EXPECT_EQ("", run.err);
  const std::vector<std::string> lines = {
      "1\t2\t1\t服务器\t1台\t" + kServerLine,
      "1\t3\t0\t合   计：\t\t" + kServerTotal,
      "1\t4\t0\t" + kEmptyRow,
      "1\t5\t0\t生产设备合计：\t\t" + kNoAssets,
      "1\t6\t0\t运输设备合计：\t\t" + kTruckTotal,
      "1\t7\t0\t总合计：\t\t" + kGrand,
      "2\t2\t0\t\t\t" + kNoAssets,
      "2\t3\t0\t" + kEmptyRow,
      "2\t4\t0\t电子设备合计：\t\t" + kServerTotal,
      "2\t5\t0\t运输设备合计：\t\t" + kTruckTotal,
      "2\t6\t0\t总合计：\t\t" + kGrand,
      "3\t2\t0\t货车\t1辆\t150,000.00\t54,000.00\t96,000.00\t2,250.00\t\t\t\t\t2,250.00\t",
      "3\t3\t0\t合   计：\t\t" + kTruckTotal,
      "3\t4\t0\t" + kEmptyRow,
      "3\t5\t0\t电子设备合计：\t\t" + kServerTotal,
      "3\t6\t0\t生产设备合计：\t\t" + kNoAssets,
      "3\t7\t0\t总合计：\t\t" + kGrand,
  };
  EXPECT_EQ(joined(lines, "\n"), run.out);
  // Any day of the month is the same month; tsv is the default.
  EXPECT_EQ(run.out, runCli(m_dir, schedule("--format tsv --month 2015-01")).out);
}

TEST_F(ScheduleCommandTest, CsvQuotesFiguresWithGroupSeparators) {
  {
    SqliteDB db;
    ASSERT_TRUE(db.open(m_path));
    ASSERT_NO_FATAL_FAILURE(test::addAsset(
        db, {"生产设备", "机床 \"A\", 二号", "1", "20141201", "20141215", "1200", 10, 1}));
  }
  const CliRun run = runCli(m_dir, schedule("--month 2015-01 --format csv"));
  ASSERT_EQ(0, run.status) << run.err;
  const std::string header =
      "grid,row,marked,固定资产名称,数量,原  值,已提折旧,净  值,月折旧额,"
      "办公室,财务部,技术部,生产部,销售部,后勤部\r\n";
  ASSERT_TRUE(run.out.starts_with(header)) << run.out.substr(0, 200);
  EXPECT_NE(std::string::npos,
            run.out.find("\r\n1,2,1,服务器,1台,\"36,000.00\",\"32,400.00\",\"3,600.00\",540.00,"
                         ",,540.00,,,\r\n"));
  EXPECT_NE(std::string::npos,
            run.out.find("\r\n2,2,0,\"机床 \"\"A\"\", 二号\",1,\"1,200.00\",9.00,\"1,191.00\","
                         "9.00,9.00,,,,,\r\n"));
  EXPECT_EQ(std::string::npos, run.out.find('\t'));
}

// The lines of a text, each without its end.
std::vector<std::string> linesOf(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t next = text.find(end, at);
    lines.push_back(text.substr(at, next - at));
    at = next == std::string::npos ? text.size() : next + end.size();
  }
  return lines;
}

// --explain: every row as without it, plus a last field: the sentence of an
// asset line (told from the register's disposals too), empty on other rows.
TEST_F(ScheduleCommandTest, ExplainAddsTheSentenceOfEachAssetLine) {
  {
    Register reg;
    ASSERT_TRUE(reg.open(m_path).ok());
    ASSERT_TRUE(disposeAsset(reg, {"货车", {2015, 1, 1}, "出售", "", ""}).ok());
  }
  const struct {
    const char* format;
    const char* month;
    const char* header;                            // what --explain adds to the header line, if any
    std::map<std::string, std::string> sentences;  // by the row's grid and row
  } cases[] = {
      {"tsv",
       "2015-01",
       nullptr,
       {{"1\t2", "本月计提最后一个月折旧 540.00，净值降至残值（原值的 10%），下月起不再计提。"},
        {"3\t2", "已于2015年1月出售：处置当月照提折旧，下月起不再列入明细表。"}}},
      {"csv",
       "2014-12",
       ",说明",
       {{"1,2",
         "\"原值 36,000.00 × 90% ÷ 5 年 ÷ 12 = 月折旧额 540.00；已提 59 个月，自 2010年2月 起。\""},
        {"3,2",
         "\"原值 150,000.00 × 90% ÷ 5 年 ÷ 12 = 月折旧额 2,250.00；已提 23 个月，自 2013年2月 "
         "起。\""}}},
  };
  for (const auto& c : cases) {
    const std::string args = std::string("--month ") + c.month + " --format " + c.format;
    const CliRun plain = runCli(m_dir, schedule(args));
    const CliRun explained = runCli(m_dir, schedule(args + " --explain"));
    ASSERT_EQ(0, explained.status) << c.format << ": " << explained.err;
    const bool csv = std::string(c.format) == "csv";
    const std::string end = csv ? "\r\n" : "\n";
    const std::vector<std::string> was = linesOf(plain.out, end);
    const std::vector<std::string> is = linesOf(explained.out, end);
    ASSERT_EQ(was.size(), is.size()) << explained.out;
    ASSERT_GT(was.size(), 10u) << plain.out;
    EXPECT_TRUE(explained.out.ends_with(end)) << c.format;
    std::size_t told = 0;
    for (std::size_t i = 0; i < was.size(); ++i) {
      std::string field =
          i == 0 && c.header ? std::string(c.header) : std::string(csv ? "," : "\t");
      const std::string row = was[i].substr(0, was[i].find(csv ? ',' : '\t', 2));
      if (const auto sentence = c.sentences.find(row);
          sentence != c.sentences.end() && !(i == 0 && c.header)) {
        field += sentence->second;
        ++told;
      }
      EXPECT_EQ(was[i] + field, is[i]) << c.format << " line " << i;
    }
    EXPECT_EQ(c.sentences.size(), told) << c.format;
  }
}

// A disposal row that cannot stand changes no figure of the commands that
// read the schedule, and each of them names it in one warning line.
TEST_F(ScheduleCommandTest, ADisposalRowThatCannotStandIsNamedAndChangesNothing) {
  const std::string summary = "summary --db '" + m_path + "' --month 2015-03";
  const std::string plainSchedule = runCli(m_dir, schedule("--month 2015-03")).out;
  const std::string plainSummary = runCli(m_dir, summary).out;
  {
    SqliteDB db;
    ASSERT_TRUE(db.open(m_path));
    ASSERT_TRUE(
        db.execute("CREATE TABLE 资产处置 (固定资产名称 TEXT PRIMARY KEY, 处置月份 TEXT NOT NULL, "
                   "处置方式 TEXT NOT NULL, 处置收入 TEXT NOT NULL, 备注 TEXT NOT NULL)"));
    ASSERT_TRUE(db.execute("INSERT INTO 资产处置 VALUES ('货车', '000000', '出售', '', '')"));
  }
  const struct {
    std::string arguments;
    std::string out;
  } cases[] = {{schedule("--month 2015-03"), plainSchedule}, {summary, plainSummary}};
  for (const auto& c : cases) {
    const CliRun run = runCli(m_dir, c.arguments);
    EXPECT_EQ(0, run.status) << c.arguments << ": " << run.err;
    EXPECT_EQ(c.out, run.out) << c.arguments;
    EXPECT_EQ(1, std::count(run.err.begin(), run.err.end(), '\n')) << run.err;
    EXPECT_NE(std::string::npos,
              run.err.find("警告：" + m_path +
                           "：资产处置中有 1 行不计入：“货车”（处置月份“000000”不正确）"))
        << run.err;
  }
}

TEST_F(ScheduleCommandTest, LeavesTheDatabaseUntouched) {
  const std::string before = test::readFile(m_path);
  const auto files = filesIn(m_dir.path());
  ASSERT_EQ(0, runCli(m_dir, schedule("--month 2015-01")).status);
  ASSERT_EQ(0, runCli(m_dir, schedule("--month 2014-06 --format csv")).status);
  EXPECT_EQ(before, test::readFile(m_path));
  EXPECT_EQ(files, filesIn(m_dir.path()));
}

TEST_F(ScheduleCommandTest, BadInputGivesOneLineAndStatusTwo) {
  test::writeFile(m_dir.file("notes.txt"), "not a database at all, just some words\n");
  {
    SqliteDB other;
    ASSERT_TRUE(other.open(m_dir.file("other.sdb"), true));
    ASSERT_TRUE(other.execute("CREATE TABLE t (x)"));
  }
  const std::string missing = m_dir.file("missing.sdb");
  struct Case {
    const char* what;
    std::string arguments;
  } cases[] = {
      {"missing database", "schedule --db '" + missing + "' --month 2015-01"},
      {"text file", "schedule --db '" + m_dir.file("notes.txt") + "' --month 2015-01"},
      {"other database", "schedule --db '" + m_dir.file("other.sdb") + "' --month 2015-01"},
      {"directory", "schedule --db '" + m_dir.path().string() + "' --month 2015-01"},
      {"month 13", schedule("--month 2015-13")},
      {"one-digit month", schedule("--month 2015-1")},
      {"no dash", schedule("--month 201501")},
      {"with a day", schedule("--month 2015-01-17")},
      {"letters", schedule("--month abcd-ef")},
      {"year 0", schedule("--month 0000-01")},
      {"unknown format", schedule("--month 2015-01 --format xml")},
      {"unknown argument", schedule("--month 2015-01 --verbose")},
      {"no month", schedule("")},
      {"no database", "schedule --month 2015-01"},
      {"value missing", schedule("--month")},
  };
  for (const Case& c : cases) {
    const CliRun run = runCli(m_dir, c.arguments);
    EXPECT_EQ(2, run.status) << c.what;
    EXPECT_EQ("", run.out) << c.what;
    EXPECT_TRUE(run.err.starts_with("fixed-assets-cli schedule: ")) << c.what << ": " << run.err;
    EXPECT_EQ(1, std::count(run.err.begin(), run.err.end(), '\n')) << c.what << ": " << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(ScheduleCommandTest, ALockWaitThatIsNoWholeNumberOfMillisecondsIsRefused) {
  for (const char* wait : {"", "abc", "-1", "600001", "5s", "1e3", " 200", "99999999999"}) {
    ASSERT_EQ(0, setenv("FA_BUSY_TIMEOUT_MS", wait, 1));
    const CliRun run = runCli(m_dir, schedule("--month 2015-01"));
    unsetenv("FA_BUSY_TIMEOUT_MS");
    EXPECT_EQ(2, run.status) << "'" << wait << "'";
    EXPECT_EQ("", run.out) << "'" << wait << "'";
    EXPECT_TRUE(run.err.starts_with("fixed-assets-cli schedule: 环境变量 FA_BUSY_TIMEOUT_MS“"))
        << run.err;
  }
  for (const char* wait : {"0", "600000"}) {
    ASSERT_EQ(0, setenv("FA_BUSY_TIMEOUT_MS", wait, 1));
    const CliRun run = runCli(m_dir, schedule("--month 2015-01"));
    unsetenv("FA_BUSY_TIMEOUT_MS");
    EXPECT_EQ(0, run.status) << wait << ": " << run.err;
  }
}

}  // namespace
}  // namespace fa
