#include "reports/ListWorkbook.h"

#include <gtest/gtest.h>

#include "formats/SheetTable.h"
#include "testing/TestDatabase.h"
#include "testing/WorkbookReader.h"

namespace fa {
namespace {

using Cells = std::vector<std::string>;

// The register's columns and two of a disposal's: every kind of column.
const Cells kHeader = {"资产类别", "入厂日期", "计提日期", "固定资产名称", "数量",
                       "原值",     "使用部门", "处置月份", "处置收入"};

TextTable sampleList() {
  TextTable list;
  list.header = kHeader;
  list.rows = {
      {2,
       {"电子设备", "2010-09-17", "", "打印机", "2", "1,500.00", "财务部", "2015-06", "-1,234.50"}},
      // Texts that do not read as their column's kind stay texts.
      {3,
       {"生产设备", "1900-02-28", "2010-02-30", "车床 & <b>", "007", "1500", "", "2015-13", "无"}},
      // Texts a sheet's XML cannot hold as they are.
      {4, {" 运输设备", "", "", "货车\r\n_x0041_\x01", "", "", "", "", ""}},
  };
  return list;
}

TEST(ListWorkbook, TypesEachCellByItsColumnAndKeepsOtherTexts) {
  test::TempDir dir;
  const std::string path = dir.file("list.xlsx");
  ASSERT_TRUE(writeListWorkbook(path, sampleList()).ok());
  test::WorkbookReader book;
  ASSERT_TRUE(book.read(path).ok());
  EXPECT_EQ("资产清单", book.sheetName());
  EXPECT_TRUE(book.cell("A1").bold);
  EXPECT_FALSE(book.cell("A2").bold);
  const struct {
    const char* cell;
    const char* type;
    const char* value;  // of a number
    const char* format;
    const char* text;  // of a string
  } cases[] = {
      {"B2", "n", "40438", "yyyy-mm-dd", ""},
      {"H2", "n", "42156", "yyyy-mm", ""},
      {"F2", "n", "1500.00", "#,##0.00", ""},
      {"I2", "n", "-1234.50", "#,##0.00", ""},
      {"E2", "n", "2", "0", ""},
      {"A2", "s", "", "General", "电子设备"},
      {"B3", "s", "", "General", "1900-02-28"},
      {"C3", "s", "", "General", "2010-02-30"},
      {"E3", "s", "", "General", "007"},
      {"F3", "s", "", "General", "1500"},
      {"H3", "s", "", "General", "2015-13"},
      {"I3", "s", "", "General", "无"},
  };
  for (const auto& c : cases) {
    const test::CellLook cell = book.cell(c.cell);
    EXPECT_EQ(c.type, cell.type) << c.cell;
    EXPECT_EQ(c.format, cell.numberFormat) << c.cell;
    if (cell.type == "n") {
      EXPECT_EQ(c.value, cell.value) << c.cell;
    } else {
      EXPECT_EQ(c.text, cell.text) << c.cell;
    }
  }
  EXPECT_EQ("", book.text("C2")) << "an empty date is no cell";
  EXPECT_NE(std::string::npos, book.sheetXml().find(R"(ySplit="1")")) << "the header is frozen";
}

// Read back, the workbook gives the list's texts, its amounts as plain
// numbers (which the import takes alike).
TEST(ListWorkbook, ReadsBackAsTheListItWasMadeFrom) {
  std::string bytes;
  ASSERT_TRUE(listWorkbookBytes(sampleList(), bytes).ok());
  TextTable table;
  ASSERT_EQ("", readSheetTable(bytes, table).error);
  EXPECT_EQ(kHeader, table.header);
  TextTable want = sampleList();
  want.rows[0].cells[5] = "1500";
  want.rows[0].cells[8] = "-1234.5";
  want.rows[2].cells.resize(4);
  ASSERT_EQ(want.rows.size(), table.rows.size());
  for (std::size_t r = 0; r < want.rows.size(); ++r) {
    EXPECT_EQ(want.rows[r].line, table.rows[r].line) << r;
    EXPECT_EQ(want.rows[r].cells, table.rows[r].cells) << r;
  }
}

}  // namespace
}  // namespace fa
