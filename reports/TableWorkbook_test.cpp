#include "reports/TableWorkbook.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <filesystem>
#include <pugixml.hpp>
#include <string>

#include "formats/PackageParts.h"
#include "schedule/TaxWorksheet.h"
#include "testing/SchemaOrder.h"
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

// A PNG of that many pixels, for a picture under a table.
std::string pngOf(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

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
  // The heading beside the logo's column, the title over the whole table.
  EXPECT_EQ("某某公司", book.text("B1"));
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
  EXPECT_DOUBLE_EQ(4, book.pictures()[0].left);
  EXPECT_EQ(kGif, book.pictures()[0].bytes);
  // Every row has room around its text, and the sheet prints one page wide.
  EXPECT_GE(book.rowHeight(1), 36);
  EXPECT_GE(book.rowHeight(6), 20);
  EXPECT_GE(book.rowHeight(7), 20);
  EXPECT_NE(std::string::npos, book.sheetXml().find(R"(fitToPage="1")"));
  EXPECT_NE(std::string::npos, book.sheetXml().find(R"(fitToWidth="1")"));
}

// A picture given with a table stands under it, on rows that reach to its
// foot, at the top those rows' heights add up to.
TEST(TableWorkbook, APictureStandsUnderTheTableOnRowsOfItsOwn) {
  test::TempDir dir;
  const std::string path = dir.file("year.xlsx");
  const std::string png = pngOf(3, 2);
  ASSERT_TRUE(
      writeTableWorkbook(path, kTable, "某某公司", "2015年度折旧汇总", kGif, {png, 300, 100}).ok());
  test::WorkbookReader book;
  ASSERT_TRUE(book.read(path).ok());
  ASSERT_EQ(2u, book.pictures().size());
  EXPECT_EQ(kGif, book.pictures()[0].bytes);
  const test::Picture& chart = book.pictures()[1];
  EXPECT_EQ(png, chart.bytes);
  EXPECT_EQ("image/png", chart.contentType);
  EXPECT_DOUBLE_EQ(300, chart.width);
  EXPECT_DOUBLE_EQ(100, chart.height);
  // Rows 1 to 7 hold the heading, the title and the table; row 8 is a gap.
  double top = 0;
  for (int r = 1; r <= 8; ++r) {
    ASSERT_GT(book.rowHeight(r), 0) << r;
    top += book.rowHeight(r);
  }
  EXPECT_DOUBLE_EQ(top, chart.top);
  double under = 0;
  for (int r = 9; book.rowHeight(r) > 0; ++r) under += book.rowHeight(r);
  EXPECT_GE(under, chart.height);
  EXPECT_LT(under, chart.height + 20);

  // No picture of the table's own: none is made up for bytes that are none.
  ASSERT_TRUE(writeTableWorkbook(path, kTable, "", "t", "", {"not a picture", 300, 100}).ok());
  test::WorkbookReader without;
  ASSERT_TRUE(without.read(path).ok());
  EXPECT_TRUE(without.pictures().empty());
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

// The worksheet of 2024 with one laptop of 7,200.00 deducted at once, which
// the books charge 1,296.00 that year.
SummaryTable laptopWorksheet() {
  TaxLineYear laptop;
  laptop.name = "笔记本电脑";
  laptop.taxClass = TaxClass::Electronics;
  laptop.policy = TaxPolicy::AtOnce;
  laptop.costCents = laptop.basisCents = 720'000;
  laptop.bookYearCents = laptop.bookAccumulatedCents = 129'600;
  laptop.taxYearCents = laptop.taxAccumulatedCents = 720'000;
  laptop.generalYearCents = 216'000;
  TaxWorksheet sheet = emptyTaxWorksheet(2024);
  addTaxLine(sheet, laptop);
  return taxTable(sheet);
}

// The worksheet's rows: 行次 and 项目 as texts, the form's cells as numbers,
// the cells the form has none of left empty, and its total, the first row,
// in bold.
TEST(TableWorkbook, AWorksheetKeepsItsItemsAsTextsAndItsGapsEmpty) {
  test::TempDir dir;
  const std::string path = dir.file(taxWorkbookName(2024));
  EXPECT_EQ("2024年度资产折旧、摊销及纳税调整明细表（A105080）.xlsx", taxWorkbookName(2024));
  const SummaryTable table = laptopWorksheet();
  ASSERT_TRUE(writeTableWorkbook(path, table, "某某公司", taxWorkbookTitle(2024), kGif).ok());
  test::WorkbookReader book;
  ASSERT_TRUE(book.read(path).ok());
  EXPECT_EQ("2024年度资产折旧、摊销及纳税调整明细表（A105080）", book.text("A3"));
  EXPECT_EQ("项目", book.text("B5"));
  EXPECT_EQ("纳税调整金额（9=2-5）", book.text("K5"));
  EXPECT_TRUE(book.cell("K5").wrapped);
  EXPECT_EQ(5 + 27, book.lastTextRow());

  // Sheet row 6 is the form's row 1, row 11 its row 6 (电子设备), row 13 its
  // row 8, the first of the 其中 rows, which have no column 9; row 18 is its
  // row 11 (the one-time deductions). Rows 1 to 7 have no columns 6 and 7.
  const struct {
    const char* cell;
    const char* shows;  // empty: an empty cell
  } cells[] = {
      {"A6", "1"},         {"B6", "一、固定资产（2+3+4+5+6+7）"},
      {"C6", "7,200.00"},  {"D6", "1,296.00"},
      {"H6", ""},          {"I6", ""},
      {"K6", "-5,904.00"}, {"C7", "0.00"},
      {"A11", "6"},        {"B11", "（五）电子设备"},
      {"G11", "7,200.00"}, {"H11", ""},
      {"K13", ""},         {"A16", "10.1"},
      {"H18", "2,160.00"}, {"I18", "5,040.00"},
      {"K18", ""},         {"A32", "17"},
      {"J32", "0.00"},     {"K32", ""},
  };
  for (const auto& c : cells) {
    const test::CellLook look = book.cell(c.cell);
    EXPECT_EQ(c.shows, look.text) << c.cell;
    if (std::string_view(c.cell).front() >= 'C' && *c.shows != '\0') {
      EXPECT_EQ("n", look.type) << c.cell;
      EXPECT_EQ("#,##0.00", look.numberFormat) << c.cell;
    }
    if (*c.shows == '\0') {
      EXPECT_EQ("", look.value) << c.cell;
      EXPECT_TRUE(look.bordered) << c.cell;
    }
  }
  // The total is the first row, not the last.
  EXPECT_TRUE(book.cell("A6").bold);
  EXPECT_TRUE(book.cell("C6").bold);
  EXPECT_FALSE(book.cell("C32").bold);
  // A long 项目 wraps, and its row is made high enough for it.
  EXPECT_TRUE(book.cell("B13").wrapped);
  EXPECT_GT(book.rowHeight(13), 2 * 14.0);
  EXPECT_EQ(0, book.rowHeight(11));
  // It prints landscape, one page wide.
  EXPECT_NE(std::string::npos, book.sheetXml().find(R"(orientation="landscape")"));
  EXPECT_NE(std::string::npos, book.sheetXml().find(R"(fitToWidth="1")"));
  std::set<std::string> checked;
  for (const ZipPart& part : book.package().parts()) {
    if (!part.name.ends_with(".xml")) continue;
    for (const std::string& fault : test::schemaOrderFaults(part.name, part.data, checked))
      ADD_FAILURE() << fault;
  }
  EXPECT_EQ(1u, checked.count("x:worksheet"));
}

}  // namespace
}  // namespace fa
