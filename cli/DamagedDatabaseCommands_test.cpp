// The command-line tool on damaged and unexpected databases: init-db never
// touches an existing file; schedule, export and pdf refuse what they cannot
// read with one clear line, warn about what a readable file lacks and report
// what they can; none ever changes the file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "testing/DamagedDatabases.h"
#include "testing/TestCli.h"

namespace fa {
namespace {

using test::CliRun;

// Runs fixed-assets-cli with the arguments (already quoted for the shell).
CliRun runCli(const test::TempDir& dir, const std::string& arguments) {
  return test::runCli(FA_CLI_PATH, arguments, dir.path().string());
}

struct Case {
  const char* damage;  // a name of test::damagedDatabases()
  int status;          // of schedule, export and pdf
  const char* told;    // part of what each writes on standard error; "" for nothing
};

constexpr Case kCases[] = {
    {"not a database", 2, "不是 SQLite 数据库"},
    {"truncated to half", 2, "已损坏"},
    {"damaged register pages", 2, "中的资产记录"},
    {"locked by another process's write transaction", 0, ""},
    {"locked exclusively by another process", 2, "正被另一个程序使用"},
    {"类别 with two rows", 0, "表“类别”只有 2 行，应有 3 行"},
    {"类别 without rows", 0, "表“类别”只有 0 行，应有 3 行"},
    {"部门 with four rows", 0, "表“部门”只有 4 行，应有 6 行"},
    {"公司名 without rows", 0, "表“公司名”只有 0 行，应有 1 行"},
    {"密码 without rows", 0, "表“密码”只有 0 行，应有 1 行"},
    {"记录表 with an extra last column", 0, ""},
    {"记录表 with an extra column before the departments", 0, "的第 10 至 15 列不是六个部门的列"},
    {"记录表 without 月折旧额2", 0, "表“记录表”缺少“月折旧额2”列"},
    {"texts that are not valid GBK", 0, "表“类别”第 1 行：有文字不是有效的 GBK 编码"},
    {"资产处置 of another layout", 0, "表“资产处置”缺少“处置月份”列"},
    {"操作记录 of another layout", 0, "表“操作记录”缺少“编号”列"},
    {"资产折旧 of another layout", 0, "表“资产折旧”缺少“使用年限”列"},
    // Read as no closed month: the month is worked out from the register.
    {"结账月份 of another layout", 0, "表“结账月份”缺少“部门”列"},
    {"资产税收 of another layout", 0, "表“资产税收”缺少“一次性扣除”列"},
};

TEST(DamagedDatabaseCommands, CommandsTellWhatIsWrongAndNeverChangeTheFile) {
  // A locked file is told after a short wait for the lock.
  ASSERT_EQ(0, setenv("FA_BUSY_TIMEOUT_MS", "200", 1));
  std::map<std::string, test::Damage> damages;
  for (const test::Damage& damage : test::damagedDatabases()) damages[damage.name] = damage;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.damage);
    test::TempDir dir;
    const std::string path = dir.file("test.sdb");
    ASSERT_TRUE(test::makeRegister(path));
    bool made = false;
    const auto lock = damages.at(c.damage).apply(path, made);
    ASSERT_TRUE(made);
    const std::string before = test::readFile(path);

    EXPECT_EQ(1, runCli(dir, "init-db '" + path + "' --demo").status);
    const std::string month = " --db '" + path + "' --month 2010-09";
    const std::string workbook = dir.file("out.xlsx"), pdf = dir.file("out.pdf");
    const struct {
      std::string arguments;
      std::string result;  // the file it writes; "" for standard output
    } commands[] = {
        {"schedule" + month, ""},
        {"export" + month + " --category 1 --template '" + FA_TEMPLATE_PATH + "' --out '" +
             workbook + "'",
         workbook},
        {"pdf" + month + " --category 1 --out '" + pdf + "'", pdf},
    };
    for (const auto& command : commands) {
      SCOPED_TRACE(command.arguments);
      const CliRun run = runCli(dir, command.arguments);
      EXPECT_EQ(c.status, run.status) << run.err;
      if (*c.told) {
        EXPECT_NE(std::string::npos, run.err.find(c.told)) << run.err;
      } else {
        EXPECT_EQ("", run.err);
      }
      if (c.status != 0) {
        EXPECT_EQ("", run.out);
        EXPECT_EQ(1, std::count(run.err.begin(), run.err.end(), '\n')) << "one line";
        if (!command.result.empty()) {
          EXPECT_FALSE(std::filesystem::exists(command.result)) << "no partial file";
        }
      } else if (command.result.empty()) {
        EXPECT_NE(std::string::npos, run.out.find("资产3\t")) << "the register is printed";
      } else {
        EXPECT_TRUE(std::filesystem::exists(command.result));
      }
    }
    EXPECT_TRUE(before == test::readFile(path)) << "the file was changed";
  }
}

}  // namespace
}  // namespace fa
