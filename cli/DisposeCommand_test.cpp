#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "register/Assets.h"
#include "register/Disposals.h"
#include "register/Register.h"
#include "store/Schema.h"
#include "testing/TestCli.h"

namespace fa {
namespace {

using test::CliRun;
using test::shellQuoted;

// A register holding 打印机, received in January 2010.
class DisposeCommandTest : public test::CliTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::CliTest::SetUp());
    ASSERT_EQ("", schema::createDatabase(m_path, {"123456", {}}).error);
    Register reg;
    ASSERT_TRUE(reg.open(m_path).ok());
    ASSERT_TRUE(
        addAsset(reg, {"电子设备", Date{2010, 1, 10}, std::nullopt, "打印机", "2", "7200", 2})
            .ok());
  }

  std::vector<Disposal> disposals() const {
    Register reg;
    std::vector<Disposal> all;
    EXPECT_TRUE(reg.open(m_path).ok() && readDisposals(reg, all).ok());
    return all;
  }

  std::string m_path = m_dir.file("dispose.sdb");
  std::string m_database = " --db " + shellQuoted(m_path);
};

TEST_F(DisposeCommandTest, DisposesAndUndoes) {
  const CliRun disposed = run("dispose" + m_database +
                              " --name 打印机 --month 2011-05 --way 出售 --proceeds 1,200.50 "
                              "--note '卖给 \"某公司\"'");
  EXPECT_EQ(0, disposed.status) << disposed.err;
  EXPECT_EQ("", disposed.err);
  EXPECT_EQ(
      (std::vector<Disposal>{{"打印机", {2011, 5, 1}, "出售", "1,200.50", "卖给 \"某公司\""}}),
      disposals());
  const CliRun undone = run("undispose" + m_database + " --name 打印机");
  EXPECT_EQ(0, undone.status) << undone.err;
  EXPECT_TRUE(disposals().empty());
}

TEST_F(DisposeCommandTest, RefusesWithOneLineAndWritesNothing) {
  const std::string before = test::readFile(m_path);
  const std::string ok = " --name 打印机 --month 2011-05 --way 报废";
  const struct {
    std::string arguments;
    std::string says;
  } cases[] = {
      {"dispose" + m_database + " --month 2011-05 --way 报废", "用法："},
      {"dispose" + m_database + " --name 打印机 --month 2011-5 --way 报废", "2011-5"},
      {"dispose" + m_database + " --name 打印机 --month 2011-05 --way 卖掉", "卖掉"},
      {"dispose" + m_database + ok + " --proceeds 1.234", "1.234"},
      {"dispose" + m_database + ok + " --colour red", "--colour"},
      {"dispose" + m_database + ok + " --note", "--note"},
      {"dispose" + m_database + ok + " --note '😀'", "无法保存的字符"},
      {"dispose" + m_database + ok + " --note \"$(printf '旧\\n机')\"", "备注含有控制字符"},
      {"dispose" + m_database + " --name 扫描仪 --month 2011-05 --way 报废", "扫描仪"},
      {"dispose" + m_database + " --name 打印机 --month 2009-12 --way 报废", "早于入厂日期"},
      {"dispose --db " + shellQuoted(m_dir.file("none.sdb")) + ok, "none.sdb"},
      {"undispose" + m_database + " --name 打印机", "没有处置记录"},
      {"undispose" + m_database, "用法："},
  };
  for (const auto& c : cases) expectRefused(c.arguments, c.says);
  EXPECT_TRUE(before == test::readFile(m_path)) << "the file was changed";
  EXPECT_FALSE(std::filesystem::exists(m_dir.file("none.sdb")));
}

}  // namespace
}  // namespace fa
