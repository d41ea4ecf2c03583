/*
 * Runs a shown GridView over a small grid and checks both directions: changes made to the grid
 * must appear in the two tables without a cursor signal, while simulated clicks and keys must
 * reach the grid's cursor and be told once. Tests name rows as the grid counts them; bodyIndex
 * turns them into the body model's rows. Nothing waits for the event loop between a change and its
 * check, because the grid's change handler updates the view directly.
 */
#include "ui/GridView.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSignalSpy>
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
  // Grid colours are 0x00BBGGRR: 0x8050FF is blue 80, green 50, red FF. In the same way 0xFF0000,
  // the text colour of row 5, is pure blue.
  EXPECT_EQ(QColor(0xFF, 0x50, 0x80), body->data(bodyIndex(3, 1), Qt::BackgroundRole).value<QColor>());
  // Row 2 was given no background in SetUp, yet the grid reports white for it.
  EXPECT_EQ(QColor(0xFF, 0xFF, 0xFF), body->data(bodyIndex(2, 1), Qt::BackgroundRole).value<QColor>());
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

}  // namespace
}  // namespace fa
