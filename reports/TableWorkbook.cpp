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
// a bold one centred in the height of a row that a text made high. A table
// of figures has its figures centred in their rows' height too (5 to 7 of
// its own), and 8 the heading shrunk to fit the columns it is merged over.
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
constexpr const char* kBaseFormats =
    R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
    R"(<xf numFmtId="0" fontId="2" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>)"
    R"(<xf numFmtId="0" fontId="3" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>)"
    R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="1" xfId="0" applyFont="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>)"
    R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="1" xfId="0" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>)";
constexpr const char* kFigureFormats =
    R"(<xf numFmtId="4" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1"/>)"
    R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="1" xfId="0" applyFont="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>)"
    R"(<xf numFmtId="4" fontId="1" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyFont="1" applyBorder="1"/>)";
// A table of figures has room in its rows: its figures are centred in their
// height like its labels (formats 5 to 7 of its own).
constexpr const char* kCentredFigureFormats =
    R"(<xf numFmtId="4" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment vertical="center"/></xf>)"
    R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="1" xfId="0" applyFont="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>)"
    R"(<xf numFmtId="4" fontId="1" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyFont="1" applyBorder="1" applyAlignment="1"><alignment vertical="center"/></xf>)";
constexpr const char* kTextFormats =
    R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="1" xfId="0" applyFont="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center" wrapText="1"/></xf>)"
    R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="1" xfId="0" applyBorder="1" applyAlignment="1"><alignment horizontal="left" vertical="center" wrapText="1"/></xf>)"
    R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="1" xfId="0" applyFont="1" applyBorder="1" applyAlignment="1"><alignment horizontal="left" vertical="center" wrapText="1"/></xf>)"
    R"(<xf numFmtId="4" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment vertical="center"/></xf>)"
    R"(<xf numFmtId="4" fontId="1" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyFont="1" applyBorder="1" applyAlignment="1"><alignment vertical="center"/></xf>)";
constexpr const char* kFittedHeadingFormat =
    R"(<xf numFmtId="0" fontId="2" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="center" vertical="center" shrinkToFit="1"/></xf>)";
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
  kFittedHeading = 8,  // figure tables only
};

std::string styleSheet(bool withTexts) {
  if (withTexts) {
    return std::string(kStylesHead) + R"(<cellXfs count="13">)" + kBaseFormats + kFigureFormats +
           kTextFormats + kStylesTail;
  }
  return std::string(kStylesHead) + R"(<cellXfs count="9">)" + kBaseFormats +
         kCentredFigureFormats + kFittedHeadingFormat + kStylesTail;
}

// Column widths in digit widths, and the height of a line of text in points
// (11-point 宋体), for the rows whose wrapped texts take several lines.
constexpr int kTextColumnWidth = 46;
constexpr int kFigureColumnWidth = 16;
constexpr double kLineHeight = 14.25;

