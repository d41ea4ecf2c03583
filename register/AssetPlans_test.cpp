/*
 * Runs the plan functions on a database made anew for each test and checks what they return, what
 * later reads give and what the change log says. The tests of stored plans add an asset, change a
 * category, a plan or an opening balance, and read the result back through the fixture's helpers.
 * Steps within a test build on one another, so their order matters. The last test checks only how
 * residual rates are read from text and printed.
 */
#include "register/AssetPlans.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "register/Assets.h"
#include "register/ChangeLog.h"
#include "register/Register.h"
#include "register/Settings.h"
#include "register/StoredAsset.h"
#include "store/Schema.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

using Failure = Outcome::Failure;
using Method = DepreciationMethod;

// A new register whose today is 17 September 2010.
class AssetPlansTest : public testing::Test {
 protected:
  // The clock is passed in, so no result depends on the day the tests run. The file must exist
  // before open, and a failed ASSERT here keeps the test body from running on a register that is
  // not open.
  void SetUp() override {
    m_reg = std::make_unique<Register>(RegisterOptions{kBusyTimeoutMs, [] {
                                                         return Moment{{2010, 9, 17}, 9, 30, 5};
                                                       }});
    ASSERT_EQ("", schema::createDatabase(m_dir.file("test.sdb"), {"123456", {}}).error);
    ASSERT_TRUE(m_reg->open(m_dir.file("test.sdb")).ok());
  }

  Register& reg() { return *m_reg; }

  static AssetFields asset(const std::string& name, const std::string& category,
                           const std::string& cost) {
    AssetFields fields;
    fields.category = category;
    fields.received = Date{2010, 1, 10};
    fields.start = Date{2010, 1, 15};
    fields.name = name;
    fields.quantity = "1";
    fields.cost = cost;
    fields.department = 1;
    return fields;
  }

  // Gives the plan in force, whether from the asset's own row or implied by its stored amount; a
  // test that must tell the two apart checks rows itself.
  AssetPlan planOf(const std::string& name) {
    AssetPlan plan;
    EXPECT_TRUE(readAssetPlan(reg(), name, plan).ok()) << name;
    return plan;
  }

  std::string monthlyOf(const std::string& name) {
    StoredAsset stored;
    EXPECT_TRUE(readStoredAsset(reg(), name, stored).ok()) << name;
    return stored.monthly;
  }

  // Relies on readChangeLog listing the newest entry first.
  std::string lastLogDetails() {
    std::vector<LogEntry> log;
    EXPECT_TRUE(readChangeLog(reg(), {}, log).ok());
    return log.empty() ? std::string() : log.front().details;
  }

  // Declared before the register and so destroyed after it: the register is gone before its
  // directory is.
  test::TempDir m_dir;
  std::unique_ptr<Register> m_reg;
};

TEST_F(AssetPlansTest, AnAssetTakesItsCategorysSettingsAndKeepsThemThroughRenames) {
  CategorySettings electronic;
  ASSERT_EQ(1, readCategorySetting(reg(), "电子设备", electronic).rows);
  EXPECT_EQ("5", electronic.years);
  EXPECT_EQ(kDefaultResidualRate, electronic.residualRate);
  electronic.years = "3";
  // Rates are in hundredths of a percent: 450 is 4.5 %.
  electronic.residualRate = 450;
  electronic.method = Method::SumOfYears;
  const Outcome stored = storeCategorySettings(reg(), "电子设备", electronic, false);
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(0, stored.rows);
  EXPECT_EQ("有效期限：5 → 3；残值率：10% → 4.5%；折旧方法：年限平均法 → 年数总和法",
            lastLogDetails());

  ASSERT_TRUE(addAsset(reg(), asset("笔记本", "电子设备", "8800")).ok());
  EXPECT_EQ((AssetPlan{3, 450, Method::SumOfYears}), planOf("笔记本"));
  // The stored monthly amount is the straight line of the asset's own life
  // and rate: 8,800 x 95.5 % / 3 / 12.
  EXPECT_NEAR(8800 * 0.955 / 3 / 12, std::stod(monthlyOf("笔记本")), 1e-9);

  // A rename of the asset and of the category carries the settings.
  AssetFields renamed = asset("笔记本电脑", "电子设备", "8800");
  ASSERT_TRUE(modifyAsset(reg(), "笔记本", renamed).ok());
  EXPECT_EQ((AssetPlan{3, 450, Method::SumOfYears}), planOf("笔记本电脑"));
  // The old name is the key and the new one travels in the settings; the other values are those
  // already stored.
  electronic.name = "电脑设备";
  ASSERT_TRUE(storeCategorySettings(reg(), "电子设备", electronic, false).ok());
  CategorySettings after;
  ASSERT_EQ(1, readCategorySetting(reg(), "电脑设备", after).rows);
  EXPECT_EQ(450, after.residualRate);
  EXPECT_EQ(Method::SumOfYears, after.method);

  // A delete takes them with it: an asset of the same name added later takes
  // the category's again.
  ASSERT_TRUE(storeAssetPlan(reg(), "笔记本电脑", {7, 0, Method::DoubleDeclining}).ok());
  // The plan just stored differs from the category's in years, rate and method, so a row left
  // behind by the delete would show in the last check.
  ASSERT_TRUE(deleteAssets(reg(), "笔记本电脑").ok());
  ASSERT_TRUE(addAsset(reg(), asset("笔记本电脑", "电脑设备", "8800")).ok());
  EXPECT_EQ((AssetPlan{3, 450, Method::SumOfYears}), planOf("笔记本电脑"));
}

