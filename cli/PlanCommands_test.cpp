#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "register/AssetPlans.h"
#include "register/Assets.h"
#include "register/ChangeLog.h"
#include "register/Register.h"
#include "register/TaxSettings.h"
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

  CategoryTax categoryTaxOf(const std::string& name) const {
    Register reg;
    CategoryTax tax;
    EXPECT_TRUE(reg.open(m_path).ok() && readCategoryTax(reg, name, tax).ok()) << name;
    return tax;
  }

  AssetTax assetTaxOf(const std::string& name) const {
    Register reg;
    AssetTax tax;
    EXPECT_TRUE(reg.open(m_path).ok() && readAssetTax(reg, name, tax).ok()) << name;
    return tax;
  }

  std::size_t logSize() const {
    Register reg;
    std::vector<LogEntry> log;
    EXPECT_TRUE(reg.open(m_path).ok() && readChangeLog(reg, {}, log).ok());
    return log.size();
  }

  std::string m_path = m_dir.file("plans.sdb");
  std::string m_database = " --db " + shellQuoted(m_path);
};

// The listing's header, and the tax columns of the delivered categories
// without settings of their own: their classes, the class's minimum years
// and the book's rate (both empty), 年限平均法.
const std::string kListHeader =
    "类别名称\t有效期限\t残值率\t折旧方法\t税收分类\t税收年限\t税收方法\t税收残值率\n";
const std::string kElectronicsTax = "\t电子设备\t\t年限平均法\t\n";
const std::string kMachineryTax = "\t飞机、火车、轮船、机器、机械和其他生产设备\t\t年限平均法\t\n";
const std::string kVehiclesTax = "\t飞机、火车、轮船以外的运输工具\t\t年限平均法\t\n";

