#include "formats/OneSheetWorkbook.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "formats/PackageParts.h"
#include "formats/SheetTable.h"
#include "formats/TextTable.h"
#include "formats/ZipPackage.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

constexpr std::string_view kStyles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<cellXfs count="1"><xf numFmtId="0"/></cellXfs></styleSheet>)";

// A1 holds an inline text; with shared texts, B1 holds the first of them.
constexpr std::string_view kSheet =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>原值</t></is></c>)"
    R"(</row></sheetData></worksheet>)";
constexpr std::string_view kSheetWithSharedText =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>原值</t></is></c>)"
    R"(<c r="B1" t="s"><v>0</v></c></row></sheetData></worksheet>)";

constexpr std::string_view kStrings =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="1" )"
    R"(uniqueCount="1"><si><t>名称</t></si></sst>)";

// Every workbook of one sheet has the same skeleton: each part the content
// types name is in the archive under exactly that name, every part is typed,
// the workbook's relationships reach the sheet, styles and shared texts, and
// a reader finds the sheet through them.
TEST(OneSheetWorkbook, EveryPartIsTypedAndReachedFromTheWorkbook) {
  const std::string picture = "\x89PNG\r\n\x1a\n";
  const struct {
    const char* what;
    bool sharedStrings;
    bool drawing;
  } cases[] = {{"plain", false, false}, {"shared texts", true, false}, {"picture", false, true}};
  for (const auto& c : cases) {
    OneSheetWorkbook book;
    book.sheetName = "资产<清单>&";
    book.styles = kStyles;
    book.sheet = c.sharedStrings ? kSheetWithSharedText : kSheet;
    if (c.sharedStrings) book.sharedStrings = kStrings;
    if (c.drawing) {
      book.extensionTypes.push_back({"png", "image/png"});
      book.extraParts = {{"xl/media/image1.png", picture, {}},
                         {"xl/drawings/drawing1.xml", "<xdr:wsDr/>", opc::kDrawingType}};
    }
    std::string bytes;
    ASSERT_TRUE(oneSheetWorkbookBytes(book, bytes).ok()) << c.what;

    test::TempDir dir;
    const std::string path = dir.file("book.xlsx");
    test::writeFile(path, bytes);
    ZipPackage package;
    ASSERT_TRUE(package.read(path).ok()) << c.what;
    std::set<std::string> parts;
    for (const ZipPart& part : package.parts()) parts.insert(part.name);

    pugi::xml_document types;
    ASSERT_TRUE(opc::parseXml(types, *package.find("[Content_Types].xml"))) << c.what;
    std::set<std::string> typedExtensions;
    for (const pugi::xml_node d : types.child("Types").children("Default")) {
      typedExtensions.insert(d.attribute("Extension").value());
    }
    std::set<std::string> overridden;
    for (const pugi::xml_node o : types.child("Types").children("Override")) {
      const std::string name = o.attribute("PartName").value();
      ASSERT_EQ('/', name.front()) << c.what << ": " << name;
      EXPECT_NE('/', name[1]) << c.what << ": " << name;
      EXPECT_TRUE(parts.count(name.substr(1))) << c.what << ": " << name;
      overridden.insert(name.substr(1));
    }
    for (const std::string& part : parts) {
      if (part == "[Content_Types].xml" || overridden.count(part)) continue;
      const std::string extension = part.substr(part.rfind('.') + 1);
      EXPECT_TRUE(typedExtensions.count(extension)) << c.what << ": " << part;
    }
    EXPECT_EQ(c.sharedStrings, overridden.count("xl/sharedStrings.xml") == 1) << c.what;
    EXPECT_EQ(c.drawing, overridden.count("xl/drawings/drawing1.xml") == 1) << c.what;

    opc::Relationships relationships;
    ASSERT_TRUE(relationships.parse(*package.find("xl/_rels/workbook.xml.rels"))) << c.what;
    EXPECT_EQ("xl/worksheets/sheet1.xml", relationships.targetOfId("xl/workbook.xml", "rId1"));
    EXPECT_EQ("xl/styles.xml", relationships.targetOfType("xl/workbook.xml", opc::kStyles));
    EXPECT_EQ(c.sharedStrings ? "xl/sharedStrings.xml" : "",
              relationships.targetOfType("xl/workbook.xml", opc::kSharedStrings));

    pugi::xml_document workbook;
    ASSERT_TRUE(opc::parseXml(workbook, *package.find("xl/workbook.xml"))) << c.what;
    EXPECT_EQ(book.sheetName,
              workbook.child("workbook").child("sheets").child("sheet").attribute("name").value());

    TextTable read;
    const Status status = readSheetTable(bytes, read);
    ASSERT_TRUE(status.ok()) << c.what << ": " << status.error;
    const std::vector<std::string> header = c.sharedStrings
                                                ? std::vector<std::string>{"原值", "名称"}
                                                : std::vector<std::string>{"原值"};
    EXPECT_EQ(header, read.header) << c.what;
  }
}

}  // namespace
}  // namespace fa
