#pragma once
// A1 notation for worksheet cells: rows and columns count from 1, column 1
// is "A", 26 is "Z", 27 is "AA". Letters are read in either case ("a1" and
// "A1" name the same cell); names are written in upper case.

#include <optional>
#include <string>
#include <string_view>

namespace fa {

// A rectangle of cells, first to last inclusive, counting from 1.
struct SheetRange {
  int firstRow = 1;
  int firstColumn = 1;
  int lastRow = 1;
  int lastColumn = 1;
  friend bool operator==(const SheetRange&, const SheetRange&) = default;
};

std::string columnName(int column);
std::string cellName(int row, int column);

// "C7" gives row 7, column 3; nullopt for anything else.
struct CellPosition {
  int row = 0;
  int column = 0;
};
std::optional<CellPosition> parseCellName(std::string_view name);

// "A3:D3" or a single cell "G5"; nullopt for anything else or an inverted range.
std::optional<SheetRange> parseRange(std::string_view text);

// The range of one cell or of a row span, for the export's own cell positions.
inline SheetRange cellRange(int row, int column) { return {row, column, row, column}; }
inline SheetRange rowRange(int row, int firstColumn, int lastColumn) {
  return {row, firstColumn, row, lastColumn};
}

}  // namespace fa
