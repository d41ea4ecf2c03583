// Workbooks as LibreOffice (headless) writes and reads them: a sheet it saved
// from a CSV file imports as that file does, and the register's list as a
// workbook shows the list's dates and amounts. Each test skips when
// LibreOffice is not installed.

#include <gtest/gtest.h>

#include <filesystem>

#include "formats/CsvTable.h"
#include "formats/SheetTable.h"
#include "register/Register.h"
#include "reports/ListWorkbook.h"
#include "store/Schema.h"
#include "testing/LibreOffice.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

using test::convertWithLibreOffice;
using test::haveLibreOffice;

class SheetLibreOfficeTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!haveLibreOffice()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    ASSERT_EQ("", schema::createDatabase(m_path, {"123456", {}}).error);
    ASSERT_TRUE(m_register.open(m_path).ok());
    ASSERT_TRUE(addAsset(m_register,
                         {"电子设备", Date{2010, 9, 17}, std::nullopt, "打印机", "2", "1500", 2})
                    .ok());
    ASSERT_TRUE(addAsset(m_register, {"生产设备", Date{2009, 6, 1}, Date{2009, 7, 1}, "车床", "1",
                                      "1234567.5", 4})
                    .ok());
  }

  test::TempDir m_dir;
  std::string m_path = m_dir.file("list.sdb");
  Register m_register;
};

TEST_F(SheetLibreOfficeTest, ASheetSavedFromACsvFileImportsAsThatFileDoes) {
  const std::string csv = m_dir.file("assets.csv");
  test::writeFile(csv,
                  "资产类别,入厂日期,计提日期,固定资产名称,数量,原值,使用部门,备注\n"
                  "生产设备,2009-06-01,2009-07-01,铣床,1,12000,生产部,旧\n"
                  "运输设备,2010-09-17,2010-10-01,货车,2,150000.5,销售部,\n"
                  "电子设备,2009-02-30,2009-03-01,打印机,x,100,仓库,\n");
  // Comma-separated UTF-8 with a header line; figures and ISO dates typed.
  const std::string xlsx =
      convertWithLibreOffice(csv, "xlsx", ".xlsx", m_dir.path(), "CSV:44,34,76,1,,1033,false,true");
  ASSERT_NE("", xlsx) << "LibreOffice did not convert the CSV file";

  TextTable fromCsv, fromSheet;
  ASSERT_EQ("", readCsvTable(test::readFile(csv), fromCsv).error);
  ASSERT_EQ("", readSheetTable(test::readFile(xlsx), fromSheet).error);
  ImportPlan csvPlan, sheetPlan;
  ASSERT_TRUE(planImport(m_register, fromCsv, csvPlan).ok());
  ASSERT_TRUE(planImport(m_register, fromSheet, sheetPlan).ok());
  ASSERT_EQ(4u, csvPlan.problems.size());
  EXPECT_EQ(csvPlan.problems, sheetPlan.problems);
  EXPECT_EQ(csvPlan.ignoredColumns, sheetPlan.ignoredColumns);

  // Without the bad row, the same assets.
  test::writeFile(csv, test::readFile(csv).substr(0, test::readFile(csv).rfind("电子设备")));
  const std::string good =
      convertWithLibreOffice(csv, "xlsx", ".xlsx", m_dir.path(), "CSV:44,34,76,1,,1033,false,true");
  ASSERT_NE("", good);
  ASSERT_EQ("", readCsvTable(test::readFile(csv), fromCsv).error);
  ASSERT_EQ("", readSheetTable(test::readFile(good), fromSheet).error);
  ASSERT_TRUE(planImport(m_register, fromCsv, csvPlan).ok());
  ASSERT_TRUE(planImport(m_register, fromSheet, sheetPlan).ok());
  ASSERT_TRUE(csvPlan.ok());
  ASSERT_EQ(2u, csvPlan.assets.size());
  ASSERT_EQ(csvPlan.assets.size(), sheetPlan.assets.size());
  for (std::size_t a = 0; a < csvPlan.assets.size(); ++a) {
    const AssetFields &want = csvPlan.assets[a], &got = sheetPlan.assets[a];
    EXPECT_EQ(want.category, got.category) << a;
    EXPECT_EQ(want.received, got.received) << a;
    EXPECT_EQ(want.start, got.start) << a;
    EXPECT_EQ(want.name, got.name) << a;
    EXPECT_EQ(want.quantity, got.quantity) << a;
    EXPECT_EQ(want.cost, got.cost) << a;
    EXPECT_EQ(want.department, got.department) << a;
  }
  EXPECT_EQ(csvPlan.lines, sheetPlan.lines);
}

TEST_F(SheetLibreOfficeTest, TheListWorkbookShowsItsDatesAndAmountsAsTheListDoes) {
  TextTable list;
  ASSERT_TRUE(readAssetList(m_register, list).ok());
  const std::string xlsx = m_dir.file("list.xlsx");
  ASSERT_TRUE(writeListWorkbook(xlsx, list).ok());
  // Saved as comma-separated UTF-8, cells as shown.
  const std::string csv = convertWithLibreOffice(xlsx, "csv:Text - txt - csv (StarCalc):44,34,76,1",
                                                 ".csv", m_dir.path());
  ASSERT_NE("", csv) << "LibreOffice did not open the workbook";
  TextTable shown;
  ASSERT_EQ("", readCsvTable(test::readFile(csv), shown).error);
  EXPECT_EQ(list.header, shown.header);
  ASSERT_EQ(list.rows.size(), shown.rows.size());
  for (std::size_t r = 0; r < list.rows.size(); ++r) {
    // The CSV reader keeps no empty cells after a row's last text.
    std::vector<std::string> cells = list.rows[r].cells;
    while (!cells.empty() && cells.back().empty()) cells.pop_back();
    EXPECT_EQ(cells, shown.rows[r].cells) << r;
  }
  EXPECT_EQ("1,234,567.50", shown.rows[1].cells[5]);
  EXPECT_EQ("2009-07-01", shown.rows[1].cells[2]);
}

}  // namespace
}  // namespace fa
