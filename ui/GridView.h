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
// The grid must outlive the view; the view owns the grid's change handler.

#include <QWidget>
#include <functional>

#include "schedule/Grid.h"

class QTableView;

namespace fa {

class GridModel;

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

 signals:
  void cursorMoved(int row, int column);
  void contextMenuRequested(const QPoint& globalPosition);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onGridChanged(const GridChange& change);
  void applyLayout();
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
};

}  // namespace fa
