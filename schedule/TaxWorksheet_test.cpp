// The tax side beside the books: an asset's tax depreciation year by year,
// and the year's A105080 worksheet, reconciled with the schedules.

#include "schedule/TaxWorksheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "register/Amount.h"
#include "register/AssetPlans.h"
#include "register/Assets.h"
#include "register/Disposals.h"
#include "register/Register.h"
#include "register/TaxSettings.h"
#include "schedule/MonthClose.h"
#include "schedule/Schedule.h"
#include "schedule/YearSummary.h"
#include "store/Schema.h"
#include "testing/DamagedDatabases.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

using Cents = std::int64_t;
using Method = DepreciationMethod;

class TaxWorksheetTest : public testing::Test {
 protected:
  void SetUp() override { open("test.sdb"); }
  // A new register in the file of this name.
  void open(const std::string& file) {
    ASSERT_EQ("", schema::createDatabase(m_dir.file(file), {"123456", {}}).error);
    ASSERT_TRUE(m_reg.open(m_dir.file(file)).ok());
  }
  void add(const std::string& name, const std::string& category, const std::string& cost,
           Date received, Date start, AssetPlan plan, int department = 1) {
    AssetFields fields;
    fields.category = category;
    fields.received = received;
    fields.start = start;
    fields.name = name;
    fields.quantity = "1";
    fields.cost = cost;
    fields.department = department;
    fields.plan = plan;
    ASSERT_TRUE(addAsset(m_reg, fields).ok()) << name;
  }
  std::map<int, TaxAssetYear> yearsOf(const std::string& name) {
    std::vector<TaxAssetYear> years;
    EXPECT_TRUE(assetTaxYears(m_reg.db(), name, years).ok()) << name;
    std::map<int, TaxAssetYear> byYear;
    for (const TaxAssetYear& y : years) byYear[y.year] = y;
    return byYear;
  }
  TaxWorksheet sheetOf(int year) {
    TaxWorksheet sheet;
    EXPECT_TRUE(taxWorksheet(m_reg.db(), year, sheet).ok());
    return sheet;
  }
  test::TempDir m_dir;
  Register m_reg;
};

const TaxWorksheetRow& rowOf(const TaxWorksheet& sheet, std::string_view number) {
  for (const TaxWorksheetRow& row : sheet.rows) {
    if (row.number == number) return row;
  }
  ADD_FAILURE() << "no row " << number;
  return sheet.rows.front();
}
Cents cell(const TaxWorksheet& sheet, std::string_view number, int column) {
  const std::optional<Cents>& value = rowOf(sheet, number).cells.at(column - 1);
  EXPECT_TRUE(value.has_value()) << "row " << number << " column " << column;
  return value.value_or(-1);
}

