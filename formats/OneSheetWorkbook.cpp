#include "formats/OneSheetWorkbook.h"

#include "formats/PackageParts.h"
#include "formats/ZipPackage.h"

namespace fa {

namespace {

constexpr const char* kBaseContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(</Types>)";

constexpr const char* kWorkbookType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
constexpr const char* kWorksheetType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr const char* kStylesType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";

std::string workbookXml(const std::string& sheetName) {
  pugi::xml_document document;
  opc::appendDeclaration(document);
  pugi::xml_node workbook = document.append_child("workbook");
  workbook.append_attribute("xmlns") = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  workbook.append_attribute("xmlns:r") = opc::kRelationshipsNamespace;
  workbook.append_child("bookViews").append_child("workbookView");
  pugi::xml_node sheet = workbook.append_child("sheets").append_child("sheet");
  sheet.append_attribute("name") = sheetName.c_str();
  sheet.append_attribute("sheetId") = 1;
  sheet.append_attribute("r:id") = "rId1";
  return opc::xmlText(document);
}

}  // namespace

Status oneSheetWorkbookBytes(const OneSheetWorkbook& book, std::string& archive) {
  opc::ContentTypes types;
  types.parse(kBaseContentTypes);
  for (const auto& [extension, type] : book.extensionTypes) types.addDefault(extension, type);
  types.addOverride("xl/workbook.xml", kWorkbookType);
  types.addOverride("xl/worksheets/sheet1.xml", kWorksheetType);
  types.addOverride("xl/styles.xml", kStylesType);
  if (book.sharedStrings) types.addOverride("xl/sharedStrings.xml", opc::kSharedStringsType);
  for (const WorkbookExtraPart& part : book.extraParts) {
    if (!part.contentType.empty()) types.addOverride(part.name, part.contentType);
  }

  // The sheet is rId1, as the workbook part names it.
  opc::Relationships relationships;
  relationships.makeEmpty();
  relationships.add(opc::kWorksheet, "worksheets/sheet1.xml");
  relationships.add(opc::kStyles, "styles.xml");
  if (book.sharedStrings) relationships.add(opc::kSharedStrings, "sharedStrings.xml");

  const std::string contentTypes = types.xml();
  const std::string workbook = workbookXml(book.sheetName);
  const std::string workbookRelationships = relationships.xml();
  std::vector<ZipSource> entries{{"[Content_Types].xml", contentTypes},
                                 {"_rels/.rels", opc::kWorkbookPackageRelationships},
                                 {"xl/workbook.xml", workbook},
                                 {"xl/_rels/workbook.xml.rels", workbookRelationships},
                                 {"xl/styles.xml", book.styles}};
  if (book.sharedStrings) entries.push_back({"xl/sharedStrings.xml", *book.sharedStrings});
  entries.push_back({"xl/worksheets/sheet1.xml", book.sheet});
  for (const WorkbookExtraPart& part : book.extraParts) entries.push_back({part.name, part.data});
  return makeZip(entries, archive);
}

std::size_t shownWidth(std::string_view text) {
  std::size_t width = 0;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80) {
      ++width;
    } else if (u >= 0xC0) {
      width += 2;
    }
  }
  return width;
}

}  // namespace fa
