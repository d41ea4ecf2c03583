#include "reports/TableWorkbook.h"

#include <algorithm>
#include <cstdio>

#include "formats/CellName.h"
#include "formats/DrawingPart.h"
#include "formats/OneSheetWorkbook.h"
#include "formats/PackageParts.h"
#include "formats/XmlText.h"
#include "schedule/MonthSummary.h"
#include "schedule/TaxWorksheet.h"
#include "schedule/YearSummary.h"
#include "store/AtomicFile.h"

namespace fa {
namespace {

// Cell formats (cellXfs): 0 plain, 1 the heading, 2 the title, 3 a bordered
// header text, 4 a bordered label, 5 a bordered figure (#,##0.00, built-in
// format 4), 6 and 7 the bold label and figure of the total row. A table with
// texts (the tax worksheet's 项目) also has 8 a wrapped header text, 9 a
// wrapped text and 10 its bold form on the total row, 11 and 12 a figure and
// a bold one centred in the height of a row that a text made high; the other
// tables keep the style sheet they always had.
constexpr const char* kStylesHead =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="4">)"
    R"(<font><sz val="11"/><name val="宋体"/><charset val="134"/></font>)"
    R"(<font><b/><sz val="11"/><name val="宋体"/><charset val="134"/></font>)"
    R"(<font><b/><sz val="18"/><name val="宋体"/><charset val="134"/></font>)"
    R"(<font><b/><sz val="14"/><name val="宋体"/><charset val="134"/></font>)"
    R"(</fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill>)"
    R"(<fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="2"><border><left/><right/><top/><bottom/><diagonal/></border>)"
    R"(<border><left style="thin"/><right style="thin"/><top style="thin"/>)"
    R"(<bottom style="thin"/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)";
constexpr const char* kFigureFormats =
    R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
    R"(<xf numFmtId="0" fontId="2" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>)"
    R"(<xf numFmtId="0" fontId="3" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>)"
    R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="1" xfId="0" applyFont="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>)"
    R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="1" xfId="0" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>)"
    R"(<xf numFmtId="4" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1"/>)"
    R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="1" xfId="0" applyFont="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>)"
    R"(<xf numFmtId="4" fontId="1" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyFont="1" applyBorder="1"/>)";
constexpr const char* kTextFormats =
    R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="1" xfId="0" applyFont="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center" wrapText="1"/></xf>)"
    R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="1" xfId="0" applyBorder="1" applyAlignment="1"><alignment horizontal="left" vertical="center" wrapText="1"/></xf>)"
    R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="1" xfId="0" applyFont="1" applyBorder="1" applyAlignment="1"><alignment horizontal="left" vertical="center" wrapText="1"/></xf>)"
    R"(<xf numFmtId="4" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment vertical="center"/></xf>)"
    R"(<xf numFmtId="4" fontId="1" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyFont="1" applyBorder="1" applyAlignment="1"><alignment vertical="center"/></xf>)";
constexpr const char* kStylesTail =
    R"(</cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
    R"(</styleSheet>)";

enum Style {
  kHeading = 1,
  kTitle = 2,
  kHeader = 3,
  kLabel = 4,
  kFigure = 5,
  kTotalLabel = 6,
  kTotalFigure = 7,
  kWrappedHeader = 8,
  kText = 9,
  kTotalText = 10,
  kTextRowFigure = 11,
  kTotalTextRowFigure = 12,
};

std::string styleSheet(bool withTexts) {
  return std::string(kStylesHead) +
         (withTexts ? R"(<cellXfs count="13">)" : R"(<cellXfs count="8">)") + kFigureFormats +
         (withTexts ? kTextFormats : "") + kStylesTail;
}

// Column widths in digit widths, and the height of a line of text in points
// (11-point 宋体), for the rows whose wrapped texts take several lines.
constexpr int kTextColumnWidth = 46;
constexpr int kFigureColumnWidth = 16;
constexpr double kLineHeight = 14.25;

// The lines a text takes wrapped in a column of that width (a digit width
// kept free for the cell's margins).
int wrappedLines(std::string_view text, int columnWidth) {
  const std::size_t room = static_cast<std::size_t>(std::max(1, columnWidth - 1));
  return std::max<int>(1, static_cast<int>((shownWidth(text) + room - 1) / room));
}

constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