TEST_F(AssetPlansTest, ACategorysSettingsReachItsAssetsOnlyWhenAsked) {
  ASSERT_TRUE(addAsset(reg(), asset("打印机", "电子设备", "7200")).ok());
  CategorySettings settings{"电子设备", "4", 500, Method::DoubleDeclining};
  ASSERT_TRUE(storeCategorySettings(reg(), "电子设备", settings, false).ok());
  EXPECT_EQ((AssetPlan{5, kDefaultResidualRate, Method::StraightLine}), planOf("打印机"));

  const Outcome applied = storeCategorySettings(reg(), "电子设备", settings, true);
  ASSERT_TRUE(applied.ok());
  EXPECT_EQ(1, applied.rows);
  EXPECT_EQ((AssetPlan{4, 500, Method::DoubleDeclining}), planOf("打印机"));
  // 7,200 x 95 % / 4 / 12 = 142.50, a straight line although the asset's method is now double
  // declining.
  EXPECT_NEAR(7200 * 0.95 / 4 / 12, std::stod(monthlyOf("打印机")), 1e-9);
  EXPECT_NE(std::string::npos, lastLogDetails().find("使用年限：5 → 4")) << lastLogDetails();

  // Years that cannot be used are not applied to anything.
  settings.years = "0";
  EXPECT_EQ(Failure::BadYearsOfUse,
            storeCategorySettings(reg(), "电子设备", settings, true).failure);
  EXPECT_EQ((AssetPlan{4, 500, Method::DoubleDeclining}), planOf("打印机"));
}

TEST_F(AssetPlansTest, AnOlderAssetReadsAsThePlanItsStoredAmountImplies) {
  ASSERT_TRUE(addAsset(reg(), asset("车床", "生产设备", "12000")).ok());
  // Leaves the asset with only its stored monthly amount, 12,000 x 90 % / 10 / 12 = 90, from which
  // the read gets back 10,800 / (90 x 12) = 10 years.
  ASSERT_TRUE(reg().db().execute("DELETE FROM 资产折旧"));
  AssetPlan plan;
  const Outcome read = readAssetPlan(reg(), "车床", plan);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(0, read.rows);
  EXPECT_EQ((AssetPlan{10, kDefaultResidualRate, Method::StraightLine}), plan);
  // A modify of only its quantity gives it no plan of its own.
  AssetFields fields = asset("车床", "生产设备", "12000");
  fields.quantity = "2";
  fields.department = 1;
  ASSERT_TRUE(modifyAsset(reg(), "车床", fields).ok());
  EXPECT_EQ(0, readAssetPlan(reg(), "车床", plan).rows);
}

