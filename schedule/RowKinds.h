#pragma once
// What the rows of a schedule grid are.
//
// The schedule records the kind of every row as it writes the row, and which
// asset lines it marked. Readers of a grid (the export, the command-line tool,
// the pages) ask these instead of guessing from a row's colour or position:
// colours are only the look, which a view may choose as it likes.
//
// A plain value; not thread-safe.

#include <cstdint>
#include <vector>

namespace fa {

enum class RowKind : std::uint8_t {
  None,        // no row the schedule wrote: outside the grid, or before a recompute
  Header,      // one of the two header rows
  AssetLine,   // the line of one asset
  OwnTotal,    // the grid's own totals ("合   计：", unlabelled without assets)
  Separator,   // the empty row after the own totals
  OtherTotal,  // another category's totals ("<name>合计：")
  GrandTotal,  // "总合计："
};

// The kinds of one grid's rows, in row order, with the marked flag of each
// asset line (a line not depreciated normally this month: not started yet, at
// its month cap or past its life).
class RowKinds {
 public:
  int rowCount() const { return static_cast<int>(m_rows.size()); }
  // RowKind::None for a row outside.
  RowKind kind(int row) const;
  // False for a row outside and for every row that is not an asset line.
  bool isMarked(int row) const;
  // How many rows are of that kind.
  int count(RowKind kind) const;
  // The row of the occurrence-th row of that kind (counting from 0), -1 when
  // there are fewer.
  int find(RowKind kind, int occurrence = 0) const;

  void clear() { m_rows.clear(); }
  // A new last row; `marked` counts only for an asset line.
  void append(RowKind kind, bool marked = false);

 private:
  static constexpr std::uint8_t kMarkedBit = 0x80;
  std::vector<std::uint8_t> m_rows;  // the kind, plus kMarkedBit on a marked asset line
};

}  // namespace fa
