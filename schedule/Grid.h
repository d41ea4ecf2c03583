#pragma once
// Grid: the plain data model of one schedule grid.
//
// Cells with text, background and text colour, font style, alignment and word
// wrap; merges; column widths; header rows; visibility; the cursor. The
// schedule writes it; the GUI shows it through a model adapter, and the
// export, the print layout and the command-line tool read it. No widgets and
// no Qt.
//
// Rows and columns count from 0. A range names its first row, first column,
// last row and last column: the last row and column are clamped to the grid;
// a first row or column outside the grid, or a last one before the first,
// makes the whole operation do nothing. Writes to a cell outside the grid are
// ignored; reads of one give the empty text (or -1 for a colour).
//
// Colours are Windows colour values 0x00BBGGRR. A cell without a colour of
// its own shows the grid's.
//
// Storage is compact for large registers: the texts of all rows are packed
// into one buffer (RowTexts); the attributes of a row's cells make up its
// look, one of a small table of distinct looks (rows of the schedule share a
// handful), so a row costs four bytes beside its texts and 100,000 rows of
// 14 columns take about 12 megabytes.
//
// Views learn of changes through one handler (no signals). Outside a Batch
// every change reports what it touched; inside a Batch nothing is reported
// until the outermost Batch ends, which reports one Reset if anything changed.
// revision() counts changes for views that poll instead.
//
// Not thread-safe: one thread owns a grid.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "schedule/RowTexts.h"

namespace fa {

using Colour = int;

struct CellRange {
  int firstRow = 0;
  int firstColumn = 0;
  int lastRow = 0;
  int lastColumn = 0;

  bool contains(int row, int column) const {
    return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
  }
  int rows() const { return lastRow - firstRow + 1; }
  int columns() const { return lastColumn - firstColumn + 1; }
  friend bool operator==(const CellRange&, const CellRange&) = default;
};

// Font style bits.
namespace font {
inline constexpr int kPlain = 0;
inline constexpr int kBold = 1;
inline constexpr int kItalic = 2;
inline constexpr int kUnderline = 4;
inline constexpr int kStrikeOut = 8;
}  // namespace font

// Horizontal alignment as the schedule passes it: 2 centre, 3 right, any other
// value left.
enum class Alignment : std::uint8_t { Left, Centre, Right };
inline constexpr int kAlignCentre = 2;
inline constexpr int kAlignRight = 3;

struct GridChange {
  enum class Kind {
    Cells,       // texts or looks of `cells` changed
    Structure,   // rows, merges, column widths or header rows changed: re-read all
    Visibility,  // visible() changed
    Reset,       // a Batch ended after changes: re-read everything
  };
  Kind kind = Kind::Reset;
  CellRange cells;  // for Cells
};

class Grid {
 public:
  // Design values of the schedule grids.
  static constexpr int kDesignRows = 3;
  static constexpr int kDesignColumns = 14;
  static constexpr int kDesignRowHeight = 20;
  static constexpr int kDesignColumnWidth = 78;
  static constexpr int kDesignHeaderRows = 0;
  static constexpr Colour kDesignBackground = 0xFFFFFF;
  static constexpr Colour kDesignHeaderBackground = 0xFFFFFF;
  static constexpr Colour kDesignTextColour = 0x000000;
  static constexpr Colour kDesignLineColour = 0xFF8800;

  explicit Grid(int rows = kDesignRows, int columns = kDesignColumns);
  Grid(const Grid&) = delete;
  Grid& operator=(const Grid&) = delete;
  Grid(Grid&&) noexcept = default;
  Grid& operator=(Grid&&) noexcept = default;

  // --- Operations the schedule relies on -------------------------------

  // Every cell loses its text, merge, font, colours and alignment; the
  // numbers of rows and columns and the column widths stay; header rows and
  // grid colours return to their design values; no cell holds the cursor.
  void clear();

  void setText(int row, int column, std::string_view text);
  // The cell's own text (also for a cell hidden by a merge); the empty text
  // for an empty or invalid cell.
  std::string text(int row, int column) const;
  // The same without a copy; valid until the grid next changes.
  std::string_view textView(int row, int column) const;

  void setFontStyle(const CellRange& range, int styleBits);
  void setAlignment(const CellRange& range, int alignment);
  // On: several lines, top-aligned. Off: one line, vertically centred.
  void setWordWrap(const CellRange& range, bool on);
  // A negative colour removes the cells' own colour.
  void setBackground(const CellRange& range, Colour colour);
  // The cell's own background, else the grid's; -1 for an invalid cell.
  Colour background(int row, int column) const;
  // A negative colour removes the cells' own colour.
  void setTextColour(const CellRange& range, Colour colour);
  // 0 hides the column; a negative width or an invalid column is ignored.
  void setColumnWidth(int column, int pixels);

  // The range becomes one cell showing its top-left cell. Ignored for a single
  // cell, for a range crossing from the header rows into the body, and for one
  // that partly overlaps an existing merge; merges wholly inside are replaced.
  void merge(const CellRange& range);

  // A new last row; column 0 holds the text.
  void appendRow(std::string_view column0 = {});
  // The row goes (an invalid row is ignored). The cursor keeps its row number,
  // or moves up one when it stood on the last row; it is dropped when that
  // would put it on a header row. Merges over the row shrink.
  void deleteRow(int row);

  // The cursor's row, -1 when no cell holds it.
  int cursorRow() const { return m_cursorRow; }

  int rowCount() const { return m_rowCount; }
  // Keeps the first rows and drops or adds rows at the end; a negative count
  // is ignored. A cursor on a dropped row is removed.
  void setRowCount(int rows);

  int headerRows() const { return m_headerRows; }
  void setHeaderRows(int rows);  // negative ignored
  Colour headerBackground() const { return m_headerBackground; }
  void setHeaderBackground(Colour colour) {
    m_headerBackground = colour;
    changed(structure());
  }