void textCell(pugi::xml_node row, int r, int c, std::string_view text, int style) {
  pugi::xml_node cell = row.append_child("c");
  cell.append_attribute("r") = cellName(r, c).c_str();
  cell.append_attribute("s") = style;
  if (text.empty()) return;
  cell.append_attribute("t") = "inlineStr";
  pugi::xml_node t = cell.append_child("is").append_child("t");
  t.append_attribute("xml:space") = "preserve";
  t.text() = cellTextEscapes(text).c_str();
}

void numberCell(pugi::xml_node row, int r, int c, double value, int style) {
  pugi::xml_node cell = row.append_child("c");
  cell.append_attribute("r") = cellName(r, c).c_str();
  cell.append_attribute("s") = style;
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  cell.append_child("v").text() = text;
}

}  // namespace

std::string allocationWorkbookName(const Date& month) {
  return std::to_string(month.year) + "年" + std::to_string(month.month) + "月份" +
         std::string(kAllocationTitle) + ".xlsx";
}

std::string yearWorkbookName(int year) {
  return std::to_string(year) + std::string(kYearTitle) + ".xlsx";
}

std::string taxWorkbookTitle(int year) {
  return std::to_string(year) + "年度" + std::string(kTaxTitle) + "（" + std::string(kTaxFormCode) +
         "）";
}

std::string taxWorkbookName(int year) { return taxWorkbookTitle(year) + ".xlsx"; }

