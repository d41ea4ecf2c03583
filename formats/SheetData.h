#pragma once
// SheetData: the rows and cells of one worksheet of a workbook being filled,
// kept compactly so that a sheet of a hundred thousand lines stays small.
//
// A cell holds a style index (into the workbook's cell formats) and either
// nothing, a shared-string index, a number written here, or the untouched
// markup of a cell read from the template (numbers, formulas, inline
// strings), which is written back as it was. Rows keep the attributes the
// template gave them (height, style) unless given a height here.
//
// A cell created here takes the style a spreadsheet application gives a new
// cell: its row's style when the row has one, else its column's, else 0.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/CellName.h"
#include "store/Status.h"

namespace pugi {
class xml_node;
}

namespace fa {

class SheetData {
 public:
  enum class Kind : std::uint8_t { Empty, SharedString, Number, Markup };
  struct Cell {
    int column = 0;
    int style = 0;
    Kind kind = Kind::Empty;
    // Shared-string index, start of the number's text (see addNumber) or
    // index of the kept markup.
    std::uint32_t value = 0;
  };

  // Moves the rows out of a parsed <sheetData> element (which is left empty)
  // and reads the column styles of <cols> (may be an empty node). Malformed
  // cell or row positions fail and leave this object empty.
  Status take(pugi::xml_node sheetData, const pugi::xml_node& cols);

  // The cell, created with the style of a new cell when absent.
  Cell& cell(int row, int column);
  const Cell* find(int row, int column) const;

  // The style of an existing cell, or the one a new cell there would get.
  int styleAt(int row, int column) const;

  // Keeps the text of a number (as a cell's value writes it) and returns the
  // Cell::value that refers to it.
  std::uint32_t addNumber(std::string_view value);

  // Gives the row a height of its own, in points.
  void setRowHeight(int row, double points);

  // Appends the <row> elements of the sheet to out.
  void writeRows(std::string& out) const;

  std::size_t cellCount() const;

  // The smallest range holding every cell; nullopt for an empty sheet.
  std::optional<SheetRange> usedRange() const;

 private:
  struct Row {
    // Attributes other than r and spans (spans are hints that edits make stale).
    std::vector<std::pair<std::string, std::string>> attributes;
    int style = -1;           // the row's own style when it has customFormat, else -1
    std::vector<Cell> cells;  // ascending column
  };
  struct Markup {
    std::string attributes;  // already escaped, each with a leading blank (r and s left out)
    std::string content;     // inner XML, empty for an empty element
  };
  struct ColumnStyle {
    int first = 0;
    int last = 0;
    int style = 0;
  };

  int newCellStyle(const Row* row, int column) const;

  std::map<int, Row> m_rows;
  std::vector<Markup> m_markup;
  // The numbers' texts one after another, each ended by a zero byte.
  std::string m_numbers;
  std::vector<ColumnStyle> m_columnStyles;
};

}  // namespace fa
