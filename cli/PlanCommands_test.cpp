#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "register/AssetPlans.h"
#include "register/Assets.h"
#include "register/ChangeLog.h"
#include "register/Register.h"
#include "store/Schema.h"
#include "testing/TestCli.h"

namespace fa {
namespace {

using test::CliRun;
using test::shellQuoted;

// A register holding 打印机 (电子设备, 7,200.00) and 车床 (生产设备, 900.00).
class PlanCommandsTest : public test::CliTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::CliTest::SetUp());
    ASSERT_EQ("", schema::createDatabase(m_path, {"123456", {}}).error);
    Register reg;
    ASSERT_TRUE(reg.open(m_path).ok());
    ASSERT_TRUE(
        addAsset(reg, {"电子设备", Date{2020, 1, 10}, Date{2020, 2, 1}, "打印机", "2", "7200", 2})
            .ok());
    ASSERT_TRUE(
        addAsset(reg, {"生产设备", Date{2020, 1, 10}, Date{2020, 2, 1}, "车床", "1", "900", 1})
            .ok());
  }

  AssetPlan planOf(const std::string& name) const {
    Register reg;
    AssetPlan plan;
    EXPECT_TRUE(reg.open(m_path).ok() && readAssetPlan(reg, name, plan).ok()) << name;
    return plan;
  }

  CliRun ran(const std::string& arguments) const {
    const CliRun done = run(arguments);
    EXPECT_EQ(0, done.status) << arguments << ": " << done.err;
    EXPECT_EQ("", done.err) << arguments;
    return done;
  }

  std::string m_path = m_dir.file("plans.sdb");
  std::string m_database = " --db " + shellQuoted(m_path);
};

TEST_F(PlanCommandsTest, ListsAndStoresACategorysSettings) {
  const std::string kept = "；已有资产保持各自的设置，新添加的资产采用这些设置\n";
  const struct {
    std::string arguments;
    std::string out;
  } steps[] = {
      {"category" + m_database,
       "类别名称\t有效期限\t残值率\t折旧方法\n电子设备\t5\t10\t年限平均法\n"
       "生产设备\t10\t10\t年限平均法\n运输设备\t5\t10\t年限平均法\n"},
      {"category" + m_database + " --name 电子设备 --years 3 --residual 4.5",
       "已保存类别“电子设备”：有效期限 3，残值率 4.5%，年限平均法" + kept},
      {"category" + m_database + " --name 生产设备 --method 双倍余额递减法 --residual ５％",
       "已保存类别“生产设备”：有效期限 10，残值率 5%，双倍余额递减法" + kept},
      {"category" + m_database,
       "类别名称\t有效期限\t残值率\t折旧方法\n电子设备\t3\t4.5\t年限平均法\n"
       "生产设备\t10\t5\t双倍余额递减法\n运输设备\t5\t10\t年限平均法\n"},
      {"category" + m_database + " --name 电子设备 --method 年数总和法 --apply-to-assets",
       "已保存类别“电子设备”：有效期限 3，残值率 4.5%，年数总和法；1 项资产采用了这些设置\n"},
      // Assets that have the settings already are not counted again.
      {"category" + m_database + " --apply-to-assets --name 电子设备",
       "已保存类别“电子设备”：有效期限 3，残值率 4.5%，年数总和法；0 项资产采用了这些设置\n"},
  };
  for (const auto& step : steps) EXPECT_EQ(step.out, ran(step.arguments).out) << step.arguments;
  EXPECT_EQ((AssetPlan{3, 450, DepreciationMethod::SumOfYears}), planOf("打印机"));
  // Without --apply-to-assets the category's assets keep their own.
  EXPECT_EQ((AssetPlan{10, 1000, DepreciationMethod::StraightLine}), planOf("车床"));
}

TEST_F(PlanCommandsTest, SetsAnAssetsOwnPlanKeepingWhatIsNotGiven) {
  const struct {
    std::string options;
    AssetPlan plan;
  } steps[] = {
      {" --years 8", {8, 1000, DepreciationMethod::StraightLine}},
      {" --residual 5 --method 双倍余额递减法", {8, 500, DepreciationMethod::DoubleDeclining}},
      {" --residual 0", {8, 0, DepreciationMethod::DoubleDeclining}},
      {"", {8, 0, DepreciationMethod::DoubleDeclining}},
  };
  for (const auto& step : steps) {
    EXPECT_EQ("", ran("asset" + m_database + " --name 打印机" + step.options).out);
    EXPECT_EQ(step.plan, planOf("打印机")) << step.options;
  }
  EXPECT_EQ((AssetPlan{10, 1000, DepreciationMethod::StraightLine}), planOf("车床"));
}

