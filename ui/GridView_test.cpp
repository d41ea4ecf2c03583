#include "ui/GridView.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

#include "ui/GridModel.h"

namespace fa {
namespace {

// A grid laid out like a schedule grid: two header rows, a merge over them,
// a hidden column, and a few body rows.
class GridViewTest : public testing::Test {
 protected:
  void SetUp() override {
    grid.setRowCount(6);
    grid.setHeaderRows(2);
    grid.merge({0, 0, 1, 0});
    // Ranges are first row, first column, last row, last column: this one covers one row and
    // columns 6 to 11, six in all.
    grid.merge({0, 6, 0, 11});
    grid.setText(0, 0, "固定资产名称");
    grid.setColumnWidth(12, 0);
    for (int row = 2; row < 6; ++row) grid.setText(row, 0, "资产" + std::to_string(row));
    grid.setBackground({3, 0, 3, 12}, 0x8050FF);
    grid.setTextColour({5, 0, 5, 12}, 0xFF0000);
    grid.setFontStyle({0, 0, 1, 12}, font::kBold);
    grid.setAlignment({2, 0, 5, 12}, kAlignCentre);
    view = std::make_unique<GridView>(grid);
    view->resize(796, 416);
    view->show();
  }

  // With 2 header rows, grid row 3 is body row 1. The cast holds because GridView gives its body
  // table a GridModel.
  QModelIndex bodyIndex(int gridRow, int column) const {
    const auto* model = static_cast<const GridModel*>(view->bodyTable()->model());
    return model->index(model->modelRow(gridRow), column);
  }

