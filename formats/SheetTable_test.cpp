/*
 * Checks readSheetTable against workbooks written as XML in memory, so no test needs a file on
 * disk. text, number and row write cells and rows, workbookParts wraps them in the parts of a
 * workbook, and zipped packs those into the bytes the reader takes. A test may change the parts
 * before packing, or the archive after it, to get an unusual or damaged workbook. Most tests walk
 * a table of cases and put the case's `what` into the failure message. Readable workbooks are
 * compared by line and cell, refused ones by a fragment of the error sentence.
 */
#include "formats/SheetTable.h"

#include <gtest/gtest.h>

#include <map>

#include "formats/CellName.h"
#include "formats/ZipPackage.h"
#include "testing/MemoryLimit.h"

namespace fa {
namespace {

using Cells = std::vector<std::string>;
using Parts = std::map<std::string, std::string>;

// The namespace of the workbook, sheet, styles and shared strings elements. Each part has to
// declare it, as the elements would otherwise belong to no namespace.
const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves twice: as the namespace of the r: prefix that links a sheet to its relationship, and as
// the stem of each relationship's Type, for example kRel + "/worksheet".
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Cell styles of the test workbooks, by index: 0 General, 1 built-in date
// 14, 2 yyyy-mm-dd, 3 a Chinese year and month, 4 a time, 5 the built-in
// Chinese date 31, 6 a number format with y and d in quotes, 7 #,##0.00.
const std::string kStyles =
    "<styleSheet xmlns=\"" + kMain +
    "\"><numFmts count=\"4\">"
    R"(<numFmt numFmtId="164" formatCode="yyyy\-mm\-dd"/>)"
    R"(<numFmt numFmtId="165" formatCode="[$-804]YYYY&quot;年&quot;M&quot;月&quot;"/>)"
    R"(<numFmt numFmtId="166" formatCode="h:mm:ss"/>)"
    R"(<numFmt numFmtId="167" formatCode="&quot;yd&quot;#,##0.00"/>)"
    "</numFmts><cellXfs count=\"8\">"
    R"(<xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/>)"
    R"(<xf numFmtId="165"/><xf numFmtId="166"/><xf numFmtId="31"/>)"
    R"(<xf numFmtId="167"/><xf numFmtId="4"/>)"
    "</cellXfs></styleSheet>";

// The parts of a workbook whose first sheet holds `sheetData` (the rows,
// and anything after <sheetData>, such as merged cells), with the shared
// strings `strings` (<si> items).
Parts workbookParts(const std::string& sheetData, const std::string& strings = "",
                    const std::string& workbookPr = "") {
  // The namespace of the .rels parts themselves. It differs from kRel, which only types the
  // relationships inside them.
  const std::string rels = "http://schemas.openxmlformats.org/package/2006/relationships";
  // The sheet part opens <sheetData> but leaves closing it to the caller, so that <mergeCells> can
  // follow as a sibling. `sheetData` must therefore contain "</sheetData>" even for an empty
  // sheet; without it the sheet is damaged XML. `workbookPr` goes before <sheets>. Targets in
  // workbook.xml.rels are relative to xl/, so "worksheets/sheet1.xml" names
  // xl/worksheets/sheet1.xml.
  return {
      {"[Content_Types].xml",
       R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
      {"_rels/.rels", "<Relationships xmlns=\"" + rels + "\"><Relationship Id=\"rId1\" Type=\"" +
                          kRel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel + "\">" +
                              workbookPr +
                              "<sheets><sheet name=\"清单\" sheetId=\"1\" r:id=\"rId1\"/>"
                              "</sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"" + rels + "\"><Relationship Id=\"rId1\" Type=\"" + kRel +
           "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
           kRel + "/styles\" Target=\"styles.xml\"/><Relationship Id=\"rId3\" Type=\"" + kRel +
           "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
      {"xl/styles.xml", kStyles},
      {"xl/sharedStrings.xml", "<sst xmlns=\"" + kMain + "\">" + strings + "</sst>"},
      {"xl/worksheets/sheet1.xml",
       "<worksheet xmlns=\"" + kMain + "\"><sheetData>" + sheetData + "</worksheet>"},
  };
}

// Packs the parts in the map's order, sorted by name, so the same parts always give the same order
// of entries.
std::string zipped(const Parts& parts) {
  std::vector<ZipSource> entries;
  for (const auto& [name, data] : parts) entries.push_back({name, data});
  std::string bytes;
  // EXPECT and not ASSERT, because a fatal assertion can only stand in a function returning void.
  // A failed packing marks the test as failed, and the test goes on with whatever `bytes` holds.
  EXPECT_TRUE(makeZip(entries, bytes).ok());
  return bytes;
}

// An inline text cell.
std::string text(const std::string& where, const std::string& value) {
  // `value` goes in unescaped, so a caller must pass text that is valid XML content. An empty
  // `where` gives r="", the cell whose column has to follow from its place in the row.
  return "<c r=\"" + where + "\" t=\"inlineStr\"><is><t>" + value + "</t></is></c>";
}
// `style` is an index into the cellXfs of kStyles, not a number format id: style 2 leads to format
// 164, yyyy-mm-dd. `value` is a string so that the exact spelling, such as 1E-3, reaches the
// reader.
std::string number(const std::string& where, const std::string& value, int style = 0) {
  return "<c r=\"" + where + "\" s=\"" + std::to_string(style) + "\"><v>" + value + "</v></c>";
}
// `r` counts from 1 and isn't checked against the cells' references; the refusal of A2 inside row
// 1 depends on that.
std::string row(int r, const std::string& cells) {
  return "<row r=\"" + std::to_string(r) + "\">" + cells + "</row>";
}

// An expected table row. `cells` ends at the last cell with a text: with two captions, a row whose
// second cell is a formula without a value is expected as {"3000"}, while an empty cell before a
// text stays as "".
struct Row {
  int line;
  Cells cells;
};

// Day 40438 is 2010-09-17 in the 1900 date system. The 1904 system starts 1462 days later, so the
// same date is 38976 there. Days 59, 60 and 61 pin the spreadsheet's leap day of 1900, which the
// calendar lacks: 60 reads as 1900-02-29 and 61 as 1900-03-01. A negative number can't be a date
// and stays "-1".
TEST(SheetTable, ReadsCellsAsTheSheetShowsThem) {
  // In the merge case A2:A4 overrides the "x" that A4 holds itself, and row 5, just below the
  // range, stays empty in column A. B1:C1 repeats its caption and so widens the header to three
  // columns, while D2:D9 lies right of the last caption and adds nothing.
  const struct {
    const char* what;
    Parts parts;
    // The sheet's row number of the header: 3 when the first two rows are missing. An empty sheet
    // is expected to give 1 with an empty header.
    int headerLine;
    Cells header;
    std::vector<Row> rows;
  } cases[] = {
      {"shared strings, rich text runs without their phonetic guide",
       workbookParts(row(1, R"(<c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)") +
                         row(2, R"(<c r="A2" t="s"><v>2</v></c><c r="B2" t="s"><v>1</v></c>)") +
                         "</sheetData>",
                     "<si><t>资产类别</t></si><si><t xml:space=\"preserve\"> 原值 </t></si>"
                     "<si><r><t>打印</t></r><r><rPr><b/></rPr><t>机_x000D_</t></r>"
                     "<rPh sb=\"0\" eb=\"1\"><t>ダ</t></rPh></si>"),
       1,
       {"资产类别", " 原值 "},
       {{2, {"打印机\r", " 原值 "}}}},
      {"inline strings and columns by their references",
       workbookParts(row(1, text("A1", "名称") + text("C1", "部门")) + row(2, text("C2", "仓库")) +
                     "</sheetData>"),
       1,
       {"名称", "", "部门"},
       {{2, {"", "", "仓库"}}}},
      {"numbers as their shortest text",
       workbookParts(row(1, text("A1", "n")) + row(2, number("A2", "1500")) +
                     row(3, number("A3", "1500.5")) + row(4, number("A4", "0.30000000000000004")) +
                     row(5, number("A5", "-3")) + row(6, number("A6", "1E-3")) +
                     row(7, number("A7", "1500", 7)) + row(8, number("A8", "40438", 6)) +
                     row(9, number("A9", "1234567890123")) + "</sheetData>"),
       1,
       {"n"},
       {{2, {"1500"}},
        {3, {"1500.5"}},
        {4, {"0.30000000000000004"}},
        {5, {"-3"}},
        {6, {"0.001"}},
        {7, {"1500"}},
        {8, {"40438"}},
        {9, {"1234567890123"}}}},
      {"dates by built-in and custom formats",
       workbookParts(row(1, text("A1", "d")) + row(2, number("A2", "40438", 1)) +
                     row(3, number("A3", "40438.75", 2)) + row(4, number("A4", "40438", 3)) +
                     row(5, number("A5", "0.5", 4)) + row(6, number("A6", "40438", 5)) +
                     row(7, number("A7", "59", 1)) + row(8, number("A8", "60", 1)) +
                     row(9, number("A9", "61", 1)) + row(10, number("A10", "-1", 1)) +
                     "</sheetData>"),
       1,
       {"d"},
       {{2, {"2010-09-17"}},
        {3, {"2010-09-17"}},
        {4, {"2010-09"}},
        {5, {"12:00:00"}},
        {6, {"2010-09-17"}},
        {7, {"1900-02-28"}},
        {8, {"1900-02-29"}},
        {9, {"1900-03-01"}},
        {10, {"-1"}}}},
      {"dates of the 1904 date system",
       workbookParts(row(1, text("A1", "d")) + row(2, number("A2", "38976", 2)) + "</sheetData>",
                     "", R"(<workbookPr date1904="1"/>)"),
       1,
       {"d"},
       {{2, {"2010-09-17"}}}},
      {"formulas by their cached values; booleans and errors as shown",
       workbookParts(row(1, text("A1", "a") + text("B1", "b")) +
                     row(2, R"(<c r="A2"><f>B2*2</f><v>3000</v></c><c r="B2"><f>A9</f></c>)") +
                     row(3, R"(<c r="A3" t="str"><f>"打"&amp;"印机"</f><v>打印机</v></c>)"
                            R"(<c r="B3" t="b"><v>1</v></c>)") +
                     row(4, R"(<c r="A4" t="e"><f>NA()</f><v>#N/A</v></c>)") + "</sheetData>"),
       1,
       {"a", "b"},
       {{2, {"3000"}}, {3, {"打印机", "TRUE"}}, {4, {"#N/A"}}}},
      {"a merged category over three rows, a merged caption over two columns",
       workbookParts(row(1, text("A1", "类别") + text("B1", "名称")) +
                     row(2, text("A2", "电子设备") + text("B2", "打印机")) +
                     row(3, text("B3", "电脑")) + row(4, text("A4", "x") + text("B4", "屏幕")) +
                     row(5, text("B5", "车床")) + "</sheetData>" +
                     R"(<mergeCells><mergeCell ref="A2:A4"/><mergeCell ref="B1:C1"/>)"
                     R"(<mergeCell ref="D2:D9"/></mergeCells>)"),
       1,
       {"类别", "名称", "名称"},
       {{2, {"电子设备", "打印机"}},
        {3, {"电子设备", "电脑"}},
        {4, {"电子设备", "屏幕"}},
        {5, {"", "车床"}}}},
      {"a header below a title row gap, empty rows left out",
       workbookParts(row(3, text("B3", "名称")) + row(4, R"(<c r="B4" s="1"/>)") +
                     row(6, text("B6", "打印机")) + "</sheetData>"),
       3,
       {"", "名称"},
       {{6, {"", "打印机"}}}},
      {"an empty sheet", workbookParts("</sheetData>"), 1, {}, {}},
      {"a header only",
       workbookParts(row(1, text("A1", "名称")) + "</sheetData>"),
       1,
       {"名称"},
       {}},
      {"one row without row and cell references",
       workbookParts("<row>" + text("", "名称") + "</row><row>" + text("", "打印机") +
                     "</row></sheetData>"),
       1,
       {"名称"},
       {{2, {"打印机"}}}},
  };
  for (const auto& c : cases) {
    TextTable table;
    // Comparing the error with "" instead of asking ok() makes a failure print the reason. ASSERT
    // ends the whole test here, so later cases don't run.
    ASSERT_EQ("", readSheetTable(zipped(c.parts), table).error) << c.what;
    EXPECT_EQ(c.headerLine, table.headerLine) << c.what;
    EXPECT_EQ(c.header, table.header) << c.what;
    // Has to be fatal: the loop below indexes both lists by the expected count.
    ASSERT_EQ(c.rows.size(), table.rows.size()) << c.what;
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
      EXPECT_EQ(c.rows[r].line, table.rows[r].line) << c.what << ", row " << r;
      EXPECT_EQ(c.rows[r].cells, table.rows[r].cells) << c.what << ", row " << r;
    }
  }
}

// The first sheet is the first the workbook lists, whatever its part is called.
TEST(SheetTable, ReadsTheFirstSheetInTheWorkbooksOrder) {
  // The usual sheet1.xml becomes the second tab, yet keeps the lower sheetId, the first
  // relationship and the usual part name. A reader going by any of these would return 第二张.
  Parts parts = workbookParts(row(1, text("A1", "第二张")) + "</sheetData>");
  parts["xl/workbook.xml"] = "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
                             "\"><sheets><sheet name=\"甲\" sheetId=\"2\" r:id=\"rId9\"/>"
                             "<sheet name=\"乙\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
  // Added after the other relationships, with a target starting with "/", which counts from the
  // package root and not from xl/.
  parts["xl/_rels/workbook.xml.rels"].insert(
      parts["xl/_rels/workbook.xml.rels"].find("</Relationships>"),
      "<Relationship Id=\"rId9\" Type=\"" + kRel + "/worksheet\" Target=\"/xl/other.xml\"/>");
  // The elements carry a prefix instead of the default namespace, so they are found only when
  // matched by namespace and local name.
  parts["xl/other.xml"] =
      "<x:worksheet xmlns:x=\"" + kMain +
      "\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\" "
      "t=\"inlineStr\"><x:is><x:t>第一张</x:t></x:is></x:c></x:row></x:sheetData></x:worksheet>";
  TextTable table;
  ASSERT_EQ("", readSheetTable(zipped(parts), table).error);
  EXPECT_EQ(Cells{"第一张"}, table.header);
}

// A zip archive whose directory says the sheet unpacks to 768 MB.
std::string bombOf(std::string archive) {
  const std::string name = "xl/worksheets/sheet1.xml";
  // Walks the central directory, whose entries start with this signature. In an entry the unpacked
  // size is at offset 24 and the name at offset 46. The data and the local header stay as they
  // were, so only the declared size is too large.
  for (std::size_t at = archive.find("PK\x01\x02"); at != std::string::npos;
       at = archive.find("PK\x01\x02", at + 4)) {
    if (archive.compare(at + 46, name.size(), name) != 0) continue;
    // Little-endian 0x30000000, which is 805306368 bytes or 768 MB. The replacement needs the
    // explicit length 4, as a C string would end at the first zero byte.
    const char size[4] = {0, 0, 0, 0x30};
    archive.replace(at + 24, 4, size, 4);
  }
  return archive;
}

TEST(SheetTable, RefusesWhatIsNoReadableWorkbookAndKeepsTheTable) {
  Parts noSheet = workbookParts("</sheetData>");
  noSheet["xl/workbook.xml"] = "<workbook xmlns=\"" + kMain + "\"><sheets/></workbook>";
  Parts missingSheet = workbookParts("</sheetData>");
  // Only the part goes; its relationship still names it.
  missingSheet.erase("xl/worksheets/sheet1.xml");
  // The list has one shared text, index 0, and the cell asks for index 1, the first one past the
  // end.
  Parts badString = workbookParts(row(1, R"(<c r="A1" t="s"><v>1</v></c>)") + "</sheetData>",
                                  "<si><t>名称</t></si>");
  const struct {
    const char* what;
    // The .xls case needs just the eight-byte signature of a compound file. Old workbooks and
    // encrypted .xlsx files both start with it, which is why one message names both.
    std::string bytes;
    // A fragment searched for within the error, so the rest of the sentence may change freely.
    std::string says;
  } cases[] = {
      {"not a zip archive", "资产类别,原值\n打印机,100\n", "文件不是 Excel 工作簿（.xlsx）"},
      {"an old .xls or encrypted workbook",
       std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "x",
       "旧版的 Excel 工作簿（.xls）或加密的工作簿"},
      {"a zip archive of something else", zipped({{"mimetype", "text/plain"}}),
       "文件不是 Excel 工作簿（.xlsx）"},
      {"a workbook without sheets", zipped(noSheet), "工作簿中没有工作表"},
      {"a sheet its relationship names but the archive lacks", zipped(missingSheet),
       "找不到其中的第一张工作表"},
      {"damaged sheet XML",
       zipped(workbookParts(row(1, text("A1", "名称")) + "<row r=\"2\"></sheetData>")),
       "工作簿已损坏：无法读取其中的 xl/worksheets/sheet1.xml"},
      {"a shared string that is not there", zipped(badString), "单元格 A1 引用的共享文字不存在"},
      {"a cell outside its row", zipped(workbookParts(row(1, text("A2", "x")) + "</sheetData>")),
       "单元格位置“A2”不正确"},
      {"a part that would unpack to 768 MB",
       bombOf(zipped(workbookParts(row(1, text("A1", "x")) + "</sheetData>"))),
       "xl/worksheets/sheet1.xml 过大（解压后超过 512 MB）"},
  };
  for (const auto& c : cases) {
    TextTable table;
    // Filled beforehand so that a reader which clears or fills the table before it fails is caught
    // below.
    table.header = {"kept"};
    const std::string error = readSheetTable(c.bytes, table).error;
    EXPECT_NE(std::string::npos, error.find(c.says)) << c.what << ": " << error;
    EXPECT_EQ(Cells{"kept"}, table.header) << c.what;
  }
}

// XFD is column 24*676 + 6*26 + 4 = 16384, far past the limit of 64. The expected error is the one
// about the header, so the merge must not be what stops the reading.
TEST(SheetTable, RefusesASheetOfTooManyCellsBeforeMakingThem) {
  // A caption in the last column and a merge over a million rows: a small
  // file naming some 17 billion cells.
  const std::string sheet = row(1, text("XFD1", "名称")) + row(2, text("A2", "x")) +
                            row(1048576, text("A1048576", "y")) + "</sheetData>" +
                            R"(<mergeCells><mergeCell ref="A2:XFD1048576"/></mergeCells>)";
  TextTable table;
  EXPECT_NE(std::string::npos,
            readSheetTable(zipped(workbookParts(sheet)), table).error.find("表头超过 64 列"));
}

// What a small file claims costs nothing: a sheet of empty cells, shared
// texts no cell shows and a merge down the whole sheet are read in memory
// bounded by what the file holds, and a merge fills only the rows that hold
// texts of their own.
TEST(SheetTable, WhatTheFileOnlyClaimsCostsNothing) {
  // Comes first, so that a platform without the memory limit doesn't build the large workbooks for
  // nothing.
  if (const char* reason = test::memoryLimitSkipReason()) GTEST_SKIP() << reason;
  std::string emptyRow;
  for (int c = 0; c < 16000; ++c) emptyRow += "<c/>";
  std::string emptyCells = row(1, text("A1", "名称"));
  // Rows 2 to 399 are 398 rows of 16000 cells, 6368000 in all. None holds a text, so no table row
  // is expected.
  for (int r = 2; r < 400; ++r) emptyCells += row(r, emptyRow);
  std::string emptyStrings;
  // These take indexes 0 to 4999999, so the one real text added after them has index 5000000, the
  // number cell B2 refers to. Changing the count means changing that cell too.
  for (int s = 0; s < 5'000'000; ++s) emptyStrings += "<si/>";
  emptyStrings += "<si><t>打印机</t></si>";
  // Three captions, so that columns B and C of the merge A2:C1048576 count as part of the table.
  const std::string header = row(1, text("A1", "a") + text("B1", "b") + text("C1", "c"));
  const struct {
    const char* what;
    std::string bytes;
    // For the merge, rows 2 and 1048576 are expected and none between them, as only these two hold
    // a text. The last row's own "y" in column B gives way to the merge's "x".
    std::vector<Row> rows;
  } cases[] = {
      {"six million empty cells", zipped(workbookParts(emptyCells + "</sheetData>")), {}},
      {"five million empty shared texts",
       zipped(
           workbookParts(header + row(2, R"(<c r="B2" t="s"><v>5000000</v></c>)") + "</sheetData>",
                         emptyStrings)),
       {{2, {"", "打印机"}}}},
      {"a merge down the whole sheet",
       zipped(workbookParts(header + row(2, text("A2", "x")) + row(1048576, text("B1048576", "y")) +
                            "</sheetData>" +
                            R"(<mergeCells><mergeCell ref="A2:C1048576"/></mergeCells>)")),
       {{2, {"x", "x", "x"}}, {1048576, {"x", "x", "x"}}}},
  };
  for (const auto& c : cases) {
    // The workbooks are already built; only reading and comparing run under the limit. The lambda
    // reports by its result, so a wrong table and a failed reading look the same here, and `what`
    // tells just the case.
    EXPECT_TRUE(test::runsWithin(100, [&] {
      TextTable table;
      // The size is compared before the loop indexes table.rows.
      if (!readSheetTable(c.bytes, table).ok() || table.rows.size() != c.rows.size()) return false;
      for (std::size_t r = 0; r < c.rows.size(); ++r) {
        if (table.rows[r].line != c.rows[r].line || table.rows[r].cells != c.rows[r].cells)
          return false;
      }
      return true;
    })) << c.what;
  }
}

// A list beyond the limits is refused at once, with the limits named.
TEST(SheetTable, AListBeyondTheLimitsIsRefused) {
  std::string wide;
  // One caption more than the 64 allowed.
  for (int c = 1; c <= 65; ++c) wide += text(cellName(1, c), "列" + std::to_string(c));
  std::string tall = row(1, text("A1", "名称"));
  // Rows 2 to 1000002 are 1000001 table rows, one over the limit, as the header in row 1 doesn't
  // count. Their cells have no reference and share one text, which keeps the XML of each row
  // short.
  for (int r = 2; r <= 1'000'002; ++r)
    tall += "<row r=\"" + std::to_string(r) + "\"><c t=\"s\"><v>0</v></c></row>";
  const struct {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"65 captions", zipped(workbookParts(row(1, wide) + "</sheetData>")), "表头超过 64 列"},
      {"a cell of 5000 bytes",
       zipped(workbookParts(row(1, text("A1", std::string(5000, 'x'))) + "</sheetData>")),
       "单元格 A1 的内容超过 4096 字节"},
      {"a million and one rows", zipped(workbookParts(tall + "</sheetData>", "<si><t>x</t></si>")),
       "超过 1000000 行"},
  };
  for (const auto& c : cases) {
    TextTable table;
    const std::string error = readSheetTable(c.bytes, table).error;
    // Each refusal must carry the common wording about the limits as well as the limit that was
    // passed, so an error for another reason doesn't satisfy the case.
    EXPECT_NE(std::string::npos, error.find("清单的限度")) << c.what << ": " << error;
    EXPECT_NE(std::string::npos, error.find(c.says)) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace fa
