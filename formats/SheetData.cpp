/*
 * Breaks a parsed worksheet into small cell records, lets cells be looked up and added, and writes
 * the rows out again as XML. Loading with take comes before any edits, since it replaces the rows,
 * the kept markup and the column styles. A cell's value means nothing without its kind: it is a
 * shared-string index, an offset into the number texts or an index into the kept markup. Lookups
 * rely on the cells of a row ascending by column, which take checks and cell preserves.
 */
#include "formats/SheetData.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <pugixml.hpp>

#include "formats/PackageParts.h"
#include "formats/XmlText.h"

namespace fa {

namespace {

bool isTrue(const pugi::xml_attribute& attribute) {
  const std::string_view value = attribute.value();
  return value == "1" || value == "true";
}

// The buffer holds the longest 64-bit value, 20 characters with its sign, so the result needs no
// check.
void appendNumber(std::string& out, long value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

}  // namespace

// Everything is gathered in locals and moved into the members at the end, so a failure on the way
// changes neither the members nor the parsed tree.
Status SheetData::take(pugi::xml_node sheetData, const pugi::xml_node& cols) {
  std::vector<ColumnStyle> columnStyles;
  for (const pugi::xml_node col : cols.children("col")) {
    const int style = col.attribute("style").as_int(0);
    if (style > 0) {
      columnStyles.push_back({col.attribute("min").as_int(), col.attribute("max").as_int(), style});
    }
  }

  std::map<int, Row> rows;
  std::vector<Markup> markup;
  int previousRow = 0;
  for (const pugi::xml_node rowNode : sheetData.children("row")) {
    // A row without a number follows the one before it. An unreadable number reads as 0 and fails
    // the order check below.
    const int rowIndex = rowNode.attribute("r") ? rowNode.attribute("r").as_int() : previousRow + 1;
    if (rowIndex <= previousRow) return Status::failure("rows out of order in the worksheet");
    previousRow = rowIndex;
    Row& row = rows[rowIndex];
    for (const pugi::xml_attribute attribute : rowNode.attributes()) {
      const std::string_view name = attribute.name();
      if (name == "r" || name == "spans") continue;
      row.attributes.emplace_back(name, attribute.value());
    }
    // The s attribute also stays among the row's attributes, so it is written back either way;
    // this copy only serves new cells.
    if (isTrue(rowNode.attribute("customFormat"))) row.style = rowNode.attribute("s").as_int(0);

    int previousColumn = 0;
    for (const pugi::xml_node c : rowNode.children("c")) {
      int column = previousColumn + 1;
      if (const pugi::xml_attribute r = c.attribute("r")) {
        const auto position = parseCellName(r.value());
        if (!position || position->row != rowIndex) {
          return Status::failure(std::string("bad cell position ") + r.value());
        }
        column = position->column;
      }
      // Strictly ascending columns also rule out duplicates, and the binary searches in cell and
      // find depend on that order.
      if (column <= previousColumn) return Status::failure("cells out of order in the worksheet");
      previousColumn = column;

      Cell cell{column, c.attribute("s").as_int(0), Kind::Empty, 0};
      const std::string_view type = c.attribute("t").value();
      const pugi::xml_node v = c.child("v");
      // A shared string that comes from a formula is kept as markup instead, or the formula would
      // be lost.
      if (type == "s" && v && !c.child("f")) {
        cell.kind = Kind::SharedString;
        cell.value = static_cast<std::uint32_t>(v.text().as_uint());
      } else if (c.first_child()) {
        Markup kept;
        for (const pugi::xml_attribute attribute : c.attributes()) {
          const std::string_view name = attribute.name();
          // These two are written from the cell record, so a style changed later also takes effect
          // on a kept cell.
          if (name == "r" || name == "s") continue;
          kept.attributes += ' ';
          kept.attributes += name;
          kept.attributes += "=\"";
          // The parser hands out values with their entities resolved, so they have to be escaped
          // again.
          appendXmlAttribute(kept.attributes, attribute.value());
          kept.attributes += '"';
        }
        kept.content = opc::markupOfChildren(c);
        cell.kind = Kind::Markup;
        cell.value = static_cast<std::uint32_t>(markup.size());
        markup.push_back(std::move(kept));
      }
      row.cells.push_back(cell);
    }
  }
  while (sheetData.first_child()) sheetData.remove_child(sheetData.first_child());

  m_rows = std::move(rows);
  m_markup = std::move(markup);
  m_columnStyles = std::move(columnStyles);
  return Status::success();
}

int SheetData::newCellStyle(const Row* row, int column) const {
  // Style 0 counts as a row's own style and hides the column's; only -1 passes on to the columns.
  if (row && row->style >= 0) return row->style;
  for (const ColumnStyle& range : m_columnStyles) {
    if (column >= range.first && column <= range.last) return range.style;
  }
  return 0;
}

// The reference holds only until another cell is added to the same row, as that may move the row's
// cells. Asking for a cell also creates its row when absent.
SheetData::Cell& SheetData::cell(int rowIndex, int column) {
  Row& row = m_rows[rowIndex];
  std::vector<Cell>& cells = row.cells;
  // Filling a row from left to right ends here each time, without a search or a shift.
  if (cells.empty() || cells.back().column < column) {
    cells.push_back({column, newCellStyle(&row, column), Kind::Empty, 0});
    return cells.back();
  }
  auto at = std::lower_bound(cells.begin(), cells.end(), column,
                             [](const Cell& cell, int c) { return cell.column < c; });
  if (at != cells.end() && at->column == column) return *at;
  // Inserting before the first greater column keeps the order: column 2 goes between 1 and 3.
  return *cells.insert(at, Cell{column, newCellStyle(&row, column), Kind::Empty, 0});
}

const SheetData::Cell* SheetData::find(int rowIndex, int column) const {
  const auto row = m_rows.find(rowIndex);
  if (row == m_rows.end()) return nullptr;
  const std::vector<Cell>& cells = row->second.cells;
  auto at = std::lower_bound(cells.begin(), cells.end(), column,
                             [](const Cell& cell, int c) { return cell.column < c; });
  return at != cells.end() && at->column == column ? &*at : nullptr;
}

// Returns an offset, which stays valid when the string grows: "1500" added first gives 0, and the
// next text starts at 5. The text must hold no zero byte and nothing that needs escaping, because
// writeRows copies it as it is up to that byte.
std::uint32_t SheetData::addNumber(std::string_view value) {
  const auto start = static_cast<std::uint32_t>(m_numbers.size());
  m_numbers.append(value);
  m_numbers += '\0';
  return start;
}

void SheetData::setRowHeight(int rowIndex, double points) {
  std::vector<std::pair<std::string, std::string>>& attributes = m_rows[rowIndex].attributes;
  // Former heights go first, since an element must not carry the same attribute twice.
  std::erase_if(attributes, [](const auto& attribute) {
    return attribute.first == "ht" || attribute.first == "customHeight";
  });
  char height[32];
  std::snprintf(height, sizeof height, "%.2f", points);
  attributes.emplace_back("ht", height);
  attributes.emplace_back("customHeight", "1");
}

int SheetData::styleAt(int rowIndex, int column) const {
  if (const Cell* existing = find(rowIndex, column)) return existing->style;
  const auto row = m_rows.find(rowIndex);
  // Unlike cell, this creates nothing; without a row the column ranges alone decide.
  return newCellStyle(row == m_rows.end() ? nullptr : &row->second, column);
}

void SheetData::writeRows(std::string& out) const {
  // Names are kept by column number, so each is worked out once and not again for every row.
  std::vector<std::string> columnNames;
  auto nameOf = [&](int column) -> const std::string& {
    if (static_cast<std::size_t>(column) >= columnNames.size()) columnNames.resize(column + 1);
    std::string& name = columnNames[column];
    if (name.empty()) name = columnName(column);
    return name;
  };

  for (const auto& [rowIndex, row] : m_rows) {
    out += "<row r=\"";
    appendNumber(out, rowIndex);
    out += '"';
    for (const auto& [name, value] : row.attributes) {
      out += ' ';
      out += name;
      out += "=\"";
      appendXmlAttribute(out, value);
      out += '"';
    }
    // A row without cells is still written, as it may carry a height or a style.
    if (row.cells.empty()) {
      out += "/>";
      continue;
    }
    out += '>';
    for (const Cell& cell : row.cells) {
      out += "<c r=\"";
      out += nameOf(cell.column);
      appendNumber(out, rowIndex);
      out += '"';
      if (cell.style != 0) {
        out += " s=\"";
        appendNumber(out, cell.style);
        out += '"';
      }
      switch (cell.kind) {
        case Kind::Empty:
          out += "/>";
          break;
        case Kind::SharedString:
          out += " t=\"s\"><v>";
          appendNumber(out, cell.value);
          out += "</v></c>";
          break;
        case Kind::Number:
          out += "><v>";
          out += m_numbers.c_str() + cell.value;
          out += "</v></c>";
          break;
        case Kind::Markup: {
          const Markup& kept = m_markup[cell.value];
          out += kept.attributes;
          if (kept.content.empty()) {
            out += "/>";
          } else {
            out += '>';
            out += kept.content;
            out += "</c>";
          }
          break;
        }
      }
    }
    out += "</row>";
  }
}

// Cells that hold only a style count too.
std::size_t SheetData::cellCount() const {
  std::size_t count = 0;
  for (const auto& entry : m_rows) count += entry.second.cells.size();
  return count;
}

std::optional<SheetRange> SheetData::usedRange() const {
  std::optional<SheetRange> range;
  for (const auto& [rowIndex, row] : m_rows) {
    // The map ascends by row, so the first row with cells fixes firstRow and later ones only move
    // lastRow. Columns 2 to 4 in row 2 and 1 to 3 in row 5 give rows 2 to 5, columns 1 to 4.
    if (row.cells.empty()) continue;
    const int first = row.cells.front().column;
    const int last = row.cells.back().column;
    if (!range) {
      range = SheetRange{rowIndex, first, rowIndex, last};
    } else {
      range->firstColumn = std::min(range->firstColumn, first);
      range->lastColumn = std::max(range->lastColumn, last);
      range->lastRow = rowIndex;
    }
  }
  return range;
}

}  // namespace fa
