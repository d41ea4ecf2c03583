/*
 * Holds a table of texts with cell looks, merged ranges and a cursor, and tells a handler about
 * changes. A row stores the number of a look, a look is one style number per column, and equal
 * styles and looks are stored once, so thousands of like rows are restyled with little more work
 * than one. Reading a style goes from row to look to style. Changes to texts, looks and structure
 * end in changed(), which counts a revision and calls the handler or, inside a Batch, leaves a
 * single Reset for the end of the outermost one.
 */
#include "schedule/Grid.h"

#include <algorithm>
#include <limits>

namespace fa {
namespace {

// Marks a style or look not yet worked out in restyle. Real numbers count up from 0, so they stay
// clear of it.
constexpr std::uint32_t kUnmapped = std::numeric_limits<std::uint32_t>::max();

// Both ends of a range belong to it, so rows 0 to 1 and rows 1 to 2 intersect.
bool intersects(const CellRange& a, const CellRange& b) {
  return a.firstRow <= b.lastRow && b.firstRow <= a.lastRow && a.firstColumn <= b.lastColumn &&
         b.firstColumn <= a.lastColumn;
}

// Two opposite corners settle it for rectangles. A range is inside itself, so merging the same
// range again replaces the old entry.
bool inside(const CellRange& inner, const CellRange& outer) {
  return outer.contains(inner.firstRow, inner.firstColumn) &&
         outer.contains(inner.lastRow, inner.lastColumn);
}

}  // namespace

std::size_t Grid::StyleHash::operator()(const Style& s) const {
  // The casts through 32 bits keep a negative colour from filling the upper half of the key.
  std::uint64_t key = static_cast<std::uint32_t>(s.background);
  key = key * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(s.textColour);
  key = key * 0x9E3779B97F4A7C15ull ^
        (static_cast<std::uint64_t>(s.flags) << 16 | static_cast<std::uint64_t>(s.font) << 8 |
         static_cast<std::uint64_t>(s.alignment));
  // Folds the upper bits into the lower ones, which a hash table may be the only ones to use.
  return static_cast<std::size_t>(key ^ (key >> 29));
}

Grid::Grid(int rows, int columns)
    : m_columns(std::max(columns, 0)),
      m_texts(m_columns),
      m_columnWidths(m_columns, kDesignColumnWidth) {
  // Look 0 has to exist before setRowCount gives it to the new rows.
  resetStyles();
  setRowCount(std::max(rows, 0));
  // setRowCount has counted itself as a change; a new grid starts at revision 0.
  m_revision = 0;
}

// Leaves one style and one look, both numbered 0. Rows still holding a higher look number would
// then point past the table, so the caller has to set them to 0 as well.
void Grid::resetStyles() {
  m_styles.assign(1, Style{});
  m_styleIndex.clear();
  m_styleIndex.emplace(Style{}, 0);
  m_lookCells.assign(m_columns, 0u);
  m_lookIndex.clear();
  m_lookIndex.emplace(std::string(m_columns * sizeof(std::uint32_t), '\0'), 0);
}

// Returns the number of an equal style or adds this one at the end. Adding may move m_styles in
// memory, so a reference into it does not survive this call.
std::uint32_t Grid::intern(const Style& style) {
  const auto [it, inserted] =
      m_styleIndex.emplace(style, static_cast<std::uint32_t>(m_styles.size()));
  if (inserted) m_styles.push_back(style);
  return it->second;
}

// The next number is the count of looks stored: 36 cells in 12 columns make 3 looks, so the new
// one is number 3. The cells must not lie in m_lookCells itself, which may move while they are
// being added.
std::uint32_t Grid::internLook(const std::uint32_t* cells) {
  const auto next = static_cast<std::uint32_t>(m_lookCells.size() / std::max(m_columns, 1));
  const auto [it, inserted] = m_lookIndex.emplace(
      std::string(reinterpret_cast<const char*>(cells), m_columns * sizeof(std::uint32_t)), next);
  if (inserted) m_lookCells.insert(m_lookCells.end(), cells, cells + m_columns);
  return it->second;
}

// Makes no range check; callers test the cell with validCell first.
const Grid::Style& Grid::styleAt(int row, int column) const {
  return m_styles[m_lookCells[cellIndex(static_cast<int>(m_rowLooks[row]), column)]];
}

// The first corner must lie in the grid, while the last is cut to fit: in 10 rows and 12 columns,
// rows 2 to 99 become 2 to 9. A range starting at row -1 is refused, not shifted, and so is one
// that ends before it starts.
std::optional<CellRange> Grid::clampRange(const CellRange& range) const {
  if (range.firstRow < 0 || range.firstRow >= m_rowCount || range.firstColumn < 0 ||
      range.firstColumn >= m_columns) {
    return std::nullopt;
  }
  CellRange clamped = range;
  clamped.lastRow = std::min(range.lastRow, m_rowCount - 1);
  clamped.lastColumn = std::min(range.lastColumn, m_columns - 1);
  if (clamped.lastRow < clamped.firstRow || clamped.lastColumn < clamped.firstColumn) {
    return std::nullopt;
  }
  return clamped;
}

void Grid::changed(const GridChange& change) {
  ++m_revision;
  if (m_batchDepth > 0) {
    m_batchChanged = true;
  } else if (m_handler) {
    m_handler(change);
  }
}

Grid::Batch::Batch(Grid& grid) : m_grid(grid) { ++m_grid.m_batchDepth; }

Grid::Batch::~Batch() {
  // Nested batches count up, so the handler hears once, from the outermost, and not at all when
  // nothing changed. The flag is cleared before the call so that changes made by the handler start
  // afresh.
  if (--m_grid.m_batchDepth == 0 && m_grid.m_batchChanged) {
    m_grid.m_batchChanged = false;
    if (m_grid.m_handler) m_grid.m_handler({GridChange::Kind::Reset, {}});
  }
}

// --- Texts -------------------------------------------------------------

void Grid::clear() {
  m_texts.clearTexts();
  // Row count, column widths and visibility survive a clear; the looks do not, so each row returns
  // to look 0 before the others are dropped.
  std::fill(m_rowLooks.begin(), m_rowLooks.end(), 0u);
  resetStyles();
  m_merges.clear();
  m_headerRows = kDesignHeaderRows;
  m_background = kDesignBackground;
  m_headerBackground = kDesignHeaderBackground;
  m_textColour = kDesignTextColour;
  m_lineColour = kDesignLineColour;
  m_cursorRow = -1;
  m_cursorColumn = -1;
  changed(structure());
}

std::string_view Grid::textView(int row, int column) const {
  return validCell(row, column) ? m_texts.get(row, column) : std::string_view();
}

std::string Grid::text(int row, int column) const { return std::string(textView(row, column)); }

void Grid::setText(int row, int column, std::string_view text) {
  if (!validCell(row, column)) return;
  m_texts.set(row, column, text);
  changed({GridChange::Kind::Cells, {row, column, row, column}});
}

void Grid::rowTexts(int row, std::span<std::string_view> cells) const {
  if (row < 0 || row >= m_rowCount) {
    // Blanks the caller's cells so that it does not go on reading the views of a row fetched
    // earlier.
    std::fill(cells.begin(), cells.end(), std::string_view());
    return;
  }
  m_texts.getRow(row, cells);
}

void Grid::setRowTexts(int row, std::span<const std::string> texts) {
  if (row < 0 || row >= m_rowCount || m_columns == 0 || texts.empty()) return;
  m_texts.setRow(row, texts);
  // Texts beyond the last column are left out of the reported range: 3 texts in 12 columns report
  // columns 0 to 2, and 20 texts report 0 to 11.
  const int last = static_cast<int>(std::min<std::size_t>(texts.size(), m_columns)) - 1;
  changed({GridChange::Kind::Cells, {row, 0, row, last}});
}

// --- Looks -------------------------------------------------------------

template <typename Change>
void Grid::restyle(const CellRange& range, Change change) {
  const auto clamped = clampRange(range);
  if (!clamped) return;
  // Rows sharing a look share the restyled one too, and cells sharing a
  // style the changed style: each is worked out once.
  m_remap.assign(m_styles.size(), kUnmapped);
  // The division is sound because clampRange refuses any range in a grid without columns.
  m_lookRemap.assign(m_lookCells.size() / m_columns, kUnmapped);
  for (int r = clamped->firstRow; r <= clamped->lastRow; ++r) {
    std::uint32_t& look = m_rowLooks[r];
    std::uint32_t& nextLook = m_lookRemap[look];
    if (nextLook == kUnmapped) {
      // Starts from the whole old look, so columns outside the range keep their styles.
      m_lookScratch.assign(m_lookCells.begin() + cellIndex(static_cast<int>(look), 0),
                           m_lookCells.begin() + cellIndex(static_cast<int>(look) + 1, 0));
      for (int c = clamped->firstColumn; c <= clamped->lastColumn; ++c) {
        std::uint32_t& cell = m_lookScratch[c];
        if (m_remap[cell] == kUnmapped) {
          // Works on a copy: the stored style may be shared by cells outside the range, and intern
          // may move the table.
          Style style = m_styles[cell];
          change(style);
          const std::uint32_t restyled = intern(style);
          if (m_remap.size() < m_styles.size()) m_remap.resize(m_styles.size(), kUnmapped);
          m_remap[cell] = restyled;
        }
        cell = m_remap[cell];
      }
      const std::uint32_t restyledLook = internLook(m_lookScratch.data());
      // Interning may have added a look: the reference into m_lookRemap
      // stays valid only while it does not grow, so index afresh.
      if (m_lookRemap.size() <= restyledLook) m_lookRemap.resize(restyledLook + 1, kUnmapped);
      m_lookRemap[look] = restyledLook;
    }
    // The row's number changes last, since look refers to it and served as the index until here.
    // The old look stays stored for rows that still use it.
    look = m_lookRemap[look];
  }
  changed({GridChange::Kind::Cells, *clamped});
}

void Grid::setFontStyle(const CellRange& range, int styleBits) {
  restyle(range, [&](Style& s) { s.font = static_cast<std::uint8_t>(styleBits & 0x0F); });
}

void Grid::setAlignment(const CellRange& range, int alignment) {
  // Any value other than centre or right, even an unknown one, means left.
  const Alignment value = alignment == kAlignCentre  ? Alignment::Centre
                          : alignment == kAlignRight ? Alignment::Right
                                                     : Alignment::Left;
  restyle(range, [&](Style& s) { s.alignment = value; });
}

void Grid::setWordWrap(const CellRange& range, bool on) {
  restyle(range, [&](Style& s) { s.flags = on ? (s.flags | kWrap) : (s.flags & ~kWrap); });
}

void Grid::setBackground(const CellRange& range, Colour colour) {
  restyle(range, [&](Style& s) {
    // A negative colour takes the cell's own colour away. Storing 0 with it makes the style equal
    // to that of a cell never coloured, so both share one entry.
    s.background = colour < 0 ? 0 : colour;
    s.flags = colour < 0 ? (s.flags & ~kOwnBackground) : (s.flags | kOwnBackground);
  });
}

void Grid::setTextColour(const CellRange& range, Colour colour) {
  restyle(range, [&](Style& s) {
    s.textColour = colour < 0 ? 0 : colour;
    s.flags = colour < 0 ? (s.flags & ~kOwnTextColour) : (s.flags | kOwnTextColour);
  });
}

Colour Grid::background(int row, int column) const {
  if (!validCell(row, column)) return -1;
  const Style& s = styleAt(row, column);
  // Ignores the header rows' colour; displayBackground is the one that takes it into account.
  return (s.flags & kOwnBackground) ? s.background : m_background;
}

Colour Grid::displayBackground(int row, int column) const {
  if (!validCell(row, column)) return -1;
  const Style& s = styleAt(row, column);
  if (s.flags & kOwnBackground) return s.background;
  return row < m_headerRows ? m_headerBackground : m_background;
}

Colour Grid::textColour(int row, int column) const {
  if (!validCell(row, column)) return -1;
  const Style& s = styleAt(row, column);
  return (s.flags & kOwnTextColour) ? s.textColour : m_textColour;
}

int Grid::fontStyle(int row, int column) const {
  return validCell(row, column) ? styleAt(row, column).font : font::kPlain;
}

Alignment Grid::alignment(int row, int column) const {
  return validCell(row, column) ? styleAt(row, column).alignment : Alignment::Left;
}

bool Grid::wordWrap(int row, int column) const {
  return validCell(row, column) && (styleAt(row, column).flags & kWrap);
}

void Grid::setColumnWidth(int column, int pixels) {
  if (column < 0 || column >= m_columns || pixels < 0) return;
  m_columnWidths[column] = pixels;
  changed(structure());
}

int Grid::columnWidth(int column) const {
  return column >= 0 && column < m_columns ? m_columnWidths[column] : -1;
}

// --- Structure ---------------------------------------------------------

void Grid::merge(const CellRange& range) {
  // Merges never overlap: a range that cuts through an existing merge is ignored, and one that
  // covers it takes its place. With 2 header rows, rows 0 to 1 may be merged but rows 1 to 2 may
  // not.
  const auto clamped = clampRange(range);
  if (!clamped || (clamped->rows() == 1 && clamped->columns() == 1)) return;
  if (clamped->firstRow < m_headerRows && clamped->lastRow >= m_headerRows) return;
  for (const CellRange& existing : m_merges) {
    if (intersects(existing, *clamped) && !inside(existing, *clamped)) return;
  }
  // Runs after the check of all merges, so a refused range leaves the list as it was.
  std::erase_if(m_merges, [&](const CellRange& existing) { return inside(existing, *clamped); });
  m_merges.push_back(*clamped);
  changed(structure());
}

std::optional<CellRange> Grid::mergeAt(int row, int column) const {
  for (const CellRange& m : m_merges) {
    if (m.contains(row, column)) return m;
  }
  return std::nullopt;
}

void Grid::appendRow(std::string_view column0) {
  // Texts, look numbers and row count must grow together, as each row is looked up by the same
  // index in all of them.
  m_texts.append(column0);
  m_rowLooks.push_back(0);
  ++m_rowCount;
  changed(structure());
}

void Grid::appendRow(std::span<const std::string> texts) {
  m_texts.append(texts);
  m_rowLooks.push_back(0);
  ++m_rowCount;
  changed(structure());
}

void Grid::appendRow(std::span<const std::string_view> texts) {
  m_texts.append(texts);
  m_rowLooks.push_back(0);
  ++m_rowCount;
  changed(structure());
}

void Grid::reserveRows(int rows) {
  if (rows <= 0) return;
  m_texts.reserve(rows);
  // The argument is the total number of rows to make room for, not the number to add.
  m_rowLooks.reserve(rows);
}

void Grid::copyLook(int from, int to) {
  if (from < 0 || from >= m_rowCount || to < 0 || to >= m_rowCount) return;
  // The rows share the look until one is restyled, which gives that row another number and leaves
  // the other alone. Texts and merges are not copied.
  m_rowLooks[to] = m_rowLooks[from];
  if (m_columns > 0) changed({GridChange::Kind::Cells, {to, 0, to, m_columns - 1}});
}

void Grid::deleteRow(int row) {
  if (row < 0 || row >= m_rowCount) return;
  m_texts.erase(row);
  m_rowLooks.erase(m_rowLooks.begin() + row);
  --m_rowCount;
  // A merge of rows 3 to 5 becomes 2 to 4 when row 1 goes and 3 to 4 when row 4 goes. One that is
  // left empty or as a single cell is dropped below.
  for (CellRange& m : m_merges) {
    if (m.firstRow > row) {
      --m.firstRow;
      --m.lastRow;
    } else if (m.lastRow >= row) {
      --m.lastRow;
    }
  }
  std::erase_if(m_merges, [](const CellRange& m) {
    return m.lastRow < m.firstRow || (m.rows() == 1 && m.columns() == 1);
  });
  // A cursor past the end moves to the new last row, or is taken away when that is a header row.
  if (m_cursorRow >= m_rowCount) {
    m_cursorRow = m_rowCount - 1;
    if (m_cursorRow < m_headerRows) m_cursorRow = m_cursorColumn = -1;
  }
  changed(structure());
}

void Grid::setRowCount(int rows) {
  if (rows < 0) return;
  m_texts.resize(rows);
  m_rowLooks.resize(rows, 0u);
  m_rowCount = rows;
  // Cut to 5 rows, a merge of rows 3 to 6 becomes 3 to 4; cut to 3 rows it ends before it starts
  // and is dropped. Unlike deleteRow, a cursor on a lost row is removed, not moved.
  for (CellRange& m : m_merges) m.lastRow = std::min(m.lastRow, rows - 1);
  std::erase_if(m_merges, [](const CellRange& m) {
    return m.lastRow < m.firstRow || (m.rows() == 1 && m.columns() == 1);
  });
  if (m_cursorRow >= rows) m_cursorRow = m_cursorColumn = -1;
  changed(structure());
}

void Grid::setHeaderRows(int rows) {
  if (rows < 0) return;
  m_headerRows = rows;
  changed(structure());
}

void Grid::setVisible(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  changed({GridChange::Kind::Visibility, {}});
}

void Grid::setCursor(int row, int column) {
  // A cell outside the grid means no cursor, with row and column both -1. Moving the cursor
  // neither counts as a revision nor calls the handler.
  if (validCell(row, column)) {
    m_cursorRow = row;
    m_cursorColumn = column;
  } else {
    m_cursorRow = m_cursorColumn = -1;
  }
}

}  // namespace fa
