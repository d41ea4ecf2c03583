#include <gtest/gtest.h>

#include <string>

#include "register/Assets.h"
#include "register/Register.h"
#include "register/Settings.h"
#include "store/Schema.h"
#include "testing/TestCli.h"

namespace fa {
namespace {

using test::CliRun;
using test::shellQuoted;

// A register with three changes made at 17 September 2010, 09:30:05: 打印机
// added, 车床 added, 打印机's quantity changed (it holds a comma and a quote,
// for the CSV).
class LogCommandTest : public test::CliTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::CliTest::SetUp());
    ASSERT_EQ("", schema::createDatabase(m_path, {"123456", {}}).error);
    Register reg(RegisterOptions{kBusyTimeoutMs, [] { return Moment{{2010, 9, 17}, 9, 30, 5}; }});
    ASSERT_TRUE(reg.open(m_path).ok());
    AssetFields printer{"电子设备", Date{2010, 1, 10}, std::nullopt, "打印机", "2", "7200", 2};
    ASSERT_TRUE(addAsset(reg, printer).ok());
    ASSERT_TRUE(
        addAsset(reg, {"生产设备", Date{2010, 1, 10}, std::nullopt, "车床", "1", "900", 1}).ok());
    printer.quantity = "2,\"台\"";
    ASSERT_TRUE(modifyAsset(reg, "打印机", printer).ok());
  }

  std::string m_path = m_dir.file("log.sdb");
  std::string m_database = " --db " + shellQuoted(m_path);
};

TEST_F(LogCommandTest, PrintsTheEntriesNewestFirst) {
  const std::string printerAdded =
      "资产类别：电子设备；入厂日期：20100110；计提日期：；固定资产名称：打印机；数量：2；"
      "原值：7200；使用部门：财务部；使用年限：5；残值率：10%；折旧方法：年限平均法";
  const std::string latheAdded =
      "资产类别：生产设备；入厂日期：20100110；计提日期：；固定资产名称：车床；数量：1；"
      "原值：900；使用部门：办公室；使用年限：10；残值率：10%；折旧方法：年限平均法";
  const std::string changed = "数量：2 → 2,\"台\"";
  const struct {
    std::string arguments;
    std::string out;
  } cases[] = {
      {"log" + m_database, "2010-09-17 09:30:05\t修改\t资产\t打印机\t" + changed + "\n" +
                               "2010-09-17 09:30:05\t添加\t资产\t车床\t" + latheAdded + "\n" +
                               "2010-09-17 09:30:05\t添加\t资产\t打印机\t" + printerAdded + "\n"},
      {"log" + m_database + " --name 车床",
       "2010-09-17 09:30:05\t添加\t资产\t车床\t" + latheAdded + "\n"},
      {"log" + m_database + " --name 打印机 --format csv",
       "时间,操作,对象,名称,内容\r\n"
       "2010-09-17 09:30:05,修改,资产,打印机,\"数量：2 → 2,\"\"台\"\"\"\r\n"
       "2010-09-17 09:30:05,添加,资产,打印机," +
           printerAdded + "\r\n"},
      {"log --db " + shellQuoted(m_db), ""},  // written before the log existed
  };
  for (const auto& c : cases) {
    const CliRun printed = run(c.arguments);
    EXPECT_EQ(0, printed.status) << c.arguments << ": " << printed.err;
    EXPECT_EQ(c.out, printed.out) << c.arguments;
    EXPECT_EQ("", printed.err) << c.arguments;
  }
}

TEST_F(LogCommandTest, RefusesWithOneLine) {
  const struct {
    std::string arguments;
    std::string says;
  } cases[] = {
      {"log", "用法："},
      {"log" + m_database + " --format xml", "xml"},
      {"log" + m_database + " --verbose", "--verbose"},
      {"log --db " + shellQuoted(m_dir.file("none.sdb")), "none.sdb"},
      {"log --db " + shellQuoted(m_dir.path().string()), "不是数据库文件"},
  };
  for (const auto& c : cases) expectRefused(c.arguments, c.says);
}

}  // namespace
}  // namespace fa