  // Declared before the view so that it is destroyed after it: the view's destructor still calls
  // the grid to remove its handler.
  Grid grid{3, 14};
  std::unique_ptr<GridView> view;
};

TEST_F(GridViewTest, HeaderRowsStayAboveAndTheBodyShowsTheRest) {
  EXPECT_EQ(2, view->headerTable()->model()->rowCount());
  EXPECT_EQ(4, view->bodyTable()->model()->rowCount());
  EXPECT_EQ(2, view->headerTable()->rowSpan(0, 0));
  EXPECT_EQ(6, view->headerTable()->columnSpan(0, 6));
  EXPECT_TRUE(view->bodyTable()->isColumnHidden(12));
  // Changed after the view was built, so this checks the path through the change handler and not
  // the constructor's first layout.
  grid.setColumnWidth(0, 160);
  EXPECT_EQ(160, view->bodyTable()->columnWidth(0));
  EXPECT_EQ(160, view->headerTable()->columnWidth(0));
}

TEST_F(GridViewTest, CellLooksComeFromTheGrid) {
  const QAbstractItemModel* body = view->bodyTable()->model();
  EXPECT_EQ(QStringLiteral("资产3"), body->data(bodyIndex(3, 0)).toString());
  EXPECT_EQ(QColor(0xFF, 0x50, 0x80),
            body->data(bodyIndex(3, 1), Qt::BackgroundRole).value<QColor>());
  EXPECT_EQ(QColor(0xFF, 0xFF, 0xFF),
            body->data(bodyIndex(2, 1), Qt::BackgroundRole).value<QColor>());
  EXPECT_EQ(QColor(0, 0, 0xFF), body->data(bodyIndex(5, 4), Qt::ForegroundRole).value<QColor>());
  const QAbstractItemModel* header = view->headerTable()->model();
  EXPECT_TRUE(header->data(header->index(0, 0), Qt::FontRole).value<QFont>().bold());
  EXPECT_TRUE(body->data(bodyIndex(2, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() &
              Qt::AlignHCenter);
}

TEST_F(GridViewTest, CursorEventFiresOnlyForTheOperatorsMoves) {
  QSignalSpy moved(view.get(), &GridView::cursorMoved);
  // The program's own changes, however large, raise nothing.
  {
    // The batch ends with this block, so its changes have been reported before the signals are
    // counted; the deleteRow after it is reported separately.
    Grid::Batch batch(grid);
    grid.clear();
    grid.setRowCount(8);
    grid.setHeaderRows(2);
    for (int row = 2; row < 8; ++row) grid.setText(row, 0, "新" + std::to_string(row));
  }
  grid.deleteRow(4);
  EXPECT_EQ(0, moved.count());

  QTableView* body = view->bodyTable();
  // Measured after the changes above, since the click must land where the cell is now.
  const QRect cell = body->visualRect(bodyIndex(3, 2));
  QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_EQ(1, moved.count());
  EXPECT_EQ(3, moved.at(0).at(0).toInt()) << "grid rows count the header rows";
  EXPECT_EQ(3, grid.cursorRow());
  QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(1, moved.count()) << "a click on the current cell moves nothing";
  // The click gave the body the focus and the cursor row 3, so Down leads to row 4.
  QTest::keyClick(body, Qt::Key_Down);
  ASSERT_EQ(2, moved.count());
  EXPECT_EQ(4, grid.cursorRow());
}

// A right press picks the row under the mouse before the menu is asked for,
// so the menu acts on that row; where there is no row, on none.
TEST_F(GridViewTest, RightPressPicksTheRowUnderTheMouseBeforeAskingForTheMenu) {
  QTableView* body = view->bodyTable();
  const QPoint belowTheRows(20, body->viewport()->height() - 2);
  ASSERT_FALSE(body->indexAt(belowTheRows).isValid()) << "the fixture leaves blank room";
  const struct {
    const char* where;
    QWidget* viewport;
    QPoint at;
    int cursorRow;  // when the menu is asked for
  } cases[] = {
      {"row 4", body->viewport(), body->visualRect(bodyIndex(4, 1)).center(), 4},
      {"row 2", body->viewport(), body->visualRect(bodyIndex(2, 0)).center(), 2},
      {"header", view->headerTable()->viewport(), QPoint(20, 5), -1},
      {"row 5", body->viewport(), body->visualRect(bodyIndex(5, 3)).center(), 5},
      {"below the rows", body->viewport(), belowTheRows, -1},
  };
  for (const auto& c : cases) {
    // Puts the cursor on row 3, which none of the cases aims at, so every press has a cursor to
    // move or remove. It comes before the connections, so this move is not recorded.
    QTest::mouseClick(body->viewport(), Qt::LeftButton, {},
                      body->visualRect(bodyIndex(3, 0)).center());
    ASSERT_EQ(3, grid.cursorRow()) << c.where;
    std::vector<int> moves;
    // Neither a row nor the -1 of a removed cursor, so a menu signal that does not come fails the
    // check.
    int cursorAtMenu = -2;
    const auto moved = QObject::connect(view.get(), &GridView::cursorMoved,
                                        [&](int row, int) { moves.push_back(row); });
    const auto menu = QObject::connect(view.get(), &GridView::contextMenuRequested,
                                       [&] { cursorAtMenu = grid.cursorRow(); });
    // The press alone is enough: the view acts on it without waiting for the release.
    QTest::mousePress(c.viewport, Qt::RightButton, {}, c.at);
    // The lambdas refer to variables of this pass of the loop and must be gone before those are.
    QObject::disconnect(moved);
    QObject::disconnect(menu);
    EXPECT_EQ(c.cursorRow, cursorAtMenu) << c.where;
    EXPECT_EQ(std::vector<int>{c.cursorRow}, moves) << c.where << ": told as the operator's move";
    // The table's own current cell must agree with the grid: valid for a picked row, none for -1.
    EXPECT_EQ(c.cursorRow >= 0, body->selectionModel()->currentIndex().isValid()) << c.where;
  }
}

TEST_F(GridViewTest, ViewFollowsTheGridsVisibility) {
  grid.setVisible(false);
  EXPECT_FALSE(view->isVisible());
  grid.setVisible(true);
  EXPECT_TRUE(view->isVisible());
}

// Whether the body shows a cell's text whole: the width the item delegate
// asks for it (text and margins) fits the column.
bool shownWhole(const QTableView* table, const QModelIndex& index) {
  QStyleOptionViewItem option;
  option.initFrom(table->viewport());
  option.font = table->font();
  const QFont own = table->model()->data(index, Qt::FontRole).value<QFont>();
  option.font = own.resolve(option.font);
  return table->itemDelegate()->sizeHint(option, index).width() <=
         table->columnWidth(index.column());
}

// A figure is never cut: its column is as wide as the widest figure it holds
// (bold ones included), the header's columns with it; names may be cut.
TEST_F(GridViewTest, AColumnIsAsWideAsItsWidestFigure) {
  grid.setColumnWidth(0, 160);
  for (int c = 1; c < 12; ++c) grid.setColumnWidth(c, 80);
  const struct {
    int row;
    int column;
    const char* text;
  } cells[] = {
      {2, 2, "98,765,432.10"},  {3, 3, "12,500,000.00"}, {4, 4, "-1,234,567.89"},
      {5, 2, "113,489,199.99"}, {2, 1, "123456"},        {4, 9, "1,668,981.48"},
  };
  {
    Grid::Batch batch(grid);
    for (const auto& c : cells) grid.setText(c.row, c.column, c.text);
    grid.setFontStyle({5, 2, 5, 2}, font::kBold);
    grid.setText(3, 0, "数据中心核心交换机集群（一期工程A区）");
  }
  QTableView* body = view->bodyTable();
  for (const auto& c : cells) {
    EXPECT_TRUE(shownWhole(body, bodyIndex(c.row, c.column))) << c.text;
    EXPECT_EQ(body->columnWidth(c.column), view->headerTable()->columnWidth(c.column)) << c.text;
  }
  EXPECT_EQ(80, body->columnWidth(5)) << "a column of short figures keeps its width";
  EXPECT_EQ(160, body->columnWidth(0)) << "names do not widen their column";
  EXPECT_TRUE(body->isColumnHidden(12));

  // A wider figure written into one cell widens its column at once.
  const int before = body->columnWidth(5);
  grid.setText(4, 5, "1,234,567,890.12");
  EXPECT_TRUE(shownWhole(body, bodyIndex(4, 5)));
  EXPECT_GT(body->columnWidth(5), before);

  // A grid hidden while it is filled is measured when it shows.
  grid.setVisible(false);
  {
    Grid::Batch batch(grid);
    grid.setText(2, 6, "9,999,999,999.99");
  }
  grid.setVisible(true);
  EXPECT_TRUE(shownWhole(body, bodyIndex(2, 6)));
}

QPoint headerEdge(const QTableView* header, int column) {
  return {header->columnViewportPosition(column) + header->columnWidth(column), 10};
}

// The right edge of a header cell drags its column wider or narrower, in the
// header and the body alike; never narrower than its widest figure; the width
// stays through the grid's next recompute, and a double click takes it back.
TEST_F(GridViewTest, DraggingAHeaderEdgeResizesItsColumn) {
  grid.setColumnWidth(0, 160);
  grid.setColumnWidth(2, 80);
  grid.setText(2, 2, "12,500,000.00");
  QTableView* header = view->headerTable();
  QTableView* body = view->bodyTable();
  QWidget* viewport = header->viewport();
  const int figures = body->columnWidth(2);
  ASSERT_GT(figures, 80);

  const struct {
    int column;
    int by;
    int width;
  } drags[] = {{0, 60, 220}, {0, -100, 120}, {2, 40, figures + 40}, {2, -200, figures}};
  for (const auto& d : drags) {
    const QPoint from = headerEdge(header, d.column);
    QTest::mouseMove(viewport, from);
    EXPECT_EQ(Qt::SplitHCursor, viewport->cursor().shape()) << "column " << d.column;
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, from + QPoint(d.by, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(d.by, 0));
    EXPECT_EQ(d.width, body->columnWidth(d.column)) << "column " << d.column << " by " << d.by;
    EXPECT_EQ(d.width, header->columnWidth(d.column)) << "column " << d.column;
  }
  {
    Grid::Batch batch(grid);
    grid.clear();
    grid.setHeaderRows(2);
    grid.setText(2, 0, "again");
  }
  EXPECT_EQ(120, body->columnWidth(0)) << "the dragged width outlives a recompute";
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, headerEdge(header, 0));
  EXPECT_EQ(160, body->columnWidth(0));
}

// However far the body scrolls, the header's columns stay above their own:
// the header rows end where the body's vertical scroll bar begins, and that
// bar is at the view's right edge, at any size of the view.
TEST_F(GridViewTest, HeaderAndBodyStayInLineBesideTheScrollBarAtAnySize) {
  for (int c = 0; c < 12; ++c) grid.setColumnWidth(c, 100);
  grid.setRowCount(60);
  for (const QSize size : {QSize(796, 416), QSize(1275, 600), QSize(500, 300)}) {
    view->resize(size);
    QTest::qWait(0);
    QTableView* body = view->bodyTable();
    QTableView* header = view->headerTable();
    const QScrollBar* bar = body->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible()) << size.width();
    EXPECT_EQ(view->width(), bar->mapTo(view.get(), QPoint(bar->width(), 0)).x()) << size.width();
    EXPECT_EQ(body->viewport()->width(), header->viewport()->width()) << size.width();
    body->horizontalScrollBar()->setValue(body->horizontalScrollBar()->maximum());
    for (const int column : {0, 6, 11}) {
      EXPECT_EQ(body->columnViewportPosition(column), header->columnViewportPosition(column))
          << size.width() << " column " << column;
    }
  }
}

}  // namespace
}  // namespace fa
