/*
 * Each test loads a workbook, mostly from the one template, changes or refuses to change it, and
 * checks the outcome. Where the result matters, the workbook is saved into a temporary folder and
 * the saved file is parsed by a separate reader, so the checks are made on the written parts and
 * not on the state in memory. The expected values lean on the template's own content: its captions
 * in rows 3 to 5, and the bordered 10-point cells of row 6, which serve as the pattern for further
 * rows.
 */
#include "formats/XlsxWorkbook.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "formats/SheetCells.h"
#include "testing/TestDatabase.h"
#include "testing/WorkbookReader.h"

namespace fa {
namespace {

// The tests only read this file; the one that tries to save over its template works on a copy.
const std::string kTemplate = FA_TEMPLATE_PATH;
// Eight signature bytes and 18 of filler make the 26. The length must follow the literal when it
// changes. No real image data is needed, as a picture is recognised here by how its bytes begin.
const std::string kPng("\x89PNG\r\n\x1a\n-rest-of-a-picture", 26);

// Uses EXPECT, because the ASSERT macros return from the function and so need one that returns
// void. After a failed save or read the caller's own checks still run, on whatever the reader
// holds. A second call with the same dir writes to the same out.xlsx.
test::WorkbookReader readBack(const XlsxWorkbook& book, const test::TempDir& dir) {
  const std::string path = dir.file("out.xlsx");
  const Status saved = book.save(path);
  EXPECT_TRUE(saved.ok()) << saved.error;
  test::WorkbookReader reader;
  const Status read = reader.read(path);
  EXPECT_TRUE(read.ok()) << read.error;
  return reader;
}

// The workbook cannot be copied, so it leaves by move. A failed load is reported here, and the
// test goes on with an unloaded book whose writes do nothing.
XlsxWorkbook loadTemplate() {
  XlsxWorkbook book;
  const Status loaded = book.load(kTemplate);
  EXPECT_TRUE(loaded.ok()) << loaded.error;
  return book;
}

// Each text reads back exactly as a spreadsheet reads the cell (cellText
// undoes the _xHHHH_ escapes as spreadsheets do).
TEST(XlsxWorkbook, TextsComeBackExactly) {
  // The second text is stored as a number and must still read back with its grouping comma. For
  // the last one the file has to hold a_x005F_x0041_b: left as it is, a spreadsheet would take
  // _x0041_ for the letter A and show aAb.
  const std::string cases[] = {
      "        某某电子有限公司",  // leading blanks kept
      "1,234.50",
      "a & b < c > d \"e\" 'f'",
      "合   计：",
      "trailing ",
      "line\nbreak",
      "bell\x07 kept",  // XML cannot carry it: written as an escape
      "a_x0041_b",       // reads like an escape: its underscore escaped
  };
  test::TempDir dir;
  XlsxWorkbook book = loadTemplate();
  int row = 10;
  // The eight texts go to C10 to C17; the loop after the save starts again at row 10 and must walk
  // the same array in the same order.
  for (const std::string& text : cases) book.setText(row++, 3, text);
  const test::WorkbookReader reader = readBack(book, dir);
  row = 10;
  for (const std::string& text : cases) {
    EXPECT_EQ(text, cellText(reader.text(cellName(row++, 3)))) << text;
  }
}

// A figure becomes a number, as a spreadsheet application turns a typed
// "150,000.00" into 150000 shown as 150,000.00; the value is the text's exact
// decimal. Everything else stays text.
TEST(XlsxWorkbook, FiguresBecomeNumbersAndOtherTextsStayText) {
  // value is the number as stored in the cell, shown is what the number format makes of it:
  // 1234.50 is stored and 1,234.50 shown. Texts have no number to store, so their value is empty
  // and their format stays General.
  struct Case {
    const char* text;
    const char* type;  // "n" number, "s" shared string
    const char* value;
    const char* format;
    const char* shown;
  } cases[] = {
      {"150,000.00", "n", "150000.00", "#,##0.00", "150,000.00"},
      {"1,234.50", "n", "1234.50", "#,##0.00", "1,234.50"},
      {"-9,876,543,210.98", "n", "-9876543210.98", "#,##0.00", "-9,876,543,210.98"},
      {"99,999,999,999,999.99", "n", "99999999999999.99", "#,##0.00", "99,999,999,999,999.99"},
      {"0.10", "n", "0.10", "#,##0.00", "0.10"},
      {"-0.00", "n", "0.00", "#,##0.00", "0.00"},  // never "-0.00"
      {"60", "n", "60", "0", "60"},
      {"-3", "n", "-3", "0", "-3"},
      {"0", "n", "0", "0", "0"},
      {"服务器", "s", "", "General", "服务器"},
      {"1台", "s", "", "General", "1台"},
      {"合   计：", "s", "", "General", "合   计："},
      {"1234.50", "s", "", "General", "1234.50"},  // not grouped as the amounts are
      {"1,234.5", "s", "", "General", "1,234.5"},
      {"12,34.00", "s", "", "General", "12,34.00"},
      {"0,123.00", "s", "", "General", "0,123.00"},
      {"007", "s", "", "General", "007"},
      {"1,234.50 ", "s", "", "General", "1,234.50 "},
      {"-", "s", "", "General", "-"},
      {"20100115123456789", "s", "", "General", "20100115123456789"},  // too long for a number
  };
  test::TempDir dir;
  XlsxWorkbook book = loadTemplate();
  // The 20 cases fill rows 6 to 25. Row 6 is the pattern and is not copied onto itself, hence the
  // start at 7. The copying has to come before the texts: done afterwards, it would put row 6's
  // format over the number format that each figure brings.
  for (int row = 7; row < 6 + static_cast<int>(std::size(cases)); ++row)
    book.copyRowFormats(6, row, 1, 12);
  int row = 6;
  for (const Case& c : cases) book.setText(row++, 3, c.text);
  // Only C6, and only after its figure is in, so the bold format has to be derived from one that
  // already carries "#,##0.00".
  book.setBold(rowRange(6, 3, 3));
  const test::WorkbookReader reader = readBack(book, dir);
  row = 6;
  for (const Case& c : cases) {
    // Text cells go through the same look checks as figures, which shows that neither kind of
    // write replaces the cell's format.
    const test::CellLook look = reader.cell(cellName(row++, 3));
    EXPECT_EQ(c.type, look.type) << c.text;
    EXPECT_EQ(c.value, look.value) << c.text;
    EXPECT_EQ(c.format, look.numberFormat) << c.text;
    EXPECT_EQ(c.shown, look.text) << c.text;
    // The number format is added to the cell's own: border, font and centring stay.
    EXPECT_TRUE(look.bordered) << c.text;
    EXPECT_EQ(10, look.fontSize) << c.text;
    EXPECT_EQ("center", look.horizontal) << c.text;
  }
  EXPECT_TRUE(reader.cell("C6").bold);
  EXPECT_EQ("#,##0.00", reader.cell("C6").numberFormat);  // bold keeps the number format
}

TEST(XlsxWorkbook, RangeTextFillsEveryCellAndEmptyTextKeepsTheFormat) {
  test::TempDir dir;
  XlsxWorkbook book = loadTemplate();
  // A3:D3 is a merged range in the template, yet all four cells must hold the text, not just the
  // top left one. The lower-case name shows that parseRange takes either case.
  book.setText(*parseRange("a3:d3"), "电子设备");
  book.setText(4, 1, "");  // the caption goes, its border stays
  const test::WorkbookReader reader = readBack(book, dir);
  for (const char* name : {"A3", "B3", "C3", "D3"})
    EXPECT_EQ("电子设备", reader.text(name)) << name;
  // E3 and B4 are the neighbours of the two writes and show that neither reaches beyond its range.
  EXPECT_EQ("", reader.text("E3"));
  EXPECT_EQ("", reader.text("A4"));
  EXPECT_TRUE(reader.cell("A4").bordered);
  EXPECT_EQ("数量", reader.text("B4"));
}

TEST(XlsxWorkbook, StyleChangesKeepTheRestOfTheCellsFormat) {
  // The Windows value has blue in the high byte and red in the low one, the file has red first:
  // 0x8050FF is blue 80, green 50, red FF and so becomes FF5080. The third and fourth colours read
  // the same both ways; the first two would show a missing swap.
  struct Case {
    int windowsColour;
    const char* rgb;
  } cases[] = {
      {0x8050FF, "FF5080"}, {0xFF0000, "0000FF"}, {0xFF00FF, "FF00FF"}, {0x000000, "000000"}};
  test::TempDir dir;
  XlsxWorkbook book = loadTemplate();
  int row = 6;
  for (const Case& c : cases) {
    // The first pass copies row 6 onto itself, which must do no harm. Later passes copy a row 6
    // that is already coloured, so setFontColour has to replace an inherited colour as well as the
    // template's.
    book.copyRowFormats(6, row, 1, 12);
    book.setText(row, 1, "x");
    book.setFontColour(rowRange(row, 1, 12), c.windowsColour);
    ++row;
  }
  // Bold comes after the loop, or the copies would carry it into column A of rows 7 to 9.
  book.setBold(rowRange(6, 1, 1));
  book.centre(*parseRange("A3:D3"));
  const test::WorkbookReader reader = readBack(book, dir);
  row = 6;
  for (const Case& c : cases) {
    // Just column 1 has a text; the other eleven cells are empty and must take the colour and keep
    // their border all the same.
    for (int column = 1; column <= 12; ++column) {
      const test::CellLook look = reader.cell(cellName(row, column));
      EXPECT_EQ(c.rgb, look.fontColour) << cellName(row, column);
      EXPECT_TRUE(look.bordered) << cellName(row, column);
      EXPECT_EQ(10, look.fontSize) << cellName(row, column);
    }
    ++row;
  }
  EXPECT_TRUE(reader.cell("A6").bold);
  // B6 shares its row and its former format with A6, so a change to the shared format instead of a
  // derived one would make it bold too.
  EXPECT_FALSE(reader.cell("B6").bold);
  EXPECT_EQ("FF5080", reader.cell("A6").fontColour);
  EXPECT_EQ("center", reader.cell("A3").horizontal);
  EXPECT_EQ("center", reader.cell("A3").vertical);
  EXPECT_EQ(12, reader.cell("A3").fontSize);
  EXPECT_TRUE(reader.cell("A3").bold);  // the template's bold stays
  // Untouched cells keep the template's look.
  EXPECT_EQ("000000", reader.cell("A4").fontColour);
  EXPECT_EQ("center", reader.cell("E3").horizontal);
  EXPECT_FALSE(reader.cell("B7").bold);
}

TEST(XlsxWorkbook, ManyStyledLinesShareTheirFormats) {
  test::TempDir dir;
  XlsxWorkbook book = loadTemplate();
  // Over 2000 rows this asks for 2000 number formats, 24000 bold and 24000 coloured ones. From the
  // second row on the cells copied from row 6 already have their final format, so each change must
  // find the format it would make and reuse it instead of adding one.
  for (int row = 6; row < 2006; ++row) {
    book.copyRowFormats(6, row, 1, 12);
    book.setText(row, 1, "0.00");
    book.setBold(rowRange(row, 1, 12));
    book.setFontColour(rowRange(row, 1, 12), 0x8050FF);
  }
  const test::WorkbookReader reader = readBack(book, dir);
  // Counts plain substrings. The blank that ends both searched tags matters: without it "<numFmt"
  // would also match the enclosing "<numFmts".
  auto occurrences = [](const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++count;
    return count;
  };
  const std::string* styles = reader.package().find("xl/styles.xml");
  // The pointer is null when the part is absent, so the test has to stop here before it is
  // followed.
  ASSERT_NE(nullptr, styles);
  // The template's cell formats plus, for the empty cells, a bold one and a
  // bold coloured one; for the figures a numeric one and its bold and bold
  // coloured forms. One number format serves all the figures.
  const std::string cellFormats = styles->substr(styles->find("<cellXfs"));
  // Cut at the closing tag, because "<xf " elements also stand in other lists of the style sheet.
  // The sum is the template's 6, then 2 for empty cells and 3 for figures.
  EXPECT_EQ(6u + 2u + 3u,
            occurrences(cellFormats.substr(0, cellFormats.find("</cellXfs>")), "<xf "));
  EXPECT_EQ(1u, occurrences(*styles, "<numFmt "));
  EXPECT_TRUE(reader.cell("L2005").bold);
  EXPECT_EQ("#,##0.00", reader.cell("A2005").numberFormat);
}

TEST(XlsxWorkbook, TemplateLayoutSurvivesFilling) {
  test::TempDir dir;
  XlsxWorkbook book = loadTemplate();
  // L100 lies far below the template's rows, so the recorded dimension has to grow to A1:L100
  // while everything else stays.
  book.setText(100, 12, "far");
  const test::WorkbookReader reader = readBack(book, dir);
  // Compared as a vector, so the order of the merged ranges counts as well as their number.
  const std::vector<std::string> merges = {"A1:L1", "A3:D3", "E3:J3", "A4:A5", "B4:B5",
                                           "C4:C5", "D4:D5", "E4:E5", "F4:F5", "G4:L4"};
  EXPECT_EQ(merges, reader.merges());
  // The two caption rows, 4 and 5, repeat on every printed page.
  EXPECT_EQ("折旧明细表!$4:$5", reader.printTitles());
  EXPECT_NE(std::string::npos, reader.sheetXml().find("<dimension ref=\"A1:L100\"/>"));
  EXPECT_NE(std::string::npos, reader.sheetXml().find("orientation=\"landscape\""));
  const char* captions[][2] = {{"A4", "固定资产名称"},
                               {"B4", "数量"},
                               {"C4", "原  值"},
                               {"D4", "已提折旧"},
                               {"E4", "净  值"},
                               {"F4", "月折旧额"},
                               {"G4", "使     用     单     位"}};
  for (const auto& caption : captions) EXPECT_EQ(caption[1], reader.text(caption[0])) << caption[0];
}

TEST(XlsxWorkbook, PicturesGoIntoTheSheetsDrawing) {
  test::TempDir dir;
  XlsxWorkbook book = loadTemplate();
  // The placement is given as left, top, width and height. ASSERT is used since pictures() is
  // indexed further down.
  ASSERT_TRUE(book.addPicture(kPng, {193, 1.5, 36, 35}).ok());
  const std::string gif = "GIF89a-some-more-bytes";
  ASSERT_TRUE(book.addPicture(gif, {10, 20, 30, 40}).ok());
  const test::WorkbookReader reader = readBack(book, dir);
  // Both pictures come back in the order they were added, each with the content type that its
  // leading bytes call for.
  ASSERT_EQ(2u, reader.pictures().size());
  const test::Picture& logo = reader.pictures()[0];
  EXPECT_DOUBLE_EQ(193, logo.left);
  EXPECT_DOUBLE_EQ(1.5, logo.top);
  EXPECT_DOUBLE_EQ(36, logo.width);
  EXPECT_DOUBLE_EQ(35, logo.height);
  EXPECT_EQ(kPng, logo.bytes);
  EXPECT_EQ("image/png", logo.contentType);
  EXPECT_EQ(gif, reader.pictures()[1].bytes);
  EXPECT_EQ("image/gif", reader.pictures()[1].contentType);
  // The drawing element sits after the page set-up, as the schema orders them.
  const std::string& sheet = reader.sheetXml();
  EXPECT_LT(sheet.find("<headerFooter>"), sheet.find("<drawing r:id="));
  // A package declares its parts' types under absolute names, so the drawing appears there with a
  // leading slash.
  ASSERT_NE(nullptr, reader.package().find("[Content_Types].xml"));
  EXPECT_NE(std::string::npos,
            reader.package().find("[Content_Types].xml")->find("/xl/drawings/drawing1.xml"));
}

TEST(XlsxWorkbook, UnknownPictureBytesChangeNothing) {
  test::TempDir dir;
  XlsxWorkbook book = loadTemplate();
  for (const std::string& bytes : {std::string(), std::string("plain text, not a picture")}) {
    EXPECT_FALSE(book.addPicture(bytes, {193, 1.5, 36, 35}).ok()) << bytes;
  }
  const test::WorkbookReader reader = readBack(book, dir);
  EXPECT_TRUE(reader.pictures().empty());
  // A refused picture must not leave a drawing or media part behind, even one that no sheet refers
  // to.
  for (const ZipPart& part : reader.package().parts()) {
    EXPECT_FALSE(part.name.starts_with("xl/drawings") || part.name.starts_with("xl/media"))
        << part.name;
  }
}

TEST(XlsxWorkbook, KeepsOtherCellKindsAndAddsAStringTableWhenMissing) {
  // A template whose sheet has a number, an inline string and no shared strings.
  test::TempDir dir;
  ZipPackage package;
  ASSERT_TRUE(package.read(kTemplate).ok());
  std::string sheet = *package.find("xl/worksheets/sheet1.xml");
  const std::string row4Start = sheet.substr(sheet.find("<row r=\"4\""));
  // row4Start begins at the row, so the position of its "</row>" plus the 6 characters of that tag
  // is the length to replace.
  sheet.replace(sheet.find("<row r=\"4\""), row4Start.find("</row>") + 6,
                "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>名称</t></is></c><c "
                "r=\"B4\"><v>42</v></c></row>");
  std::vector<ZipSource> entries;
  for (const ZipPart& part : package.parts()) {
    if (part.name == "xl/sharedStrings.xml") continue;
    std::string_view data = part.data;
    if (part.name == "xl/worksheets/sheet1.xml") data = sheet;
    entries.push_back({part.name, data});
  }
  std::string rels = *package.find("xl/_rels/workbook.xml.rels");
  // Removes the element from its "<" up to and including the first "/>" after its id; the 2 is the
  // length of that ending.
  rels.erase(rels.find("<Relationship Id=\"rId3\""), rels.find("/>", rels.find("Id=\"rId3\"")) + 2 -
                                                         rels.find("<Relationship Id=\"rId3\""));
  for (ZipSource& entry : entries) {
    if (entry.name == "xl/_rels/workbook.xml.rels") entry.data = rels;
  }
  std::string archive;
  ASSERT_TRUE(makeZip(entries, archive).ok());
  const std::string path = dir.file("other.xlsx");
  test::writeFile(path, archive);

  XlsxWorkbook book;
  const Status loaded = book.load(path);
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  // This text is no figure and needs a shared string, so the workbook has to set up the table
  // itself. The inline string and the number beside it must come through the save unchanged.
  book.setText(4, 3, "新");
  const test::WorkbookReader reader = readBack(book, dir);
  EXPECT_EQ("名称", reader.text("A4"));
  EXPECT_EQ("42", reader.text("B4"));
  EXPECT_EQ("新", reader.text("C4"));
}

TEST(XlsxWorkbook, UnusableTemplatesAreRefusedWithTheirName) {
  test::TempDir dir;
  const std::string notZip = dir.file("text.xlsx");
  test::writeFile(notZip, "just some text");
  const std::string emptyZip = dir.file("empty.xlsx");
  std::string archive;
  ASSERT_TRUE(makeZip({{"hello.txt", "hi"}}, archive).ok());
  test::writeFile(emptyZip, archive);
  // Four ways to fail: no file, a file that is no archive, an archive without a workbook in it,
  // and a folder.
  for (const std::string& path :
       {dir.file("missing.xlsx"), notZip, emptyZip, dir.path().string()}) {
    // A new object each time, because a failed load keeps what the object held before and isLoaded
    // would then say nothing about this path.
    XlsxWorkbook book;
    const Status loaded = book.load(path);
    EXPECT_FALSE(loaded.ok()) << path;
    EXPECT_NE(std::string::npos, loaded.error.find(path)) << loaded.error;
    EXPECT_FALSE(book.isLoaded());
  }
}

TEST(XlsxWorkbook, SavingNeverLeavesAPartialFileNorTouchesTheTemplate) {
  test::TempDir dir;
  const std::string templateCopy = dir.file("moban.xlsx");
  std::filesystem::copy_file(kTemplate, templateCopy);
  const std::string before = test::readFile(templateCopy);
  XlsxWorkbook book;
  ASSERT_TRUE(book.load(templateCopy).ok());
  book.setText(6, 1, "x");

  EXPECT_FALSE(book.save(templateCopy).ok());
  // The same file under another spelling, so comparing the two path strings would not be enough to
  // refuse it.
  EXPECT_FALSE(book.save(dir.file("./moban.xlsx")).ok());

  const std::string plainFile = dir.file("plain");
  test::writeFile(plainFile, "a file, not a folder");
  // One path lies in a folder that does not exist, the other treats a plain file as a folder.
  for (const std::string& path : {dir.file("no-such-folder/out.xlsx"), plainFile + "/out.xlsx"}) {
    const Status refused = book.save(path);
    EXPECT_FALSE(refused.ok()) << path;
    EXPECT_NE(std::string::npos, refused.error.find(path)) << refused.error;
  }

  const std::string existing = dir.file("result.xlsx");
  test::writeFile(existing, "old");
  ASSERT_TRUE(book.save(existing).ok());
  EXPECT_EQ(before, test::readFile(templateCopy));
  // Counted after the refused saves as well as the successful one, so a leftover from any of them
  // in this folder would show.
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    files += entry.is_regular_file();
  EXPECT_EQ(3u, files);  // the template, the plain file and the result; no temporary left over
  test::WorkbookReader reader;
  ASSERT_TRUE(reader.read(existing).ok());
  EXPECT_EQ("x", reader.text("A6"));
}

}  // namespace
}  // namespace fa