  bool visible() const { return m_visible; }
  void setVisible(bool visible);

  const std::string& printTitle() const { return m_printTitle; }
  void setPrintTitle(std::string title) { m_printTitle = std::move(title); }

  // --- Reads for views, the export and the print layout -----------------

  int columnCount() const { return m_columns; }
  int columnWidth(int column) const;  // -1 for an invalid column
  int rowHeight() const { return kDesignRowHeight; }
  Colour gridBackground() const { return m_background; }
  Colour gridTextColour() const { return m_textColour; }
  Colour lineColour() const { return m_lineColour; }

  // The cell's own text colour, else the grid's; -1 for an invalid cell.
  Colour textColour(int row, int column) const;
  // What a view paints: the cell's own background, else the header
  // background in header rows, else the grid's; -1 for an invalid cell.
  Colour displayBackground(int row, int column) const;
  int fontStyle(int row, int column) const;
  Alignment alignment(int row, int column) const;
  bool wordWrap(int row, int column) const;

  // The merge covering a cell, if any. Its top-left cell is the one shown.
  std::optional<CellRange> mergeAt(int row, int column) const;
  const std::vector<CellRange>& merges() const { return m_merges; }

  int cursorColumn() const { return m_cursorColumn; }
  // Where the operator put the cursor (the view calls this); an invalid cell
  // removes the cursor. Reports no change.
  void setCursor(int row, int column);

  // --- Bulk writes and change notification ------------------------------

  // Columns 0 to texts.size() - 1 of a row in one write (extra texts beyond
  // the last column are ignored).
  void setRowTexts(int row, std::span<const std::string> texts);
  // appendRow() followed by setRowTexts() on the new row, in one step.
  void appendRow(std::span<const std::string> texts);
  // The same from views (none of them into this grid's texts).
  void appendRow(std::span<const std::string_view> texts);
  // Every cell of row `to` takes the attributes (colours, font, alignment,
  // wrap) of the cell of row `from` in its column; texts stay. Invalid rows
  // are ignored. Costs the same for any number of columns.
  void copyLook(int from, int to);
  // The texts of columns 0 to cells.size() - 1 of a row in one read (the
  // empty text for columns beyond the last or an invalid row); valid until
  // the grid next changes.
  void rowTexts(int row, std::span<std::string_view> cells) const;
  // Room for this many rows without reallocating; changes nothing visible.
  void reserveRows(int rows);

  using ChangeHandler = std::function<void(const GridChange&)>;
  void setChangeHandler(ChangeHandler handler) { m_handler = std::move(handler); }
  std::uint64_t revision() const { return m_revision; }

  // While a Batch lives, changes are gathered; the outermost one reports a
  // single Reset when it ends, if anything changed.
  class Batch {
   public:
    explicit Batch(Grid& grid);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Grid& m_grid;
  };

 private:
  // One distinct set of cell attributes; cells refer to these by index.
  struct Style {
    Colour background = 0;
    Colour textColour = 0;
    std::uint8_t flags = 0;  // kOwnBackground | kOwnTextColour | kWrap
    std::uint8_t font = 0;
    Alignment alignment = Alignment::Left;
    friend bool operator==(const Style&, const Style&) = default;
  };
  static constexpr std::uint8_t kOwnBackground = 1;
  static constexpr std::uint8_t kOwnTextColour = 2;
  static constexpr std::uint8_t kWrap = 4;
  struct StyleHash {
    std::size_t operator()(const Style& s) const;
  };

  bool validCell(int row, int column) const {
    return row >= 0 && row < m_rowCount && column >= 0 && column < m_columns;
  }
  std::optional<CellRange> clampRange(const CellRange& range) const;
  const Style& styleAt(int row, int column) const;
  std::uint32_t intern(const Style& style);
  // The id of the look whose cells have these style indexes (m_columns of them).
  std::uint32_t internLook(const std::uint32_t* cells);
  template <typename Change>
  void restyle(const CellRange& range, Change change);
  void resetStyles();
  std::size_t cellIndex(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) +
           static_cast<std::size_t>(column);
  }

  static GridChange structure() { return {GridChange::Kind::Structure, {}}; }
  void changed(const GridChange& change);

  int m_columns;
  int m_rowCount = 0;
  RowTexts m_texts;
  std::vector<Style> m_styles;
  std::unordered_map<Style, std::uint32_t, StyleHash> m_styleIndex;
  // Looks: m_columns style indexes each, look L at m_lookCells[L * m_columns];
  // look 0 is every cell plain. Keyed by those indexes as bytes.
  std::vector<std::uint32_t> m_lookCells;
  std::unordered_map<std::string, std::uint32_t> m_lookIndex;
  std::vector<std::uint32_t> m_rowLooks;   // per row: its look
  std::vector<std::uint32_t> m_remap;      // scratch for restyle: style -> restyled style
  std::vector<std::uint32_t> m_lookRemap;  // scratch for restyle: look -> restyled look
  std::vector<std::uint32_t> m_lookScratch;

  std::vector<CellRange> m_merges;
  std::vector<int> m_columnWidths;
  int m_headerRows = kDesignHeaderRows;
  Colour m_background = kDesignBackground;
  Colour m_headerBackground = kDesignHeaderBackground;
  Colour m_textColour = kDesignTextColour;
  Colour m_lineColour = kDesignLineColour;
  bool m_visible = true;
  int m_cursorRow = -1;
  int m_cursorColumn = -1;
  std::string m_printTitle;

  ChangeHandler m_handler;
  std::uint64_t m_revision = 0;
  int m_batchDepth = 0;
  bool m_batchChanged = false;
};

}  // namespace fa
