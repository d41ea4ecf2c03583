#include "cli/CloseCommands.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "register/Assets.h"
#include "register/ClosedMonths.h"
#include "register/Register.h"
#include "store/Schema.h"
#include "testing/TestCli.h"

namespace fa {
namespace {

using test::CliRun;
using test::shellQuoted;

// A register holding 打印机 (电子设备) and 车床 (生产设备), both received in
// January 2025.
class CloseCommandsTest : public test::CliTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::CliTest::SetUp());
    ASSERT_EQ("", schema::createDatabase(m_path, {"123456", {}}).error);
    Register reg;
    ASSERT_TRUE(reg.open(m_path).ok());
    ASSERT_TRUE(
        addAsset(reg, {"电子设备", Date{2025, 1, 10}, Date{2025, 1, 10}, "打印机", "2", "7200", 2})
            .ok());
    ASSERT_TRUE(
        addAsset(reg, {"生产设备", Date{2025, 1, 10}, Date{2025, 1, 10}, "车床", "1", "900", 1})
            .ok());
  }

  CliRun ran(const std::string& arguments) const {
    const CliRun done = run(arguments);
    EXPECT_EQ(0, done.status) << arguments << ": " << done.err;
    EXPECT_EQ("", done.err) << arguments;
    return done;
  }

  std::vector<ClosedPeriod> closedMonths() const {
    Register reg;
    std::vector<ClosedPeriod> periods;
    EXPECT_TRUE(reg.open(m_path).ok() && readClosedMonths(reg.db(), periods).ok());
    return periods;
  }

  std::string m_path = m_dir.file("close.sdb");
  std::string m_database = " --db " + shellQuoted(m_path);
};

TEST_F(CloseCommandsTest, ClosesListsAndReopensInOrder) {
  // A closing time as the register stamps it: 2025-04-01 10:00:00.
  const std::string time = "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}";
  const struct {
    std::string arguments;
    std::string out;  // a regular expression of the whole output
  } steps[] = {
      {"closed" + m_database, "月份\t结账时间\n"},
      {"close" + m_database + " --month 2025-03", "已结账：2025年3月（2 行）\n"},
      {"close" + m_database + " --month 2025-04", "已结账：2025年4月（2 行）\n"},
      {"closed" + m_database, "月份\t结账时间\n2025-03\t" + time + "\n2025-04\t" + time + "\n"},
      {"closed" + m_database + " --format csv",
       "月份,结账时间\r\n2025-03," + time + "\r\n2025-04," + time + "\r\n"},
      {"reopen" + m_database, "已反结账：2025年4月\n"},
      {"closed" + m_database, "月份\t结账时间\n2025-03\t" + time + "\n"},
  };
  for (const auto& step : steps) {
    const std::string out = ran(step.arguments).out;
    EXPECT_TRUE(std::regex_match(out, std::regex(step.out))) << step.arguments << ":\n" << out;
  }
  // The listing shows the times the register stored.
  const std::vector<ClosedPeriod> periods = closedMonths();
  ASSERT_EQ(1u, periods.size());
  EXPECT_EQ("月份\t结账时间\n2025-03\t" + periods[0].closedAt + "\n",
            ran("closed" + m_database).out);
}

TEST_F(CloseCommandsTest, RefusesWithOneLineAndWritesNothing) {
  ran("close" + m_database + " --month 2025-03");
  const std::string before = test::readFile(m_path);
  const struct {
    std::string arguments;
    std::string says;
  } cases[] = {
      {"close" + m_database, "用法：close"},
      {"close --month 2025-04", "用法：close"},
      {"close" + m_database + " --month 2025-4", "月份“2025-4”格式不正确"},
      {"close" + m_database + " --month 2025-13", "月份“2025-13”格式不正确"},
      {"close" + m_database + " --month", "--month 后缺少取值"},
      {"close" + m_database + " --month 2025-04 --category 1", "--category"},
      {"close --db " + shellQuoted(m_dir.file("none.sdb")) + " --month 2025-04", "none.sdb"},
      // Out of order: the register's own sentence names the month to close.
      {"close" + m_database + " --month 2025-03", "2025年3月已结账。"},
      {"close" + m_database + " --month 2025-05", "已结账至2025年3月，请先结账2025年4月。"},
      {"reopen" + m_database + " --month 2025-03", "--month"},
      {"closed" + m_database + " --format xml", "输出格式“xml”不正确"},
      {"closed", "用法：closed"},
  };
  for (const auto& c : cases) expectRefused(c.arguments, c.says);
  EXPECT_TRUE(before == test::readFile(m_path)) << "the file was changed";
  EXPECT_FALSE(std::filesystem::exists(m_dir.file("none.sdb")));

  const CliRun outOfOrder = run("close" + m_database + " --month 2025-05");
  EXPECT_EQ("fixed-assets-cli close: 已结账至2025年3月，请先结账2025年4月。\n", outOfOrder.err);
  EXPECT_EQ("", outOfOrder.out);
}

TEST_F(CloseCommandsTest, ReopenWithNothingClosedIsRefused) {
  const std::string before = test::readFile(m_path);
  const CliRun refused = run("reopen" + m_database);
  EXPECT_EQ(2, refused.status);
  EXPECT_EQ("fixed-assets-cli reopen: 没有已结账的月份。\n", refused.err);
  EXPECT_EQ("", refused.out);
  EXPECT_TRUE(before == test::readFile(m_path)) << "the file was changed";
}

// At a console the close shows how far the store has come; the output is the same.
TEST_F(CloseCommandsTest, AtAConsoleProgressIsShownOnStandardError) {
  const CliRun done = test::runCliOnTerminal(FA_CLI_PATH, "close" + m_database + " --month 2025-03",
                                             m_scratch.string());
  ASSERT_EQ(0, done.status) << done.err;
  EXPECT_EQ("已结账：2025年3月（2 行）\n", done.out);
  EXPECT_NE(std::string::npos, done.err.find("\rfixed-assets-cli close: 100%")) << done.err;
  EXPECT_EQ('\n', done.err.empty() ? ' ' : done.err.back()) << "the progress line is not ended";
}

}  // namespace
}  // namespace fa
