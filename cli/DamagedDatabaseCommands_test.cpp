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
    {"not a database", 2, "is not an SQLite database"},
    {"truncated to half", 2, "is damaged"},
    {"damaged register pages", 2, "cannot read the register in"},
    {"locked by another process's write transaction", 0, ""},
    {"locked exclusively by another process", 2, "is locked by another program"},
    {"类别 with two rows", 0, "table 类别 has 2 rows, needs 3"},
    {"类别 without rows", 0, "table 类别 has 0 rows, needs 3"},
    {"部门 with four rows", 0, "table 部门 has 4 rows, needs 6"},
    {"公司名 without rows", 0, "table 公司名 has 0 rows, needs 1"},
    {"密码 without rows", 0, "table 密码 has 0 rows, needs 1"},
    {"记录表 with an extra last column", 0, ""},
    {"记录表 with an extra column before the departments", 0,
     "columns 10 to 15 are not the six department columns"},
    {"记录表 without 月折旧额2", 0, "table 记录表 has no column 月折旧额2"},
    {"texts that are not valid GBK", 0, "table 类别, row 1: a text is not valid GBK"},
    {"资产处置 of another layout", 0, "table 资产处置 has no column 处置月份"},
    {"操作记录 of another layout", 0, "table 操作记录 has no column 编号"},
    {"资产折旧 of another layout", 0, "table 资产折旧 has no column 使用年限"},
    // Read as no closed month: the month is worked out from the register.
    {"结账月份 of another layout", 0, "table 结账月份 has no column 部门"},
    {"资产税收 of another layout", 0, "table 资产税收 has no column 一次性扣除"},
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
