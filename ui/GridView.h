#pragma once
// GridView: a schedule grid on screen (the form's 高级表格 control).
//
// Two table views over one Grid: the header rows above, fixed, and the body
// rows below, scrolling; both share column widths and horizontal scrolling.
// Merges show as spans, colours, bold and alignment as the grid holds them,
// grid lines in the grid's line colour. The view follows the grid's
// visibility. cursorMoved() is emitted only when the operator moves the
// cursor (mouse or keyboard), never for the program's own changes; the grid's
// cursor is kept in step. A right mouse press first picks the row under the
// mouse as a left click would (cursorMoved with that row; on a header row or
// below the last row, the cursor is removed and cursorMoved tells row -1),
// then emits contextMenuRequested() with the global position, so that the
// menu acts on the line it was opened on. From the keyboard, the Menu key and
// Shift+F10 in the body ask for the menu of the current line, placed at that
// line's cell (at the body's top-left corner when no line is current).
//
// A column is never narrower on screen than its widest figure (amounts and
// counts, measured in the font each cell shows in): a figure cut short would
// read as another amount. Names may be cut; their whole text is the first
// line of their tooltip. The operator widens or narrows a column by dragging
// the right edge of its header cell (not below its widest figure); the width
// dragged stays through recomputes until the view goes. The body's vertical
// scroll bar sits at the view's right edge, and the header rows stop beside
// it, so that header and body columns stay in line however far they scroll.
//
// The grid must outlive the view; the view owns the grid's change handler.

#include <QWidget>
#include <functional>

#include "schedule/Grid.h"
#include "ui/GridModel.h"

class QTableView;

namespace fa {

class GridView final : public QWidget {
  Q_OBJECT

 public:
  GridView(Grid& grid, QWidget* parent = nullptr);
  ~GridView() override;

  Grid& grid() const { return m_grid; }
  QTableView* headerTable() const { return m_header; }
  QTableView* bodyTable() const { return m_body; }
  // The tooltip of the body rows' cells (GridModel::setToolTips), made when
  // the operator hovers over a cell; the header rows have none.
  void setToolTips(std::function<QString(int gridRow)> toolTips);
  // How body rows stand out beyond the grid's look (GridModel::setRowMarks).
  void setRowMarks(GridModel::RowMarks marks);
  // A column's width as if the operator had dragged it there (-1: back to
  // the width it is laid out with), without columnDragged.
  void setDraggedWidth(int column, int width);

 signals:
  void cursorMoved(int row, int column);
  void contextMenuRequested(const QPoint& globalPosition);
  // The operator dragged a column to this width (-1: back to its own).
  void columnDragged(int column, int width);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onGridChanged(const GridChange& change);
  void applyLayout();
  // The widths the columns' figures need (m_fitted), from every body row, or
  // widened for the cells of `cells` only.
  void fitFigures();
  void fitFigures(const CellRange& cells);
  void fitFigure(int row, int column, std::string_view text);
  // The width a column shows with, and both tables set to the widths.
  int shownWidth(int column) const;
  void applyWidths();
  // The column whose header edge lies at x of the header's viewport, or -1.
  int edgeAt(int x) const;
  bool dragHeaderEdge(QEvent* event);
  // The header rows end where the body's vertical scroll bar begins.
  void followScrollBar();
  void onCurrentChanged(const QModelIndex& current);
  // The right press at `at` in viewport (of the header or the body table).
  void pickUnder(QObject* viewport, const QPoint& at);
  // The keyboard's menu request in the body: where the menu goes.
  QPoint keyboardMenuPosition() const;

  Grid& m_grid;
  GridModel* m_headerModel;
  GridModel* m_bodyModel;
  QTableView* m_header;
  QTableView* m_body;
  QWidget* m_corner;           // beside the header rows, above the vertical scroll bar
  std::vector<int> m_fitted;   // per column: the width its widest figure needs, 0 none
  std::vector<int> m_dragged;  // per column: the width the operator dragged, -1 none
  bool m_fitStale = true;      // the figures changed while the grid was hidden
  int m_dragColumn = -1;       // the column whose edge is being dragged
  int m_dragFrom = 0;          // where the drag started (header viewport x)
  int m_dragWidth = 0;         // the column's width then
};

}  // namespace fa