// A laptop deducted at once: the year it is put into use takes its whole
// cost; the books then catch up year by year, and the adjustments add up to
// the residual value the books keep.
TEST_F(TaxWorksheetTest, AOneTimeDeductionIsAdjustedBackOverTheBooksLife) {
  struct Case {
    Date start;  // 计提日期: the books charge from the next month
    std::map<int, std::array<Cents, 3>> years;  // book, tax, adjustment
  } cases[] = {
      {{2023, 12, 1},
       {{2024, {129'600, 720'000, -590'400}},
        {2025, {129'600, 0, 129'600}},
        {2026, {129'600, 0, 129'600}},
        {2027, {129'600, 0, 129'600}},
        {2028, {129'600, 0, 129'600}}}},
      // A 计提日期 in January starts the books in February.
      {{2024, 1, 1},
       {{2024, {118'800, 720'000, -601'200}},
        {2025, {129'600, 0, 129'600}},
        {2026, {129'600, 0, 129'600}},
        {2027, {129'600, 0, 129'600}},
        {2028, {129'600, 0, 129'600}},
        {2029, {10'800, 0, 10'800}}}},
  };
  for (const Case& c : cases) {
    open(storedDateText(c.start) + ".sdb");
    add("笔记本电脑", "电子设备", "7200", {2023, 12, 5}, c.start, {5, 1000, Method::StraightLine});
    ASSERT_TRUE(storeAssetTax(m_reg, "笔记本电脑", {true, std::nullopt}).ok());
    const std::map<int, TaxAssetYear> years = yearsOf("笔记本电脑");
    std::map<int, std::array<Cents, 3>> got;
    Cents adjustments = 0;
    for (const auto& [year, y] : years) {
      got[year] = {y.bookCents, y.taxCents, y.adjustmentCents};
      adjustments += y.adjustmentCents;
    }
    EXPECT_EQ(c.years, got) << dateText(c.start);
    EXPECT_EQ(-72'000, adjustments) << dateText(c.start);
    // The worksheet of 2024 carries it in 电子设备 and in the deduction's rows.
    const TaxWorksheet sheet = sheetOf(2024);
    const Cents book2024 = c.years.at(2024)[0];
    EXPECT_EQ(720'000, cell(sheet, "6", 1));
    EXPECT_EQ(book2024, cell(sheet, "6", 2));
    EXPECT_EQ(720'000, cell(sheet, "6", 5));
    EXPECT_EQ(book2024 - 720'000, cell(sheet, "6", 9));
    for (const char* row : {"11", "11.2"}) {
      EXPECT_EQ(720'000, cell(sheet, row, 5)) << row;
      // The general rule: 3 years, 10 % kept, from January: 12 x 180.00.
      EXPECT_EQ(216'000, cell(sheet, row, 6)) << row;
      EXPECT_EQ(720'000 - 216'000, cell(sheet, row, 7)) << row;
      EXPECT_EQ(720'000, cell(sheet, row, 8)) << row;
    }
    // In 2025 tax charges nothing: no longer above the general rule.
    EXPECT_EQ(0, cell(sheetOf(2025), "11.2", 5));
  }
}

TEST(TaxLife, TheDeductionFallsInTheYearOfTheMonthAfterItIsPutIntoUse) {
  const struct {
    Date received;
    int year;
  } cases[] = {{{2018, 12, 3}, 2019}, {{2020, 11, 30}, 2020}, {{2020, 12, 1}, 2021}};
  for (const auto& c : cases) {
    TaxTerms terms;
    terms.basisCents = 1'000'000;
    terms.plan = {3, 500, Method::StraightLine};
    terms.generalYears = 3;
    terms.atOnce = true;
    terms.firstMonth = monthAfter(c.received);
    const TaxLife life(terms);
    EXPECT_EQ(0, life.accumulatedThrough({c.year - 1, 12, 1})) << dateText(c.received);
    EXPECT_EQ(1'000'000, life.accumulatedThrough({c.year, 12, 1})) << dateText(c.received);
    EXPECT_EQ(TaxPolicy::AtOnce, life.policy());
  }
}

// Book life 12 years, tax life 10 (the class's minimum), no residual: both
// charged monthly as the schedule rounds.
TEST_F(TaxWorksheetTest, ALongerBookLifeIsAdjustedByTheMonthlyDifference) {
  add("数控机床", "生产设备", "10000", {2020, 12, 10}, {2020, 12, 1},
      {12, 0, Method::StraightLine});
  const TaxWorksheet sheet = sheetOf(2021);
  EXPECT_EQ(83'328, cell(sheet, "3", 2));
  EXPECT_EQ(99'996, cell(sheet, "3", 5));
  EXPECT_EQ(-16'668, cell(sheet, "3", 9));
  EXPECT_EQ(-16'668, cell(sheet, "1", 9));
  // Straight-line over the minimum: no 其中 row.
  EXPECT_EQ(0, cell(sheet, "14", 5));
  EXPECT_EQ(-16'668, yearsOf("数控机床").at(2021).adjustmentCents);
}

TEST(TaxWorksheetRows, RowsAddUpAndTheColumnsFollowTheFormsRules) {
  // A line of each class under each policy, tax above and below the general rule.
  TaxWorksheet sheet = emptyTaxWorksheet(2024);
  Cents seed = 1;
  for (int c = 0; c < kTaxClassCount; ++c) {
    for (const TaxPolicy policy : {TaxPolicy::General, TaxPolicy::Accelerated, TaxPolicy::AtOnce}) {
      for (const bool beats : {true, false}) {
        TaxLineYear line;
        line.taxClass = static_cast<TaxClass>(c);
        line.policy = policy;
        line.costCents = 100'000 + seed * 7;
        line.bookYearCents = 10'000 + seed * 3;
        line.bookAccumulatedCents = 20'000 + seed * 5;
        line.basisCents = 100'000 + seed * 11;
        line.generalYearCents = 9'000 + seed;
        line.taxYearCents = line.generalYearCents + (beats ? 1'000 + seed : -seed);
        line.taxAccumulatedCents = 30'000 + seed * 13;
        addTaxLine(sheet, line);
        ++seed;
      }
    }
  }
  for (int column : {1, 2, 3, 4, 5, 8, 9}) {
    Cents classes = 0;
    for (const char* row : {"2", "3", "4", "5", "6", "7"}) classes += cell(sheet, row, column);
    EXPECT_EQ(cell(sheet, "1", column), classes) << "column " << column;
  }
  for (const TaxWorksheetRow& row : sheet.rows) {
    if (row.cells[8]) {
      EXPECT_EQ(*row.cells[1] - *row.cells[4], *row.cells[8]) << "row " << row.number;
      EXPECT_FALSE(row.cells[5] || row.cells[6]) << "row " << row.number;
    } else {
      EXPECT_EQ(*row.cells[4] - *row.cells[5], *row.cells[6]) << "row " << row.number;
    }
  }
  for (int column = 1; column <= 8; ++column) {
    EXPECT_EQ(cell(sheet, "11", column), cell(sheet, "11.1", column) + cell(sheet, "11.2", column));
  }
  // Only the lines whose tax beats the general rule, one accelerated and one
  // deducted at once per class.
  EXPECT_GT(cell(sheet, "14", 7), 0);
  EXPECT_GT(cell(sheet, "11.2", 7), 0);
  EXPECT_EQ(0, cell(sheet, "8", 5));
  // The form's rows, in its order.
  std::vector<std::string> numbers;
  for (const TaxWorksheetRow& row : sheet.rows) numbers.push_back(row.number);
  EXPECT_EQ((std::vector<std::string>{"1",    "2",    "3",    "4",    "5",    "6",    "7",
                                      "8",    "9",    "10",   "10.1", "10.2", "11",   "11.1",
                                      "11.2", "12",   "12.1", "12.2", "12.3", "12.4", "13",
                                      "13.1", "13.2", "14",   "15",   "16",   "17"}),
            numbers);
}

// A register of three categories set to three other classes, both policies,
// a disposal and closed months with a change after them: the worksheet's
// book columns are the year view's, and its tax total the sum of the
// assets' own years.
TEST_F(TaxWorksheetTest, TheWorksheetReconcilesWithTheYearViewAndTheAssetsYears) {
  ASSERT_TRUE(
      storeCategoryTax(m_reg, "电子设备",
                       {TaxClass::Furniture, std::nullopt, Method::StraightLine, std::nullopt})
          .ok());
  ASSERT_TRUE(
      storeCategoryTax(m_reg, "生产设备", {TaxClass::Buildings, 12, Method::StraightLine, 0}).ok());
  ASSERT_TRUE(storeCategoryTax(m_reg, "运输设备",
                               {TaxClass::Other, 3, Method::DoubleDeclining, std::nullopt})
                  .ok());
  add("办公家具", "电子设备", "4800", {2022, 6, 1}, {2022, 6, 1}, {5, 500, Method::StraightLine});
  add("打印机", "电子设备", "3000", {2023, 3, 8}, {2023, 3, 8}, {3, 1000, Method::StraightLine}, 2);
  add("仓库", "生产设备", "900000", {2021, 1, 5}, {2021, 1, 5}, {20, 500, Method::StraightLine}, 3);
  add("叉车", "运输设备", "85000.5", {2022, 9, 1}, {2022, 9, 1}, {4, 500, Method::SumOfYears}, 4);
  add("货车", "运输设备", "120000", {2023, 11, 1}, {2023, 11, 1}, {4, 500, Method::StraightLine});
  ASSERT_TRUE(storeAssetTax(m_reg, "打印机", {true, std::nullopt}).ok());
  ASSERT_TRUE(storeAssetTax(m_reg, "叉车", {false, 8'000'000}).ok());
  ASSERT_TRUE(disposeAsset(m_reg, {"办公家具", {2024, 7, 1}, "出售", "1,000.00", ""}).ok());
  for (int m = 1; m <= 3; ++m) ASSERT_TRUE(closeMonth(m_reg, {2024, m, 1}).ok());
  // A change after the close: the open months respread it.
  ASSERT_TRUE(storeAssetPlan(m_reg, "货车", {5, 500, Method::StraightLine}).ok());

  Schedule july(m_reg.db());
  ASSERT_TRUE(july.recompute({2024, 7, 1}, kNoCategoryChosen));
  Cents furnitureInJuly = -1;
  for (int r = 0; r < july.grid(0).rowCount(); ++r) {
    if (july.rowKind(0, r) == RowKind::AssetLine &&
        july.grid(0).textView(r, col::kName) == "办公家具") {
      furnitureInJuly =
          std::llround(amountOfText(july.grid(0).textView(r, col::kAccumulated)) * 100);
    }
  }
  ASSERT_GT(furnitureInJuly, 0);
  for (const int year : {2023, 2024, 2025}) {
    const TaxWorksheet sheet = sheetOf(year);
    const YearSummary view = yearSummary(m_reg.db(), year, {2026, 12, 14});
    EXPECT_EQ(std::llround(view.total.monthly[kScheduleGridCount] * 100), cell(sheet, "1", 2))
        << year;
    // The year view's December lists no asset disposed of before it: the
    // worksheet has the furniture's 已提折旧 of July 2024, its last month.
    const Cents disposed = year == 2024 ? furnitureInJuly : 0;
    EXPECT_EQ(std::llround(view.total.accumulated * 100) + disposed, cell(sheet, "1", 3)) << year;
    Cents book = 0, tax = 0;
    for (const char* name : {"办公家具", "打印机", "仓库", "叉车", "货车"}) {
      const std::map<int, TaxAssetYear> years = yearsOf(name);
      if (const auto found = years.find(year); found != years.end()) {
        book += found->second.bookCents;
        tax += found->second.taxCents;
      }
    }
    EXPECT_EQ(cell(sheet, "1", 2), book) << year;
    EXPECT_EQ(cell(sheet, "1", 5), tax) << year;
    EXPECT_EQ(cell(sheet, "1", 2) - cell(sheet, "1", 5), cell(sheet, "1", 9)) << year;
    // No asset of the electronics class or of machinery here.
    EXPECT_EQ(0, cell(sheet, "3", 1)) << year;
    EXPECT_EQ(0, cell(sheet, "6", 1)) << year;
  }
  // The furniture leaves in July 2024: counted up to it, not after.
  const std::map<int, TaxAssetYear> furniture = yearsOf("办公家具");
  EXPECT_EQ(2024, furniture.rbegin()->first);
  EXPECT_EQ(0, cell(sheetOf(2025), "4", 1) - 300'000);  // only the printer is left
  // The forklift's tax basis, not its cost, is charged: 3 years by double
  // declining from September 2022, its book rate of 5 % of 80,000.00 kept.
  Cents forklift = 0;
  for (const auto& [year, y] : yearsOf("叉车")) forklift += y.taxCents;
  EXPECT_EQ(8'000'000 - 400'000, forklift);
}

TEST_F(TaxWorksheetTest, SettingsAreCheckedAndLogged) {
  add("笔记本电脑", "电子设备", "7200", {2023, 12, 5}, {2023, 12, 1},
      {5, 1000, Method::StraightLine});
  add("厂房", "生产设备", "6000000", {2023, 12, 5}, {2023, 12, 1}, {20, 500, Method::StraightLine});
  const struct {
    const char* what;
    Outcome outcome;
    std::string detail;
  } refused[] = {
      {"3 years is the least for electronics' 60 %",
       storeCategoryTax(m_reg, "电子设备", {TaxClass::Machinery, 5, Method::StraightLine, {}}),
       "税收年限不能少于飞机、火车、轮船、机器、机械和其他生产设备最低折旧年限10年的60%"
       "（至少6年）！"},
      {"no such category",
       storeCategoryTax(m_reg, "办公设备", {TaxClass::Other, 3, Method::StraightLine, {}}),
       "没有名为“办公设备”的资产类别！"},
      {"above 5,000,000.00", storeAssetTax(m_reg, "厂房", {true, std::nullopt}),
       "“厂房”不能一次性扣除：原值不超过5,000.00元的资产，或2018年1月1日至2027年12月31日投入使用、"
       "原值不超过5,000,000.00元的设备（房屋、建筑物除外），才能一次性扣除！"},
      {"a negative basis", storeAssetTax(m_reg, "笔记本电脑", {false, -1}), "计税基础不能小于零！"},
      {"found before anything is written", checkAssetTax(m_reg, "厂房", {true, std::nullopt}),
       "“厂房”不能一次性扣除：原值不超过5,000.00元的资产，或2018年1月1日至2027年12月31日投入使用、"
       "原值不超过5,000,000.00元的设备（房屋、建筑物除外），才能一次性扣除！"},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(Outcome::Failure::BadPlan, r.outcome.failure) << r.what;
    EXPECT_EQ(r.detail, r.outcome.detail) << r.what;
  }
  EXPECT_EQ(refused[0].detail,
            categoryTaxFault({TaxClass::Machinery, 5, Method::StraightLine, {}}));
  EXPECT_EQ(Outcome::Failure::AssetGone, checkAssetTax(m_reg, "扫描仪", {}).failure);
  EXPECT_TRUE(checkAssetTax(m_reg, "笔记本电脑", {true, 700'000}).ok());
  EXPECT_TRUE(
      storeCategoryTax(m_reg, "生产设备", {TaxClass::Machinery, 6, Method::StraightLine, {}}).ok());
  EXPECT_TRUE(storeAssetTax(m_reg, "笔记本电脑", {true, 700'000}).ok());
  // Unchanged: nothing written.
  EXPECT_EQ(0, storeAssetTax(m_reg, "笔记本电脑", {true, 700'000}).rows);
  AssetTax tax;
  ASSERT_TRUE(readAssetTax(m_reg, "笔记本电脑", tax).ok());
  EXPECT_EQ((AssetTax{true, 700'000}), tax);
  std::vector<LogEntry> log;
  ASSERT_TRUE(readChangeLog(m_reg, "笔记本电脑", log).ok());
  ASSERT_FALSE(log.empty());
  EXPECT_EQ("一次性扣除：否 → 是；计税基础：同原值 → 7,000.00", log.front().details);
  log.clear();
  ASSERT_TRUE(readChangeLog(m_reg, "生产设备", log).ok());
  ASSERT_FALSE(log.empty());
  EXPECT_EQ("税收年限：按类别最低年限 → 6", log.front().details);
  // The settings follow a rename and go with a delete.
  AssetFields fields;
  fields.category = "电子设备";
  fields.received = Date{2023, 12, 5};
  fields.start = Date{2023, 12, 1};
  fields.name = "笔记本";
  fields.quantity = "1";
  fields.cost = "7200";
  fields.department = 1;
  ASSERT_TRUE(modifyAsset(m_reg, "笔记本电脑", fields).ok());
  ASSERT_TRUE(readAssetTax(m_reg, "笔记本", tax).ok());
  EXPECT_EQ((AssetTax{true, 700'000}), tax);
  // Through the asset's own write: refused whole, or stored with its entry.
  fields.name = "厂房二";
  fields.category = "生产设备";
  fields.cost = "6000000";
  fields.tax = AssetTax{true, std::nullopt};
  EXPECT_EQ(Outcome::Failure::BadPlan, addAsset(m_reg, fields).failure);
  EXPECT_EQ(Outcome::Failure::AssetGone, readAssetTax(m_reg, "厂房二", tax).failure);
  fields.cost = "4000000";
  ASSERT_TRUE(addAsset(m_reg, fields).ok());
  ASSERT_TRUE(readAssetTax(m_reg, "厂房二", tax).ok());
  EXPECT_TRUE(tax.deductAtOnce);
  fields.cost = "5000001";
  EXPECT_EQ(Outcome::Failure::BadPlan, modifyAsset(m_reg, "厂房二", fields).failure);
  fields.tax = AssetTax{false, 100};
  ASSERT_TRUE(modifyAsset(m_reg, "厂房二", fields).ok());
  ASSERT_TRUE(readAssetTax(m_reg, "厂房二", tax).ok());
  EXPECT_EQ((AssetTax{false, 100}), tax);
  ASSERT_TRUE(deleteAssets(m_reg, "笔记本").ok());
  add("笔记本", "电子设备", "7200", {2023, 12, 5}, {2023, 12, 1}, {5, 1000, Method::StraightLine});
  ASSERT_TRUE(readAssetTax(m_reg, "笔记本", tax).ok());
  EXPECT_EQ(AssetTax{}, tax);
}

}  // namespace
}  // namespace fa

namespace fa {
namespace {

// Another tool's table of the name: read as no settings, never written into.
TEST_F(TaxWorksheetTest, AnotherToolsTableOfTheNameIsReadAsNoSettings) {
  add("笔记本电脑", "电子设备", "7200", {2023, 12, 5}, {2023, 12, 1},
      {5, 1000, Method::StraightLine});
  ASSERT_TRUE(test::damage::run(m_dir.file("test.sdb"),
                                "CREATE TABLE 资产税收 (固定资产名称 TEXT, 扣除 TEXT); "
                                "INSERT INTO 资产税收 VALUES ('笔记本电脑', '是')"));
  AssetTax tax{true, 1};
  ASSERT_TRUE(readAssetTax(m_reg, "笔记本电脑", tax).ok());
  EXPECT_EQ(AssetTax{}, tax);
  EXPECT_EQ(129'600 - 216'000, cell(sheetOf(2024), "6", 9));  // tax: 3 years, 10 % kept
  EXPECT_FALSE(storeAssetTax(m_reg, "笔记本电脑", {true, std::nullopt}).ok());
  // Its rows neither follow a rename nor go with a delete.
  ASSERT_TRUE(deleteAssets(m_reg, "笔记本电脑").ok());
}

}  // namespace
}  // namespace fa
