#include "reports/ListWorkbook.h"

#include <algorithm>
#include <optional>

#include "formats/CellName.h"
#include "formats/CellNumber.h"
#include "formats/OneSheetWorkbook.h"
#include "formats/SharedStrings.h"
#include "formats/SheetCells.h"
#include "store/AtomicFile.h"

namespace fa {

namespace {

// Cell styles by index: 0 text, 1 header, 2 date, 3 month, 4 amount, 5 whole.
enum Style { kText, kHeader, kDate, kMonth, kAmount, kWhole };

constexpr std::string_view kStyles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<numFmts count="2"><numFmt numFmtId="164" formatCode="yyyy-mm-dd"/>)"
    R"(<numFmt numFmtId="165" formatCode="yyyy-mm"/></numFmts>)"
    R"(<fonts count="2">)"
    R"(<font><sz val="11"/><name val="宋体"/><family val="3"/><charset val="134"/></font>)"
    R"(<font><b/><sz val="11"/><name val="宋体"/><family val="3"/><charset val="134"/></font>)"
    R"(</fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill>)"
    R"(<fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="6">)"
    R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
    R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/>)"
    R"(<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
    R"(<xf numFmtId="165" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
    R"(<xf numFmtId="4" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
    R"(<xf numFmtId="1" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
    R"(</cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
    R"(</styleSheet>)";

bool isDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The serial of 2010-09-17 (Date) or 2010-09 (Month); nullopt for another text.
std::optional<int> serialOf(std::string_view text, ListColumn kind) {
  const bool month = kind == ListColumn::Month;
  if (text.size() != (month ? 7u : 10u) || text[4] != '-' || (!month && text[7] != '-'))
    return std::nullopt;
  const std::string_view y = text.substr(0, 4), m = text.substr(5, 2);
  const std::string_view d = month ? std::string_view("01") : text.substr(8, 2);
  if (!isDigits(y) || !isDigits(m) || !isDigits(d)) return std::nullopt;
  auto number = [](std::string_view digits) { return std::stoi(std::string(digits)); };
  return serialOfDay(number(y), number(m), number(d));
}

}  // namespace

Status typedSheetBytes(const TextTable& list, const std::vector<ListColumn>& kinds,
                       std::string_view sheetName, std::string& bytes) {
  const std::size_t columns = std::max<std::size_t>(list.header.size(), 1);
  std::vector<std::size_t> widths;
  for (const std::string& caption : list.header) widths.push_back(shownWidth(caption));
  for (const TextTable::Row& row : list.rows) {
    for (std::size_t c = 0; c < row.cells.size() && c < widths.size(); ++c) {
      widths[c] = std::max(widths[c], shownWidth(row.cells[c]));
    }
  }

  SharedStrings texts;
  std::size_t uses = 0;
  std::string sheet =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
      R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)";
  sheet += R"(<dimension ref="A1:)" +
           cellName(static_cast<int>(list.rows.size()) + 1, static_cast<int>(columns)) + R"("/>)";
  sheet += R"(<sheetViews><sheetView tabSelected="1" workbookViewId="0">)"
           R"(<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>)"
           R"(<selection pane="bottomLeft" activeCell="A2" sqref="A2"/></sheetView></sheetViews>)"
           R"(<sheetFormatPr defaultRowHeight="13.5"/>)";
  if (!widths.empty()) {
    sheet += "<cols>";
    for (std::size_t c = 0; c < widths.size(); ++c) {
      const std::size_t width = std::clamp<std::size_t>(widths[c] + 2, 8, 60);
      sheet += R"(<col min=")" + std::to_string(c + 1) + R"(" max=")" + std::to_string(c + 1) +
               R"(" width=")" + std::to_string(width) + R"(" customWidth="1"/>)";
    }
    sheet += "</cols>";
  }
  sheet += "<sheetData>";
  auto appendRow = [&](int r, const std::vector<std::string>& cells, bool header) {
    sheet += R"(<row r=")" + std::to_string(r) + R"(">)";
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const std::string& text = cells[c];
      if (text.empty()) continue;
      const ListColumn kind = header || c >= kinds.size() ? ListColumn::Text : kinds[c];
      std::string value;
      Style style = header ? kHeader : kText;
      if (kind == ListColumn::Date || kind == ListColumn::Month) {
        if (const auto serial = serialOf(text, kind)) {
          value = std::to_string(*serial);
          style = kind == ListColumn::Date ? kDate : kMonth;
        }
      } else if (kind == ListColumn::Amount || kind == ListColumn::Whole) {
        const auto number = cellNumber(text);
        const auto wanted =
            kind == ListColumn::Amount ? CellNumber::Kind::Amount : CellNumber::Kind::Whole;
        if (number && number->kind == wanted) {
          value = number->value;
          style = kind == ListColumn::Amount ? kAmount : kWhole;
        }
      }
      sheet += R"(<c r=")" + cellName(r, static_cast<int>(c) + 1) + '"';
      if (style != kText) sheet += R"( s=")" + std::to_string(style) + '"';
      if (value.empty()) {
        sheet += R"( t="s"><v>)" + std::to_string(texts.add(text)) + "</v></c>";
        ++uses;
      } else {
        sheet += "><v>" + value + "</v></c>";
      }
    }
    sheet += "</row>";
  };
  appendRow(1, list.header, true);
  for (std::size_t r = 0; r < list.rows.size(); ++r) {
    appendRow(static_cast<int>(r) + 2, list.rows[r].cells, false);
  }
  sheet += "</sheetData></worksheet>";

  const std::string strings = texts.xml(uses);
  OneSheetWorkbook book;
  book.sheetName = std::string(sheetName);
  book.styles = kStyles;
  book.sheet = sheet;
  book.sharedStrings = strings;
  return oneSheetWorkbookBytes(book, bytes);
}

Status listWorkbookBytes(const TextTable& list, std::string& bytes) {
  std::vector<ListColumn> kinds;
  for (const std::string& caption : list.header) kinds.push_back(listColumnKind(caption));
  return typedSheetBytes(list, kinds, "资产清单", bytes);
}

Status writeListWorkbook(const std::string& path, const TextTable& list) {
  std::string bytes;
  if (Status made = listWorkbookBytes(list, bytes); !made.ok()) return made;
  return writeFileAtomically(path, bytes);
}

Status writeTypedSheet(const std::string& path, const TextTable& table,
                       const std::vector<ListColumn>& kinds, std::string_view sheetName) {
  std::string bytes;
  if (Status made = typedSheetBytes(table, kinds, sheetName, bytes); !made.ok()) return made;
  return writeFileAtomically(path, bytes);
}

}  // namespace fa