// A table of figures: its rows get room above and below their text (points),
// and the logo stands in column A, beside the heading, never over it.
constexpr double kHeadingRowHeight = 40;  // the logo's 35 points and a margin
constexpr double kGapRowHeight = 6;       // above and below the title
constexpr double kTitleRowHeight = 24;
constexpr double kHeaderRowHeight = 24;
constexpr double kBodyRowHeight = 20;
constexpr double kPictureGapHeight = 12;  // between the table and a picture under it
constexpr double kPictureRowHeight = 15;  // the rows a picture stands on
constexpr PicturePlacement kFigureTableLogo{4, 2.5, 36, 35};
// A table with texts keeps the schedule's place for it.
constexpr PicturePlacement kTextTableLogo{193, 1.5, 36, 35};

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
                          std::string_view heading, std::string_view title, std::string_view logo,
                          const TablePicture& picture) {
  const int columns = std::max<int>(1, static_cast<int>(table.header.size()));
  // The label, then the texts of the rows (the same number in each), then the figures.
  const int texts = table.rows.empty() ? 0 : static_cast<int>(table.rows[0].texts.size());
  const bool withTexts = texts > 0;
  pugi::xml_document sheet;
  opc::appendDeclaration(sheet);
  pugi::xml_node worksheet = sheet.append_child("worksheet");
  worksheet.append_attribute("xmlns") = kMain;
  worksheet.append_attribute("xmlns:r") = opc::kRelationshipsNamespace;
  // Every table prints one page wide: a table with texts is wider than a
  // portrait page and prints landscape, as the schedule's workbook does; a
  // table of figures portrait, with the picture under it.
  worksheet.append_child("sheetPr").append_child("pageSetUpPr").append_attribute("fitToPage") = 1;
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
  // The top of the next row in points, while every row has a height of its
  // own (a table of figures): a picture under the table is placed by it.
  double nextTop = 0;
  const auto newRow = [&](int r, double height = 0) {
    pugi::xml_node row = data.append_child("row");
    row.append_attribute("r") = r;
    if (height > 0) {
      row.append_attribute("ht") = height;
      row.append_attribute("customHeight") = 1;
    }
    nextTop += height;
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
  // The heading of a table of figures stands between column A, which holds
  // the logo, and the last column, so that it stays centred over the table.
  const int headingFirst = !withTexts && columns >= 3 ? 2 : 1;
  const int headingLast = headingFirst == 2 ? columns - 1 : columns;
  if (withTexts) {
    textCell(newRow(1, 36), 1, 1, heading, kHeading);
    textCell(newRow(3, 24), 3, 1, title, kTitle);
  } else {
    textCell(newRow(1, kHeadingRowHeight), 1, headingFirst, heading,
             headingFirst == 2 ? kFittedHeading : kHeading);
    newRow(2, kGapRowHeight);
    textCell(newRow(3, kTitleRowHeight), 3, 1, title, kTitle);
    newRow(4, kGapRowHeight);
  }
  const int firstRow = 5;
  pugi::xml_node headerRow =
      newRow(firstRow, withTexts ? heightOf(table.header, 0) : kHeaderRowHeight);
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
    pugi::xml_node row = newRow(r, withTexts ? heightOf(shown, 1) : kBodyRowHeight);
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
  // A picture under the table stands on rows of its own, so that the sheet's
  // printed area reaches to its foot.
  const bool withPicture = !withTexts && pictureFormat(picture.bytes) != PictureFormat::Unknown &&
                           picture.width > 0 && picture.height > 0;
  PicturePlacement picturePlace;
  if (withPicture) {
    int r = firstRow + static_cast<int>(table.rows.size()) + 1;
    newRow(r++, kPictureGapHeight);
    picturePlace = {0, nextTop, picture.width, picture.height};
    for (double covered = 0; covered < picture.height; covered += kPictureRowHeight) {
      newRow(r++, kPictureRowHeight);
    }
  }
  pugi::xml_node merges = worksheet.append_child("mergeCells");
  merges.append_child("mergeCell").append_attribute("ref") =
      (cellName(1, headingFirst) + ":" + cellName(1, headingLast)).c_str();
  merges.append_child("mergeCell").append_attribute("ref") =
      (cellName(3, 1) + ":" + cellName(3, columns)).c_str();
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
  pugi::xml_node setup = worksheet.append_child("pageSetup");
  setup.append_attribute("paperSize") = 9;  // A4
  setup.append_attribute("orientation") = withTexts ? "landscape" : "portrait";
  setup.append_attribute("fitToWidth") = 1;
  setup.append_attribute("fitToHeight") = 0;

  OneSheetWorkbook book;
  book.sheetName = "Sheet1";
  const std::string styles = styleSheet(withTexts);
  book.styles = styles;
  // The logo, then the picture under the table; each an image of the drawing.
  struct Placed {
    std::string_view bytes;
    PicturePlacement place;
  };
  std::vector<Placed> placed;
  if (pictureFormat(logo) != PictureFormat::Unknown) {
    placed.push_back({logo, withTexts ? kTextTableLogo : kFigureTableLogo});
  }
  if (withPicture) placed.push_back({picture.bytes, picturePlace});
  std::string drawingXml, drawingRelationships, sheetRelationships;
  std::vector<std::string> mediaNames;
  if (!placed.empty()) {
    pugi::xml_document drawing;
    makeDrawing(drawing);
    opc::Relationships drawingRels;
    drawingRels.makeEmpty();
    for (std::size_t i = 0; i < placed.size(); ++i) {
      const PictureKind kind = pictureKind(pictureFormat(placed[i].bytes));
      const std::string media = "image" + std::to_string(i + 1) + "." + kind.extension;
      const std::string id = drawingRels.add(opc::kImage, "../media/" + media);
      addPictureAnchor(drawing, id, placed[i].place);
      mediaNames.push_back("xl/media/" + media);
      const auto known =
          std::find_if(book.extensionTypes.begin(), book.extensionTypes.end(),
                       [&](const auto& type) { return type.first == kind.extension; });
      if (known == book.extensionTypes.end()) {
        book.extensionTypes.push_back({kind.extension, kind.contentType});
      }
    }
    opc::Relationships sheetRels;
    sheetRels.makeEmpty();
    const std::string drawingId = sheetRels.add(opc::kDrawing, "../drawings/drawing1.xml");
    worksheet.append_child("drawing").append_attribute("r:id") = drawingId.c_str();
    drawingXml = opc::xmlText(drawing);
    drawingRelationships = drawingRels.xml();
    sheetRelationships = sheetRels.xml();
    for (std::size_t i = 0; i < placed.size(); ++i) {
      book.extraParts.push_back({mediaNames[i], placed[i].bytes, {}});
    }
    book.extraParts.push_back({"xl/drawings/drawing1.xml", drawingXml, opc::kDrawingType});
    book.extraParts.push_back({"xl/drawings/_rels/drawing1.xml.rels", drawingRelationships, {}});
    book.extraParts.push_back({"xl/worksheets/_rels/sheet1.xml.rels", sheetRelationships, {}});
  }
  const std::string sheetXml = opc::xmlText(sheet);
  book.sheet = sheetXml;
  std::string archive;
  if (Status zipped = oneSheetWorkbookBytes(book, archive); !zipped.ok()) return zipped;
  return writeFileAtomically(path, archive);
}

}  // namespace fa