TEST_F(PlanCommandsTest, ListsAndStoresACategorysSettings) {
  const std::string kept = "；已有资产保持各自的设置，新添加的资产采用这些设置\n";
  const struct {
    std::string arguments;
    std::string out;
  } steps[] = {
      {"category" + m_database, kListHeader + "电子设备\t5\t10\t年限平均法" + kElectronicsTax +
                                    "生产设备\t10\t10\t年限平均法" + kMachineryTax +
                                    "运输设备\t5\t10\t年限平均法" + kVehiclesTax},
      {"category" + m_database + " --name 电子设备 --years 3 --residual 4.5",
       "已保存类别“电子设备”：有效期限 3，残值率 4.5%，年限平均法" + kept},
      {"category" + m_database + " --name 生产设备 --method 双倍余额递减法 --residual ５％",
       "已保存类别“生产设备”：有效期限 10，残值率 5%，双倍余额递减法" + kept},
      {"category" + m_database, kListHeader + "电子设备\t3\t4.5\t年限平均法" + kElectronicsTax +
                                    "生产设备\t10\t5\t双倍余额递减法" + kMachineryTax +
                                    "运输设备\t5\t10\t年限平均法" + kVehiclesTax},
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
      {"category", "用法："},
      {"category" + m_database + " --years 3", "用法："},
      {"category" + m_database + " --name 办公设备 --years 3", "没有名为“办公设备”的资产类别"},
      {category + " --years 0", "使用年限“0”不正确"},
      {category + " --years 101", "使用年限“101”不正确"},
      {category + " --years 2.5", "使用年限“2.5”不正确"},
      {category + " --years", "--years 后缺少取值"},
      {category + " --residual 100", "残值率“100”不正确"},
      {category + " --residual 4.555", "残值率“4.555”不正确"},
      {category + " --method 直线法",
       "折旧方法“直线法”不正确，应为年限平均法、双倍余额递减法或年数总和法"},
      {category + " --apply-to-assets yes", "无法识别的参数“yes”"},
      {"category --db " + shellQuoted(m_dir.file("none.sdb")), "none.sdb"},
      {"asset" + m_database + " --years 3", "用法："},
      {"asset" + m_database + " --name 扫描仪 --years 3", "没有名为“扫描仪”的资产"},
      {asset + " --years -1", "使用年限“-1”不正确"},
      {asset + " --residual 1/2", "残值率“1/2”不正确"},
      {asset + " --method 工作量法", "折旧方法“工作量法”不正确"},
      {asset + " --apply-to-assets", "无法识别的参数“--apply-to-assets”"},
      {"opening" + m_database + " --name 打印机 --month 2024-01 --accumulated 100", "用法："},
      {opening + " --clear" + balance, "用法："},
      {opening + " --month 2024-13 --accumulated 100 --months 3", "月份“2024-13”格式不正确"},
      {opening + " --month 2024-1 --accumulated 100 --months 3", "月份“2024-1”格式不正确"},
      {opening + " --month 2024-01 --accumulated -5 --months 3", "期初累计折旧“-5”不正确"},
      {opening + " --month 2024-01 --accumulated 1.234 --months 3", "期初累计折旧“1.234”不正确"},
      {opening + " --month 2024-01 --accumulated 100 --months -1", "期初已提月数“-1”不正确"},
      {opening + " --month 2024-01 --accumulated 100 --months 2.5", "期初已提月数“2.5”不正确"},
      {opening + " --clear", "“打印机”没有期初数"},
      {"opening" + m_database + " --name 扫描仪" + balance, "没有名为“扫描仪”的资产"},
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

TEST_F(PlanCommandsTest, StoresTaxSettingsKeepingWhatIsNotGiven) {
  using M = DepreciationMethod;
  const std::string category = "category" + m_database + " --name 电子设备";
  const std::string saved = "已保存类别“电子设备”的税收设置：税收分类 ";
  const struct {
    std::string options;
    std::string out;
    CategoryTax tax;
  } steps[] = {
      {" --tax-years 4",
       saved + "电子设备，税收年限 4，税收方法 年限平均法，税收残值率 同账面\n",
       {TaxClass::Electronics, 4, M::StraightLine, {}}},
      // A class by a part of its name; the years kept suit it too.
      {" --tax-class 运输工具 --tax-residual 5",
       saved + "飞机、火车、轮船以外的运输工具，税收年限 4，税收方法 年限平均法，税收残值率 5%\n",
       {TaxClass::Vehicles, 4, M::StraightLine, 500}},
      {" --tax-years 默认 --tax-residual 默认 --tax-method 双倍余额递减法",
       saved + "飞机、火车、轮船以外的运输工具，税收年限 4（最低年限），税收方法 双倍余额递减法，"
               "税收残值率 同账面\n",
       {TaxClass::Vehicles, {}, M::DoubleDeclining, {}}},
      // A book option and a tax option: both stored, each said.
      {" --years 3 --tax-class 电子设备",
       "已保存类别“电子设备”：有效期限 3，残值率 10%，年限平均法；已有资产保持各自的设置，"
       "新添加的资产采用这些设置\n" +
           saved + "电子设备，税收年限 3（最低年限），税收方法 双倍余额递减法，税收残值率 同账面\n",
       {TaxClass::Electronics, {}, M::DoubleDeclining, {}}},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(step.out, ran(category + step.options).out) << step.options;
    EXPECT_EQ(step.tax, categoryTaxOf("电子设备")) << step.options;
  }
  EXPECT_NE(std::string::npos, ran("category" + m_database)
                                   .out.find("电子设备\t3\t10\t年限平均法\t电子设备\t\t"
                                             "双倍余额递减法\t\n"));

  const std::string asset = "asset" + m_database + " --name 打印机";
  const struct {
    std::string options;
    AssetTax tax;
    int years;
  } assetSteps[] = {
      {" --deduct-at-once yes", {true, {}}, 5},
      {" --tax-basis 7,000.00", {true, 700'000}, 5},
      {" --tax-basis 原值 --deduct-at-once no", {false, {}}, 5},
      {" --years 6 --tax-basis 100", {false, 10'000}, 6},
  };
  for (const auto& step : assetSteps) {
    EXPECT_EQ("", ran(asset + step.options).out) << step.options;
    EXPECT_EQ(step.tax, assetTaxOf("打印机")) << step.options;
    EXPECT_EQ(step.years, planOf("打印机").years) << step.options;
  }
  const std::string log = ran("log" + m_database + " --name 打印机").out;
  EXPECT_NE(std::string::npos, log.find("一次性扣除：否 → 是")) << log;
  EXPECT_NE(std::string::npos, log.find("计税基础：同原值 → 7,000.00")) << log;
}

TEST_F(PlanCommandsTest, ARefusedTaxSettingWritesNothingElseEither) {
  {
    // Put into use before 2018 and above 5,000.00: no one-time deduction.
    Register reg;
    ASSERT_TRUE(reg.open(m_path).ok());
    ASSERT_TRUE(
        addAsset(reg, {"运输设备", Date{2017, 6, 1}, Date{2017, 6, 1}, "旧货车", "1", "72000", 5})
            .ok());
  }
  const std::string before = test::readFile(m_path);
  const std::size_t logged = logSize();
  const std::string category = "category" + m_database + " --name 电子设备";
  const std::string asset = "asset" + m_database + " --name 打印机";
  const struct {
    std::string arguments;
    std::string says;
  } cases[] = {
      {category + " --tax-class 家具柜", "税收分类“家具柜”不存在"},
      // 设备 is part of two classes' names.
      {category + " --tax-class 设备", "税收分类“设备”不存在"},
      {category + " --tax-years 0", "税收年限“0”应为 1 到 100 的整数，或“默认”"},
      {category + " --tax-years 1", "税收年限不能少于电子设备最低折旧年限3年的60%（至少2年）！"},
      {category + " --tax-class 房屋 --tax-years 5", "房屋、建筑物最低折旧年限20年"},
      {category + " --tax-method 直线法",
       "税收方法“直线法”应为年限平均法、双倍余额递减法或年数总和法"},
      {category + " --tax-residual 100", "税收残值率“100”应为 0 到 99.99 之间的百分数"},
      // A book option and a tax option: either refused, neither is stored.
      {category + " --years 0 --tax-years 4", "使用年限“0”不正确"},
      {category + " --years 3 --apply-to-assets --tax-years 1", "至少2年"},
      {"category" + m_database + " --tax-years 4", "用法："},
      {"category" + m_database + " --name 办公设备 --tax-years 4", "没有名为“办公设备”的资产类别"},
      {asset + " --deduct-at-once maybe", "一次性扣除“maybe”应为 yes 或 no"},
      {asset + " --tax-basis -5", "计税基础“-5”应为不小于零的金额，如 1,200.50，或“原值”"},
      {asset + " --tax-basis 1.234", "计税基础“1.234”应为不小于零的金额"},
      {"asset" + m_database + " --name 扫描仪 --deduct-at-once yes", "没有名为“扫描仪”的资产"},
      {"asset" + m_database + " --name 旧货车 --years 8 --deduct-at-once yes",
       "“旧货车”不能一次性扣除："},
  };
  for (const auto& c : cases) expectRefused(c.arguments, c.says);
  EXPECT_TRUE(before == test::readFile(m_path)) << "the file was changed";
  EXPECT_EQ(logged, logSize());
  EXPECT_EQ(5, planOf("旧货车").years);
}

}  // namespace
}  // namespace fa