TEST_F(AssetPlansTest, AnOpeningBalanceMustFitTheAssetsCostAndLife) {
  ASSERT_TRUE(addAsset(reg(), asset("厂房设备", "生产设备", "120000")).ok());
  struct Case {
    const char* what;
    OpeningBalance opening;
    Failure failure;
  };
  // Amounts are in hundredths of a yuan. At 10 % residual a cost of 120,000 leaves 108,000.00 to
  // depreciate, 10,800,000 here, over 10 years or 120 months. Once all 120 months are taken the
  // amount must be the whole 108,000.00, so 5,000,000 fits with 70 months but not with 120.
  const Case cases[] = {
      {"above cost less residual", {{2024, 1, 1}, 10'800'001, 70}, Failure::BadPlan},
      {"months beyond the life", {{2024, 1, 1}, 5'000'000, 121}, Failure::BadPlan},
      {"a whole life short of its amount", {{2024, 1, 1}, 5'000'000, 120}, Failure::BadPlan},
      {"below zero", {{2024, 1, 1}, -1, 70}, Failure::BadPlan},
      {"exactly at the limit", {{2024, 1, 1}, 10'800'000, 120}, Failure::None},
      {"the books' example", {{2024, 1, 1}, 5'000'000, 70}, Failure::None},
  };
  // The cases share one asset: a refused one must store nothing, and the last accepted one
  // replaces the one before it, which the reads below depend on.
  for (const Case& c : cases) {
    EXPECT_EQ(c.failure, storeOpeningBalance(reg(), "厂房设备", c.opening).failure) << c.what;
  }
  OpeningBalance opening;
  ASSERT_EQ(1, readOpeningBalance(reg(), "厂房设备", opening).rows);
  EXPECT_EQ((OpeningBalance{{2024, 1, 1}, 5'000'000, 70}), opening);
  // Compares the two accepted balances; their month is the same and so is not listed.
  EXPECT_EQ("期初累计折旧：108,000.00 → 50,000.00；期初已提月数：120 → 70", lastLogDetails());

  // A modify that leaves the opening balance above what is left is refused.
  AssetFields cheaper = asset("厂房设备", "生产设备", "50000");
  // 50,000 x 90 % = 45,000, less than the 50,000 the opening balance has already taken.
  EXPECT_EQ(Failure::BadPlan, modifyAsset(reg(), "厂房设备", cheaper).failure);

  // A rename carries it; a clear removes it.
  ASSERT_TRUE(modifyAsset(reg(), "厂房设备", asset("一号厂房设备", "生产设备", "120000")).ok());
  ASSERT_EQ(1, readOpeningBalance(reg(), "一号厂房设备", opening).rows);
  ASSERT_TRUE(clearOpeningBalance(reg(), "一号厂房设备").ok());
  EXPECT_EQ(0, readOpeningBalance(reg(), "一号厂房设备", opening).rows);
  EXPECT_EQ(Failure::AssetGone, clearOpeningBalance(reg(), "一号厂房设备").failure);

  // An opening balance another tool left without its asset is not taken by
  // a new asset of that name.
  ASSERT_TRUE(reg().db().execute(
      "INSERT INTO 资产期初 (固定资产名称, 期初月份, 期初累计折旧, 期初已提月数) "
      "VALUES ('新设备', '202401', 100, 1)"));
  // The insert above needs the table 资产期初, which the first balance stored in this test made.
  ASSERT_TRUE(addAsset(reg(), asset("新设备", "生产设备", "120000")).ok());
  EXPECT_EQ(0, readOpeningBalance(reg(), "新设备", opening).rows);
}

TEST_F(AssetPlansTest, RatesReadAsTypedAndPrintAsTheyWere) {
  struct Case {
    const char* typed;
    std::optional<int> rate;
  };
  // An empty optional means the text is refused. A full-width digit, blanks around the number and
  // a trailing % are accepted; a third decimal and 100 are not.
  const Case cases[] = {{"10", 1000},    {"4.5", 450}, {"4.50", 450}, {"０", 0},
                        {"99.99", 9999}, {"5%", 500},  {"100", {}},   {"4.555", {}},
                        {"-1", {}},      {"", {}},     {"abc", {}},   {" 7 ", 700}};
  for (const Case& c : cases) EXPECT_EQ(c.rate, residualRateOfText(c.typed)) << c.typed;
  for (const int rate : {0, 450, 1000, 9999, 5}) {
    EXPECT_EQ(rate, residualRateOfText(residualRateText(rate))) << rate;
  }
  EXPECT_EQ("4.5", residualRateText(450));
  EXPECT_EQ("10", residualRateText(1000));
}

}  // namespace
}  // namespace fa