TEST_F(PlanCommandsTest, SetsAndClearsAnOpeningBalanceAndTheLogShowsEveryChange) {
  ran("opening" + m_database + " --name 打印机 --month 2024-01 --accumulated 1,200.50 --months 12");
  {
    Register reg;
    OpeningBalance opening;
    ASSERT_TRUE(reg.open(m_path).ok());
    ASSERT_EQ(1, readOpeningBalance(reg, "打印机", opening).rows);
    EXPECT_EQ((OpeningBalance{{2024, 1, 1}, 120050, 12}), opening);
  }
  // A plan the opening balance no longer fits is refused with the register's reason.
  const std::string before = test::readFile(m_path);
  const CliRun shorter = run("asset" + m_database + " --name 打印机 --years 1");
  EXPECT_EQ(2, shorter.status);
  EXPECT_EQ("fixed-assets-cli asset: 期初已提月数已满使用年限，期初累计折旧应等于原值减残值。\n",
            shorter.err);
  EXPECT_TRUE(before == test::readFile(m_path)) << "the file was changed";
  ran("asset" + m_database + " --name 打印机 --years 6");
  ran("opening" + m_database + " --name 打印机 --clear");
  ran("category" + m_database + " --name 电子设备 --residual 3");
  {
    Register reg;
    OpeningBalance opening;
    ASSERT_TRUE(reg.open(m_path).ok());
    EXPECT_EQ(0, readOpeningBalance(reg, "打印机", opening).rows);
  }

  const std::string log = ran("log" + m_database).out;
  for (const char* entry : {
           "修改\t资产\t打印机\t期初月份： → 2024年1月；期初累计折旧： → 1,200.50；期初已提月数： "
           "→ 12",
           // The stored amounts the new years rewrite come first.
           "；财务部折旧额：108.0 → 90.0；使用年限：5 → 6\n",
           "修改\t资产\t打印机\t期初月份：2024年1月 → ；期初累计折旧：1,200.50 → "
           "；期初已提月数：12 → ",
           "修改\t类别\t电子设备\t残值率：10% → 3%",
       }) {
    EXPECT_NE(std::string::npos, log.find(entry)) << entry << "\n" << log;
  }
}

TEST_F(PlanCommandsTest, RefusesWithOneLineAndWritesNothing) {
  const std::string before = test::readFile(m_path);
  const std::string category = "category" + m_database + " --name 电子设备";
  const std::string asset = "asset" + m_database + " --name 打印机";
  const std::string opening = "opening" + m_database + " --name 打印机";
  const std::string balance = " --month 2024-01 --accumulated 100 --months 3";
  const struct {
    std::string arguments;
    std::string says;
  } cases[] = {
      {"category", "usage"},
      {"category" + m_database + " --years 3", "usage"},
      {"category" + m_database + " --name 办公设备 --years 3", "no category named '办公设备'"},
      {category + " --years 0", "malformed years '0'"},
      {category + " --years 101", "malformed years '101'"},
      {category + " --years 2.5", "malformed years '2.5'"},
      {category + " --years", "missing value after --years"},
      {category + " --residual 100", "malformed residual rate '100'"},
      {category + " --residual 4.555", "malformed residual rate '4.555'"},
      {category + " --method 直线法",
       "unknown method '直线法' (expected 年限平均法, 双倍余额递减法 or 年数总和法)"},
      {category + " --apply-to-assets yes", "unexpected argument 'yes'"},
      {"category --db " + shellQuoted(m_dir.file("none.sdb")), "none.sdb"},
      {"asset" + m_database + " --years 3", "usage"},
      {"asset" + m_database + " --name 扫描仪 --years 3", "no asset named '扫描仪'"},
      {asset + " --years -1", "malformed years '-1'"},
      {asset + " --residual 1/2", "malformed residual rate '1/2'"},
      {asset + " --method 工作量法", "unknown method '工作量法'"},
      {asset + " --apply-to-assets", "unexpected argument '--apply-to-assets'"},
      {"opening" + m_database + " --name 打印机 --month 2024-01 --accumulated 100", "usage"},
      {opening + " --clear" + balance, "usage"},
      {opening + " --month 2024-13 --accumulated 100 --months 3", "malformed month '2024-13'"},
      {opening + " --month 2024-1 --accumulated 100 --months 3", "malformed month '2024-1'"},
      {opening + " --month 2024-01 --accumulated -5 --months 3", "malformed amount '-5'"},
      {opening + " --month 2024-01 --accumulated 1.234 --months 3", "malformed amount '1.234'"},
      {opening + " --month 2024-01 --accumulated 100 --months -1", "malformed months '-1'"},
      {opening + " --month 2024-01 --accumulated 100 --months 2.5", "malformed months '2.5'"},
      {opening + " --clear", "'打印机' has no opening balance"},
      {"opening" + m_database + " --name 扫描仪" + balance, "no asset named '扫描仪'"},
      // 打印机: 7,200.00 at 10 % over 5 years leaves 6,480.00 to charge in 60 months.
      {opening + " --month 2024-01 --accumulated 6,480.01 --months 3",
       "期初累计折旧不能超过原值减残值。"},
      {opening + " --month 2024-01 --accumulated 100 --months 61",
       "期初已提月数不能超过使用年限的月数。"},
  };
  for (const auto& c : cases) expectRefused(c.arguments, c.says);
  EXPECT_TRUE(before == test::readFile(m_path)) << "the file was changed";
  EXPECT_FALSE(std::filesystem::exists(m_dir.file("none.sdb")));
}

}  // namespace
}  // namespace fa
