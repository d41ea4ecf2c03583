/*
 * Exercises Grid through its public interface, mostly with tables of cases that each run on a
 * freshly made small grid. The table tests pair an input with the exact state expected afterwards
 * and put the case into the failure message, so a failing row can be told from its neighbours. One
 * longer test instead drives a grid and a plain table of cells through the same random operations
 * and compares them after each step. The remaining tests walk one grid through a sequence of
 * calls, so there the order of the statements matters: later expectations build on what earlier
 * calls left behind.
 */
#include "schedule/Grid.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace fa {
namespace {

// A cell without a colour of its own, in the plain model of a grid.
constexpr Colour kNoColour = -2;

// Formats a range for failure messages, so {1, 1, 3, 2} reads (1,1)-(3,2).
std::string str(const CellRange& r) {
  return "(" + std::to_string(r.firstRow) + "," + std::to_string(r.firstColumn) + ")-(" +
         std::to_string(r.lastRow) + "," + std::to_string(r.lastColumn) + ")";
}

// The cells of a grid that differ from a freshly made one in the attribute
// `has` looks at, as one rectangle, or none.
std::optional<CellRange> touched(const Grid& g, const std::function<bool(int, int)>& has) {
  // Stays empty until the first hit, which seeds a one-cell rectangle; later hits only widen it.
  // An operation that did nothing thus gives no rectangle at all, which is what the ignored ranges
  // expect.
  std::optional<CellRange> box;
  for (int r = 0; r < g.rowCount(); ++r) {
    for (int c = 0; c < g.columnCount(); ++c) {
      if (!has(r, c)) continue;
      if (!box) box = CellRange{r, c, r, c};
      box->firstRow = std::min(box->firstRow, r);
      box->firstColumn = std::min(box->firstColumn, c);
      box->lastRow = std::max(box->lastRow, r);
      box->lastColumn = std::max(box->lastColumn, c);
    }
  }
  return box;
}

// Runs each range against each operation. A case without a wanted rectangle means the operation
// must leave the grid untouched.
TEST(Grid, RangesAreClampedOrIgnored) {
  struct Case {
    CellRange range;
    std::optional<CellRange> want;
  } cases[] = {
      {{1, 1, 10, 10}, CellRange{1, 1, 3, 2}},  // last row and column clamped
      {{0, 0, 0, 0}, CellRange{0, 0, 0, 0}},
      {{0, 0, 3, 2}, CellRange{0, 0, 3, 2}},
      {{2, 2, 1, 1}, std::nullopt},   // inverted
      {{1, 2, 3, 1}, std::nullopt},   // inverted columns
      {{-1, 0, 2, 2}, std::nullopt},  // first row outside
      {{4, 0, 4, 2}, std::nullopt},
      {{0, 3, 0, 5}, std::nullopt},  // first column outside
      {{0, -1, 0, 1}, std::nullopt},
      {{0, 0, -1, 2}, std::nullopt},
  };
  // Every range operation clamps alike.
  struct Operation {
    const char* name;
    std::function<void(Grid&, const CellRange&)> apply;
    // Must be false for each cell of a new grid, or untouched cells would count as hits. The
    // values are chosen for that: 0x123456 is not the white design background, and bold with
    // italic reads back as 1 + 2 = 3, not as plain 0.
    std::function<bool(const Grid&, int, int)> has;
  } operations[] = {
      {"background", [](Grid& g, const CellRange& r) { g.setBackground(r, 0x123456); },
       [](const Grid& g, int r, int c) { return g.background(r, c) == 0x123456; }},
      {"text colour", [](Grid& g, const CellRange& r) { g.setTextColour(r, 0x00FF00); },
       [](const Grid& g, int r, int c) { return g.textColour(r, c) == 0x00FF00; }},
      {"font", [](Grid& g, const CellRange& r) { g.setFontStyle(r, font::kBold | font::kItalic); },
       [](const Grid& g, int r, int c) { return g.fontStyle(r, c) == 3; }},
      {"alignment", [](Grid& g, const CellRange& r) { g.setAlignment(r, kAlignRight); },
       [](const Grid& g, int r, int c) { return g.alignment(r, c) == Alignment::Right; }},
      {"wrap", [](Grid& g, const CellRange& r) { g.setWordWrap(r, true); },
       [](const Grid& g, int r, int c) { return g.wordWrap(r, c); }},
  };
  for (const Operation& op : operations) {
    for (const Case& c : cases) {
      // A new grid for each pair, so no earlier operation leaves hits behind. With 4 rows and 3
      // columns the last valid cell is (3, 2), which is why {1, 1, 10, 10} ends there and a first
      // row of 4 or a first column of 3 is already outside.
      Grid g(4, 3);
      op.apply(g, c.range);
      const auto got = touched(g, [&](int r, int col) { return op.has(g, r, col); });
      EXPECT_EQ(c.want, got) << op.name << " " << str(c.range);
    }
  }
}

TEST(Grid, TextsStayExactlyAsPassed) {
  Grid g(3, 4);
  // Multi-byte characters, an empty text, a tab with a line break, and a comma: none of these may
  // be altered or taken for a separator between cells.
  const std::vector<std::string> row = {"固定资产名称", "", "a\tb\nc", "1,234.50"};
  g.setRowTexts(1, row);
  // Rewriting a cell in the middle of a row leaves its neighbours alone.
  g.setText(1, 1, "长一些的文字");
  g.setText(1, 2, "");
  g.setText(1, 0, "x");
  // The three ignored writes lie just outside the 3 by 4 grid: the row before the first, the
  // column after the last and the row after the last.
  g.setText(-1, 0, "ignored");
  g.setText(1, 4, "ignored");
  g.setText(3, 0, "ignored");
  const char* want[] = {"x", "长一些的文字", "", "1,234.50"};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(want[c], g.text(1, c)) << c;
  EXPECT_EQ("", g.text(0, 0));
  EXPECT_EQ("", g.text(2, 3));
  EXPECT_EQ("", g.text(5, 0));

  // A row write of fewer columns keeps the rest.
  const std::vector<std::string> two = {"A", "B"};
  // Two texts for four columns: columns 0 and 1 are overwritten, while 2 and 3 keep the empty text
  // and "1,234.50" from before.
  g.setRowTexts(1, two);
  const char* after[] = {"A", "B", "", "1,234.50"};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(after[c], g.text(1, c)) << c;
}

TEST(Grid, BackgroundFallsBackToTheGrids) {
  Grid g;
  EXPECT_EQ(0xFFFFFF, g.background(0, 0));
  g.setBackground({1, 1, 1, 1}, 0x8050FF);
  EXPECT_EQ(0x8050FF, g.background(1, 1));
  EXPECT_EQ(0xFFFFFF, g.background(1, 2));
  // Row 3 and column 14 are the first ones past the default 3 by 14 grid. Outside it the answer is
  // -1, not the grid's colour as for a plain cell.
  EXPECT_EQ(-1, g.background(3, 0));
  EXPECT_EQ(-1, g.background(0, 14));
  EXPECT_EQ(-1, g.background(-1, 0));
  g.setBackground({1, 1, 1, 1}, -1);
  EXPECT_EQ(0xFFFFFF, g.background(1, 1));
  // Header rows paint their own background where a cell has none.
  g.setHeaderRows(1);
  // Cell (0, 3) has no colour of its own, so the two reads part ways in a header row:
  // displayBackground() gives the header colour, background() still the grid's white. Row 1 is
  // body, where both agree.
  g.setHeaderBackground(0x00FFFF);
  EXPECT_EQ(0x00FFFF, g.displayBackground(0, 3));
  EXPECT_EQ(0xFFFFFF, g.background(0, 3));
  EXPECT_EQ(0xFFFFFF, g.displayBackground(1, 3));
}

TEST(Grid, AlignmentCodes) {
  struct Case {
    int code;
    Alignment want;
  } cases[] = {{2, Alignment::Centre}, {3, Alignment::Right}, {0, Alignment::Left},
               {1, Alignment::Left},   {4, Alignment::Left},  {-2, Alignment::Left}};
  for (const Case& c : cases) {
    Grid g(1, 1);
    // Wrap is switched on before the alignment is set, so the last check can show that writing one
    // attribute keeps the other.
    g.setWordWrap({0, 0, 0, 0}, true);
    g.setAlignment({0, 0, 0, 0}, c.code);
    EXPECT_EQ(c.want, g.alignment(0, 0)) << c.code;
    EXPECT_TRUE(g.wordWrap(0, 0)) << c.code;  // alignment leaves wrap alone
  }
}

TEST(Grid, MergeRules) {
  // Lies in the first of the two header rows and is merged before each case's range. The wanted
  // lists therefore start with it wherever it survives, as the lists are compared in order.
  const CellRange departments{0, 6, 0, 11};
  struct Case {
    const char* what;
    CellRange range;
    std::vector<CellRange> want;
  } cases[] = {
      {"single cell", {3, 3, 3, 3}, {departments}},
      {"header into body", {1, 0, 2, 0}, {departments}},
      {"partly overlapping", {0, 10, 1, 12}, {departments}},
      {"inside an existing merge", {0, 7, 0, 8}, {departments}},
      {"replaces a merge wholly inside", {0, 5, 1, 12}, {{0, 5, 1, 12}}},
      {"the same range again", {0, 6, 0, 11}, {departments}},
      {"disjoint, in the header", {0, 0, 1, 0}, {departments, {0, 0, 1, 0}}},
      {"disjoint, in the body, clamped", {3, 0, 99, 1}, {departments, {3, 0, 5, 1}}},
      {"invalid", {6, 0, 7, 1}, {departments}},
  };
  for (const Case& c : cases) {
    Grid g(6, 14);
    // Makes rows 0 and 1 the header, so {1, 0, 2, 0} crosses into the body. It has to come before
    // the merges, since the rule is applied when a merge is made.
    g.setHeaderRows(2);
    g.merge(departments);
    g.merge(c.range);
    EXPECT_EQ(c.want, g.merges()) << c.what;
  }
  Grid g(6, 14);
  g.merge({1, 2, 2, 4});
  // Asks from a cell inside the merge that is not its top-left one; the answer is still the whole
  // range.
  EXPECT_EQ((CellRange{1, 2, 2, 4}), g.mergeAt(2, 3));
  EXPECT_EQ(std::nullopt, g.mergeAt(0, 3));
}

TEST(Grid, DeleteRowMovesTheCursorOnlyOffTheEnd) {
  struct Case {
    int rows;
    int cursorRow;
    int deleted;
    int want;
  } cases[] = {
      {6, 3, 3, 3},                   // same row number, now the next line
      {6, 3, 5, 3},   {6, 5, 5, 4},   // the last row went: up one
      {6, 5, 2, 4},   {3, 2, 2, -1},  // up one would be a header row: no cursor
      {6, -1, 3, -1},
  };
  for (const Case& c : cases) {
    Grid g(c.rows, 3);
    // With rows 0 and 1 as header, the case {3, 2, 2, -1} works out so: the cursor stands on the
    // last row, 2, which goes; one up would be row 1, a header row, so the cursor is dropped. In
    // {6, 5, 2, 4} the grid shrinks to rows 0 to 4, so row 5 becomes 4.
    g.setHeaderRows(2);
    g.setCursor(c.cursorRow, 1);
    g.deleteRow(c.deleted);
    EXPECT_EQ(c.rows - 1, g.rowCount());
    EXPECT_EQ(c.want, g.cursorRow())
        << c.rows << " rows, cursor " << c.cursorRow << ", deleted " << c.deleted;
  }
}

TEST(Grid, DeleteRowShiftsRowsAndMerges) {
  Grid g(6, 3);
  for (int r = 0; r < 6; ++r) g.setText(r, 0, std::to_string(r));
  g.setBackground({4, 0, 4, 2}, 0x8050FF);
  g.merge({4, 1, 5, 2});
  g.merge({1, 0, 3, 0});
  // Row 2 lies above the first merge and inside the second. The first, rows 4-5, moves up whole to
  // 3-4; the second, rows 1-3, loses one row and becomes 1-2. The colour of row 4 travels with its
  // row to row 3.
  g.deleteRow(2);
  g.deleteRow(9);  // ignored
  const char* want[] = {"0", "1", "3", "4", "5"};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(want[r], g.text(r, 0)) << r;
  EXPECT_EQ(0x8050FF, g.background(3, 2));
  EXPECT_EQ((std::vector<CellRange>{{3, 1, 4, 2}, {1, 0, 2, 0}}), g.merges());
  g.deleteRow(1);  // the merge over rows 1-2 of column 0 shrinks to one cell: gone
  EXPECT_EQ((std::vector<CellRange>{{2, 1, 3, 2}}), g.merges());
}

// Rows share looks (their cells' attributes) behind the scenes; a grid must
// still behave as if every cell kept its own. Random operations on a grid
// and on a plain table of cells, compared cell by cell after each.
TEST(Grid, CellsKeepTheirOwnAttributesAcrossSharedLooks) {
  // One cell of the reference table, holding its attributes outright with nothing shared. Its
  // defaults must match a plain cell of a new grid, because appended, added and cleared rows are
  // modelled with them.
  struct Cell {
    std::string text;
    Colour background = kNoColour, textColour = kNoColour;
    int font = font::kPlain;
    Alignment alignment = Alignment::Left;
    bool wrap = false;
  };
  constexpr int kColumns = 4;
  Grid g(3, kColumns);
  std::vector<std::vector<Cell>> model(3, std::vector<Cell>(kColumns));
  // A fixed seed gives the same sequence in each run, so the step number in a failure message
  // leads back to the same operation.
  std::mt19937 random(7);
  // Gives 0 to n - 1, and 0 when n is not positive: an empty grid has no rows to pick from, and a
  // remainder by zero is undefined.
  const auto pick = [&](int n) { return n <= 0 ? 0 : static_cast<int>(random() % n); };
  for (int step = 0; step < 3000; ++step) {
    const int rows = g.rowCount();
    const int r0 = pick(rows), c0 = pick(kColumns);
    // The end may reach two rows or columns past the grid, so clamping is exercised too; the
    // helper below clamps the model in the same way.
    const CellRange range{r0, c0, r0 + pick(3), c0 + pick(3)};
    const auto each = [&](const std::function<void(Cell&)>& change) {
      for (int r = range.firstRow; r <= std::min(range.lastRow, rows - 1); ++r) {
        for (int c = range.firstColumn; c <= std::min(range.lastColumn, kColumns - 1); ++c) {
          change(model[r][c]);
        }
      }
    };
    // One time in three the colour is removed, otherwise it is one of 0, 0x100, 0x200 and 0x300.
    // So few values make rows with equal looks frequent. Colour 0 is a real colour of the cell's
    // own, not a missing one.
    const int colour = pick(3) == 0 ? -1 : 0x100 * pick(4);
    std::string op;
    // An empty grid can only append, since the other cases use r0 or a picked row as an index into
    // the model. Of the picks 0 to 8, the last falls to the default branch.
    switch (rows == 0 ? 5 : pick(9)) {
      case 0:
        op = "background";
        g.setBackground(range, colour);
        each([&](Cell& cell) { cell.background = colour < 0 ? kNoColour : colour; });
        break;
      case 1:
        op = "text colour";
        g.setTextColour(range, colour);
        each([&](Cell& cell) { cell.textColour = colour < 0 ? kNoColour : colour; });
        break;
      case 2: {
        op = "font";
        const int bits = pick(16);
        g.setFontStyle(range, bits);
        each([&](Cell& cell) { cell.font = bits; });
        break;
      }
      case 3: {
        op = "alignment and wrap";
        const int code = pick(4);
        const bool wrap = pick(2) == 1;
        g.setAlignment(range, code);
        g.setWordWrap(range, wrap);
        each([&](Cell& cell) {
          cell.alignment = code == kAlignCentre  ? Alignment::Centre
                           : code == kAlignRight ? Alignment::Right
                                                 : Alignment::Left;
          cell.wrap = wrap;
        });
        break;
      }
      case 4: {
        op = "copy look";
        const int from = pick(rows), to = pick(rows);
        g.copyLook(from, to);
        for (int c = 0; c < kColumns; ++c) {
          // Assigning the whole model cell also overwrites its text, so the text is kept aside and
          // put back: copyLook() moves attributes only. Both rows may be the same one, which must
          // change nothing.
          const std::string text = model[to][c].text;
          model[to][c] = model[from][c];
          model[to][c].text = text;
        }
        break;
      }
      case 5: {
        op = "append";
        const std::string text = "r" + std::to_string(step);
        g.appendRow(text);
        // The new model row is plain apart from its text, so an appended row that took over the
        // look of the row above would fail the comparison.
        model.emplace_back(kColumns);
        model.back()[0].text = text;
        break;
      }
      case 6:
        op = "delete";
        g.deleteRow(r0);
        model.erase(model.begin() + r0);
        break;
      case 7: {
        op = "text";
        const std::string text = std::to_string(step);
        g.setText(r0, c0, text);
        model[r0][c0].text = text;
        break;
      }
      default:
        if (pick(20) == 0) {
          op = "clear";
          g.clear();
          // Resets the cells but keeps the number of rows, as clear() does.
          for (auto& row : model) row.assign(kColumns, Cell{});
        } else {
          op = "row count";
          // From 0 to 7 rows, so the grid may shrink, grow, stay as it is or become empty; after a
          // 0 the next step is an append.
          const int count = pick(8);
          g.setRowCount(count);
          model.resize(count, std::vector<Cell>(kColumns));
        }
    }
    // An assertion that ends the test, because the loops below index the model by the grid's rows
    // and need both sizes to agree.
    ASSERT_EQ(static_cast<int>(model.size()), g.rowCount()) << step << " " << op;
    for (int r = 0; r < g.rowCount(); ++r) {
      // One slot more than there are columns, to see that rowTexts() gives the empty text beyond
      // the last column.
      std::array<std::string_view, kColumns + 1> texts;
      g.rowTexts(r, texts);
      for (int c = 0; c < kColumns; ++c) {
        const Cell& want = model[r][c];
        const std::string where = std::to_string(step) + " " + op + " (" + std::to_string(r) + "," +
                                  std::to_string(c) + ")";
        ASSERT_EQ(want.text, texts[c]) << where;
        // The grid resolves a missing colour to its own before answering, so the model's marker is
        // translated the same way before comparing.
        ASSERT_EQ(want.background == kNoColour ? g.gridBackground() : want.background,
                  g.background(r, c))
            << where;
        ASSERT_EQ(want.textColour == kNoColour ? g.gridTextColour() : want.textColour,
                  g.textColour(r, c))
            << where;
        ASSERT_EQ(want.font, g.fontStyle(r, c)) << where;
        ASSERT_EQ(want.alignment, g.alignment(r, c)) << where;
        ASSERT_EQ(want.wrap, g.wordWrap(r, c)) << where;
      }
      ASSERT_EQ("", texts[kColumns]) << step;  // beyond the last column
    }
  }
}

TEST(Grid, RowCountWriteKeepsTheFirstRows) {
  Grid g(5, 3);
  for (int r = 0; r < 5; ++r) g.setText(r, 2, "r" + std::to_string(r));
  g.merge({3, 0, 4, 1});
  g.setCursor(4, 0);
  // Rows 2 to 4 go, and with them the whole merge over rows 3-4 and the cursor on row 4.
  g.setRowCount(2);
  EXPECT_EQ(2, g.rowCount());
  EXPECT_EQ("r1", g.text(1, 2));
  EXPECT_TRUE(g.merges().empty());
  EXPECT_EQ(-1, g.cursorRow());
  // Growing again must bring fresh rows, not the dropped ones: row 3 held "r3" in column 2 before
  // and now reads empty.
  g.setRowCount(4);
  EXPECT_EQ("r1", g.text(1, 2));
  EXPECT_EQ("", g.text(3, 2));
  EXPECT_EQ(0xFFFFFF, g.background(3, 2));
  g.setRowCount(-1);
  EXPECT_EQ(4, g.rowCount());
  g.appendRow("合计：");
  g.appendRow();
  EXPECT_EQ(6, g.rowCount());
  EXPECT_EQ("合计：", g.text(4, 0));
  EXPECT_EQ("", g.text(4, 1));
  EXPECT_EQ("", g.text(5, 0));
}

TEST(Grid, ClearReturnsToDesignValues) {
  Grid g;
  g.setRowCount(6);
  g.setText(3, 3, "x");
  g.merge({0, 0, 1, 0});
  g.setFontStyle({0, 0, 5, 13}, font::kBold);
  g.setAlignment({0, 0, 5, 13}, kAlignCentre);
  g.setWordWrap({0, 0, 5, 13}, true);
  g.setBackground({0, 0, 5, 13}, 0x8050FF);
  g.setTextColour({0, 0, 5, 13}, 0xFF0000);
  // A hidden column set before clear(), to show below that widths survive it while the cell
  // attributes and header settings do not.
  g.setColumnWidth(12, 0);
  g.setHeaderRows(2);
  g.setHeaderBackground(0x00FF00);
  g.setCursor(3, 3);
  g.clear();
  EXPECT_EQ(6, g.rowCount());
  EXPECT_EQ(14, g.columnCount());
  EXPECT_EQ("", g.text(3, 3));
  EXPECT_TRUE(g.merges().empty());
  EXPECT_EQ(font::kPlain, g.fontStyle(2, 2));
  EXPECT_EQ(Alignment::Left, g.alignment(2, 2));
  EXPECT_FALSE(g.wordWrap(2, 2));
  EXPECT_EQ(Grid::kDesignBackground, g.background(2, 2));
  EXPECT_EQ(Grid::kDesignTextColour, g.textColour(2, 2));
  EXPECT_EQ(Grid::kDesignHeaderRows, g.headerRows());
  EXPECT_EQ(Grid::kDesignHeaderBackground, g.headerBackground());
  EXPECT_EQ(-1, g.cursorRow());
  EXPECT_EQ(0, g.columnWidth(12));  // widths are not cell attributes
  EXPECT_EQ(Grid::kDesignColumnWidth, g.columnWidth(6));
}

TEST(Grid, DesignValues) {
  Grid g;
  EXPECT_EQ(3, g.rowCount());
  EXPECT_EQ(14, g.columnCount());
  EXPECT_EQ(20, g.rowHeight());
  EXPECT_EQ(78, g.columnWidth(13));
  EXPECT_EQ(0xFF8800, g.lineColour());
  EXPECT_EQ(0x000000, g.textColour(0, 0));
  EXPECT_TRUE(g.visible());
  EXPECT_EQ(-1, g.cursorRow());
  g.setColumnWidth(0, 160);
  // Column 14 is one past the last and -3 is negative; both calls must leave the widths alone.
  g.setColumnWidth(14, 5);
  g.setColumnWidth(1, -3);
  EXPECT_EQ(160, g.columnWidth(0));
  EXPECT_EQ(78, g.columnWidth(1));
  EXPECT_EQ(-1, g.columnWidth(14));
}

TEST(Grid, ReportsChangesOrOneResetPerBatch) {
  Grid g;
  // Filled in step with the ranges by the handler, so entry i of both lists belongs to the same
  // report.
  std::vector<GridChange::Kind> kinds;
  std::vector<CellRange> cells;
  g.setChangeHandler([&](const GridChange& change) {
    kinds.push_back(change.kind);
    cells.push_back(change.cells);
  });
  g.setText(1, 2, "a");
  // Asks for rows 0 to 9 of a 3-row grid; the report must name the clamped range, ending at row 2.
  g.setBackground({0, 0, 9, 1}, 0x8050FF);
  g.setVisible(false);
  g.setVisible(false);  // no change, no report
  g.appendRow();
  using K = GridChange::Kind;
  EXPECT_EQ((std::vector<K>{K::Cells, K::Cells, K::Visibility, K::Structure}), kinds);
  EXPECT_EQ((CellRange{1, 2, 1, 2}), cells[0]);
  EXPECT_EQ((CellRange{0, 0, 2, 1}), cells[1]);

  kinds.clear();
  const auto before = g.revision();
  {
    Grid::Batch outer(g);
    {
      Grid::Batch inner(g);
      // The inner Batch ends right after this write but reports nothing, as the outer one is still
      // alive.
      g.setText(0, 0, "b");
    }
    g.setRowCount(100);
    EXPECT_TRUE(kinds.empty());
  }
  EXPECT_EQ((std::vector<K>{K::Reset}), kinds);
  // The revision goes up once for the text and once for the row count, even inside a Batch, while
  // the closing Reset adds nothing of its own.
  EXPECT_EQ(before + 2, g.revision());
  kinds.clear();
  { Grid::Batch nothing(g); }
  EXPECT_TRUE(kinds.empty());
}

TEST(Grid, VisibilityAndHeaderRows) {
  Grid g;
  g.setVisible(false);
  EXPECT_FALSE(g.visible());
  g.setHeaderRows(2);
  g.setHeaderRows(-1);
  EXPECT_EQ(2, g.headerRows());
  // Row 1 is a header row here, and setCursor() accepts it; the header rule for the cursor belongs
  // to deleteRow().
  g.setCursor(1, 3);
  EXPECT_EQ(1, g.cursorRow());
  EXPECT_EQ(3, g.cursorColumn());
  // Row 7 is outside the 3 rows, so the earlier cursor is removed rather than kept.
  g.setCursor(7, 3);
  EXPECT_EQ(-1, g.cursorRow());
}

}  // namespace
}  // namespace fa