Status writeTableWorkbook(const std::string& path, const SummaryTable& table,
                          std::string_view heading, std::string_view title, std::string_view logo) {
  const int columns = std::max<int>(1, static_cast<int>(table.header.size()));
  // The label, then the texts of the rows (the same number in each), then the figures.
  const int texts = table.rows.empty() ? 0 : static_cast<int>(table.rows[0].texts.size());
  const bool withTexts = texts > 0;
  pugi::xml_document sheet;
  opc::appendDeclaration(sheet);
  pugi::xml_node worksheet = sheet.append_child("worksheet");
  worksheet.append_attribute("xmlns") = kMain;
  worksheet.append_attribute("xmlns:r") = opc::kRelationshipsNamespace;
  // A table with texts is wider than a portrait page: it prints landscape,
  // scaled to one page's width, as the schedule's workbook does.
  if (withTexts) {
    worksheet.append_child("sheetPr").append_child("pageSetUpPr").append_attribute("fitToPage") = 1;
  }
  const auto widthOf = [&](int c) {
    if (!withTexts) return c == 1 ? 14 : kFigureColumnWidth;
    if (c == 1) return 8;
    return c <= 1 + texts ? kTextColumnWidth : kFigureColumnWidth;
  };
  pugi::xml_node cols = worksheet.append_child("cols");
  for (int c = 1; c <= columns; ++c) {
    pugi::xml_node col = cols.append_child("col");
    col.append_attribute("min") = c;
    col.append_attribute("max") = c;
    col.append_attribute("width") = widthOf(c);
    col.append_attribute("customWidth") = 1;
  }
  pugi::xml_node data = worksheet.append_child("sheetData");
  const auto newRow = [&](int r, double height = 0) {
    pugi::xml_node row = data.append_child("row");
    row.append_attribute("r") = r;
    if (height > 0) {
      row.append_attribute("ht") = height;
      row.append_attribute("customHeight") = 1;
    }
    return row;
  };
  // A spreadsheet does not grow a row for its wrapped texts by itself: the
  // row takes the height of its longest one. 0: the default height.
  const auto heightOf = [&](const std::vector<std::string>& cells, int from) {
    if (!withTexts) return 0.0;
    int lines = 1;
    for (int c = from; c < columns && c < static_cast<int>(cells.size()); ++c) {
      lines = std::max(lines, wrappedLines(cells[c], widthOf(c + 1)));
    }
    return lines > 1 ? lines * kLineHeight + 3 : 0.0;
  };
  textCell(newRow(1, 36), 1, 1, heading, kHeading);
  textCell(newRow(3, 24), 3, 1, title, kTitle);
  const int firstRow = 5;
  pugi::xml_node headerRow = newRow(firstRow, heightOf(table.header, 0));
  for (int c = 0; c < columns; ++c) {
    const std::string_view text =
        c < static_cast<int>(table.header.size()) ? std::string_view(table.header[c]) : "";
    textCell(headerRow, firstRow, c + 1, text, withTexts ? kWrappedHeader : kHeader);
  }
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const int r = firstRow + 1 + static_cast<int>(i);
    const bool total = table.lastRowTotal ? i + 1 == table.rows.size() : i == 0;
    const SummaryTable::Row& line = table.rows[i];
    std::vector<std::string> shown{line.label};
    shown.insert(shown.end(), line.texts.begin(), line.texts.end());
    pugi::xml_node row = newRow(r, heightOf(shown, 1));
    textCell(row, r, 1, line.label, total ? kTotalLabel : kLabel);
    for (int c = 1; c < columns; ++c) {
      if (c <= texts) {
        const std::size_t t = static_cast<std::size_t>(c - 1);
        textCell(row, r, c + 1, t < line.texts.size() ? std::string_view(line.texts[t]) : "",
                 total ? kTotalText : kText);
        continue;
      }
      const std::size_t f = static_cast<std::size_t>(c - 1 - texts);
      const int style = withTexts ? (total ? kTotalTextRowFigure : kTextRowFigure)
                                  : (total ? kTotalFigure : kFigure);
      if (line.isBlank(f)) {
        // No cell on the form: bordered like the others, but empty.
        textCell(row, r, c + 1, "", style);
      } else {
        numberCell(row, r, c + 1, f < line.figures.size() ? line.figures[f] : 0.0, style);
      }
    }
  }
  pugi::xml_node merges = worksheet.append_child("mergeCells");
  for (const int r : {1, 3}) {
    merges.append_child("mergeCell").append_attribute("ref") =
        (cellName(r, 1) + ":" + cellName(r, columns)).c_str();
  }
  merges.append_attribute("count") = 2;
  pugi::xml_node margins = worksheet.append_child("pageMargins");
  for (const auto& [name, value] : {std::pair{"left", 0.7},
                                    {"right", 0.7},
                                    {"top", 0.75},
                                    {"bottom", 0.75},
                                    {"header", 0.3},
                                    {"footer", 0.3}}) {
    margins.append_attribute(name) = value;
  }
  if (withTexts) {
    pugi::xml_node setup = worksheet.append_child("pageSetup");
    setup.append_attribute("paperSize") = 9;  // A4
    setup.append_attribute("orientation") = "landscape";
    setup.append_attribute("fitToWidth") = 1;
    setup.append_attribute("fitToHeight") = 0;
  }

  OneSheetWorkbook book;
  book.sheetName = "Sheet1";
  const std::string styles = styleSheet(withTexts);
  book.styles = styles;
  std::string drawingXml, drawingRelationships, sheetRelationships;
  const PictureFormat format = pictureFormat(logo);
  if (format != PictureFormat::Unknown) {
    const PictureKind kind = pictureKind(format);
    pugi::xml_document drawing;
    makeDrawing(drawing);
    addPictureAnchor(drawing, "rId1", {193, 1.5, 36, 35});
    opc::Relationships drawingRels;
    drawingRels.makeEmpty();
    drawingRels.add(opc::kImage, "../media/image1." + std::string(kind.extension));
    opc::Relationships sheetRels;
    sheetRels.makeEmpty();
    const std::string drawingId = sheetRels.add(opc::kDrawing, "../drawings/drawing1.xml");
    worksheet.append_child("drawing").append_attribute("r:id") = drawingId.c_str();
    drawingXml = opc::xmlText(drawing);
    drawingRelationships = drawingRels.xml();
    sheetRelationships = sheetRels.xml();
    book.extensionTypes.push_back({kind.extension, kind.contentType});
    book.extraParts = {
        {std::string("xl/media/image1.") + kind.extension, logo, {}},
        {"xl/drawings/drawing1.xml", drawingXml, opc::kDrawingType},
        {"xl/drawings/_rels/drawing1.xml.rels", drawingRelationships, {}},
        {"xl/worksheets/_rels/sheet1.xml.rels", sheetRelationships, {}},
    };
  }
  const std::string sheetXml = opc::xmlText(sheet);
  book.sheet = sheetXml;
  std::string archive;
  if (Status zipped = oneSheetWorkbookBytes(book, archive); !zipped.ok()) return zipped;
  return writeFileAtomically(path, archive);
}

}  // namespace fa
