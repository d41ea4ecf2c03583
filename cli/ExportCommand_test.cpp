#include <gtest/gtest.h>

#include <filesystem>

#include "store/Schema.h"
#include "testing/TestCli.h"
#include "testing/WorkbookReader.h"

namespace fa {
namespace {

using test::shellQuoted;

class ExportCommandTest : public test::CliTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CliTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(test::addAsset(
        m_register, {"电子设备", "服务器", "1台", "20100105", "20100115", "36000", 5, 3}));
    ASSERT_NO_FATAL_FAILURE(test::addAsset(
        m_register, {"运输设备", "货车", "1辆", "20130110", "20130115", "150000", 5, 5}));
    const std::string png("\x89PNG\r\n\x1a\n-logo-", 14);
    ASSERT_TRUE(m_register.execute("UPDATE 公司名 SET 标志 = ?", {Bytes(png.begin(), png.end())}));
  }
};

TEST_F(ExportCommandTest, WritesTheWorkbookOfTheMonthAndCategory) {
  const std::string out = (m_out / "report.xlsx").string();
  const test::CliRun done =
      run("export --db " + shellQuoted(m_db) + " --month 2015-03 --category 3 --out " +
          shellQuoted(out) + " --template " + shellQuoted(FA_TEMPLATE_PATH));
  ASSERT_EQ(0, done.status) << done.err;
  EXPECT_EQ("", done.err);
  EXPECT_EQ("报表已导出：" + out + "\n", done.out) << "says which file it wrote";
  test::WorkbookReader sheet;
  ASSERT_TRUE(sheet.read(out).ok());
  EXPECT_EQ(std::string("        ") + schema::kDefaultHeading, sheet.text("A1"));
  EXPECT_EQ("运输设备", sheet.text("A3"));
  EXPECT_EQ("2015年3月份固定资产折旧明细表", sheet.text("E3"));
  EXPECT_EQ(schema::kDefaultDepartments[5], sheet.text("L5"));
  EXPECT_EQ("货车", sheet.text("A6"));
  EXPECT_EQ("合   计：", sheet.text("A8"));
  EXPECT_EQ("电子设备合计：", sheet.text("A10"));
  EXPECT_EQ("总合计：", sheet.text("A12"));
  ASSERT_EQ(1u, sheet.pictures().size());
  EXPECT_EQ(test::readFile((m_out / "tz.gif").string()), sheet.pictures()[0].bytes);
  EXPECT_EQ((std::set<std::string>{"report.xlsx", "tz.gif"}), test::filesIn(m_out));
}

TEST_F(ExportCommandTest, TakesTheTemplateBesideTheExecutableByDefault) {
  const std::string out = (m_out / "report.xlsx").string();
  const test::CliRun done = run("export --db " + shellQuoted(m_db) +
                                " --month 2015-10 --category 1 --out " + shellQuoted(out));
  ASSERT_EQ(0, done.status) << done.err;
  test::WorkbookReader sheet;
  ASSERT_TRUE(sheet.read(out).ok());
  EXPECT_EQ("电子设备", sheet.text("A3"));
  EXPECT_EQ("2015年10月份固定资产折旧明细表", sheet.text("E3"));
  EXPECT_EQ("固定资产名称", sheet.text("A4"));
}

TEST_F(ExportCommandTest, RefusesWithOneLineAndWritesNothing) {
  const std::string db = " --db " + shellQuoted(m_db);
  const std::string out = " --out " + shellQuoted((m_out / "report.xlsx").string());
  const std::string ok = " --month 2015-03 --category 2";
  const struct {
    std::string arguments;
    std::string says;
  } cases[] = {
      {"export" + out + ok, "--db"},
      {"export" + db + out + " --category 2", "--month"},
      {"export" + db + out + " --month 2015-03", "--category"},
      {"export" + db + out + " --month 2015-13 --category 2", "2015-13"},
      {"export" + db + out + " --month 2015-3 --category 2", "2015-3"},
      {"export" + db + out + " --month 2015-03 --category 4", "类别“4”不正确"},
      {"export" + db + out + ok + " --colour red", "--colour"},
      {"export" + db + ok + " --out", "--out"},
      {"export --db " + shellQuoted(m_dir.file("none.sdb")) + out + ok, "none.sdb"},
      {"export --db " + shellQuoted(m_dir.path().string()) + out + ok, "不是数据库文件"},
      {"export" + db + out + ok + " --template " + shellQuoted(m_dir.file("none.xlsx")),
       "none.xlsx"},
      {"export" + db + out + ok + " --template " + shellQuoted(m_db), "test.sdb"},
      {"export" + db + ok + " --out " + shellQuoted((m_out / "missing" / "r.xlsx").string()),
       "missing"},
  };
  for (const auto& c : cases) expectRefused(c.arguments, c.says);
  ASSERT_EQ(0, setenv("FA_BUSY_TIMEOUT_MS", "soon", 1));
  expectRefused("export" + db + out + ok, "FA_BUSY_TIMEOUT_MS");
  unsetenv("FA_BUSY_TIMEOUT_MS");
}

}  // namespace
}  // namespace fa
