#include "reports/TableWorkbook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <pugixml.hpp>
#include <string>

#include "formats/PackageParts.h"
#include "testing/TestDatabase.h"
#include "testing/WorkbookReader.h"

namespace fa {
namespace {

// The smallest GIF: one transparent pixel.
const std::string kGif(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x21\xf9\x04"
    "\x01\x00\x00\x00\x00\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
    "\x44\x01\x00\x3b",
    43);

const SummaryTable kTable = {{"部门", "电子设备", "合计"},
                             {{"财务部", {1234.5, 1234.5}}, {"合计", {-0.01, 2000000}}}};

// The number format of a cell's style, and its value as stored.
struct NumberCell {
  bool numeric = false;
  std::string value;
  int numberFormat = -1;
};

NumberCell numberCell(const test::WorkbookReader& book, const std::string& name) {
  pugi::xml_document sheet, styles;
  opc::parseXml(sheet, book.sheetXml());
  opc::parseXml(styles, *book.package().find("xl/styles.xml"));
  const pugi::xml_node cell =
      sheet.select_node(("//*[local-name()='c'][@r='" + name + "']").c_str()).node();
  NumberCell n;
  n.numeric = cell && !cell.attribute("t") && cell.child("v");
  n.value = cell.child("v").text().get();
  const int style = cell.attribute("s").as_int();
  pugi::xml_node xf = styles.document_element().child("cellXfs").first_child();
  for (int i = 0; i < style && xf; ++i) xf = xf.next_sibling();
  n.numberFormat = xf.attribute("numFmtId").as_int(-1);
  return n;
}

TEST(TableWorkbook, FiguresAreNumericCellsUnderTheHeadingAndTitle) {
  test::TempDir dir;
  const std::string path = dir.file(allocationWorkbookName({2015, 3, 1}));
  EXPECT_EQ("2015年3月份折旧费用分配表.xlsx", allocationWorkbookName({2015, 3, 1}));
  EXPECT_EQ("2015年度折旧汇总.xlsx", yearWorkbookName(2015));
  ASSERT_TRUE(writeTableWorkbook(path, kTable, "某某公司", "2015年3月份折旧费用分配表", kGif).ok());
  test::WorkbookReader book;
  ASSERT_TRUE(book.read(path).ok());
  EXPECT_EQ("某某公司", book.text("A1"));
  EXPECT_EQ("2015年3月份折旧费用分配表", book.text("A3"));
  EXPECT_EQ("电子设备", book.text("B5"));
  EXPECT_EQ("财务部", book.text("A6"));
  EXPECT_TRUE(book.cell("A7").bold);
  const struct {
    const char* cell;
    const char* value;
  } figures[] = {{"B6", "1234.50"}, {"C6", "1234.50"}, {"B7", "-0.01"}, {"C7", "2000000.00"}};
  for (const auto& f : figures) {
    const NumberCell n = numberCell(book, f.cell);
    EXPECT_TRUE(n.numeric) << f.cell;
    EXPECT_EQ(f.value, n.value) << f.cell;
    EXPECT_EQ(4, n.numberFormat) << f.cell;  // #,##0.00
  }
  ASSERT_EQ(1u, book.pictures().size());
  EXPECT_DOUBLE_EQ(193, book.pictures()[0].left);
  EXPECT_EQ(kGif, book.pictures()[0].bytes);
}

TEST(TableWorkbook, ATargetThatIsNoFileIsLeftAloneAndNoPictureIsMadeUp) {
  test::TempDir dir;
  const std::string path = dir.file("a.xlsx");
  const std::string blocked = dir.file("sub");
  std::filesystem::create_directory(blocked);
  EXPECT_FALSE(writeTableWorkbook(blocked, kTable, "", "t", "").ok());
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
  ASSERT_TRUE(writeTableWorkbook(path, kTable, "", "t", "not a picture").ok());
  test::WorkbookReader book;
  ASSERT_TRUE(book.read(path).ok());
  EXPECT_TRUE(book.pictures().empty());
}

}  // namespace
}  // namespace fa
