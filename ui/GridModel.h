#pragma once
// GridModel: shows part of a Grid to a Qt item view, without copying it.
//
// The header part shows the grid's header rows, the body part the rows below
// them; a GridView stacks one view of each so that the header stays in place
// while the body scrolls. The model reads the grid on demand (only the cells
// on screen are asked for) and turns the grid's change reports into model
// signals: a recompute inside a Grid::Batch arrives as one reset.
//
// The grid must outlive the model. Whoever owns the grid's change handler
// (the GridView) passes every change on through applyChange().

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPixmap>
#include <functional>

#include "schedule/Grid.h"
#include "schedule/LineExplanation.h"

namespace fa {

// A Windows colour value 0x00BBGGRR as a QColor.
inline QColor toQColor(Colour colour) {
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

class GridModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum class Part { Header, Body };

  GridModel(Grid& grid, Part part, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // The grid row of a model row, and back.
  int gridRow(int modelRow) const { return modelRow + firstRow(); }
  int modelRow(int gridRow) const { return gridRow - firstRow(); }
  Grid& grid() const { return m_grid; }

  // The tooltip of a grid row's cells: asked for when the operator hovers
  // over a cell, a null QString for none. None unless set.
  using ToolTips = std::function<QString(int gridRow)>;
  void setToolTips(ToolTips toolTips) { m_toolTips = std::move(toolTips); }

  // How a body row stands out beyond the grid's own look: a word shown as a
  // badge before column 0's text (so that colour is not the only sign) and a
  // background of its own for the shown columns. Asked for as rows are
  // painted; none unless set.
  struct RowMark {
    QString word;       // empty: no badge
    QColor badge;       // the badge's colour
    QColor background;  // invalid: the grid's
  };
  using RowMarks = std::function<RowMark(int gridRow)>;
  void setRowMarks(RowMarks marks) { m_marks = std::move(marks); }
  // The mark's word of a cell's row, under this role (for readers and tests).
  static constexpr int kMarkWordRole = Qt::UserRole + 1;

  // Turns a change of the grid into model signals.
  void applyChange(const GridChange& change);

 signals:
  // The grid's merges, widths or header rows may have changed: views re-read them.
  void layoutInvalidated();

 private:
  int firstRow() const { return m_part == Part::Header ? 0 : m_grid.headerRows(); }

  Grid& m_grid;
  Part m_part;
  int m_rows = 0;  // the row count last reported to views
  ToolTips m_toolTips;
  RowMarks m_marks;
  mutable QHash<QString, QPixmap> m_badges;  // by word and colour
};

// How a schedule line stands out for its state: a badge of the state's word
// (lineStateWord) in a colour of its own, and, for a line disposed of this
// month, a background that is neither a line's white nor the red of a marked
// line. Nothing for a line that runs as usual.
GridModel::RowMark lineMark(LineState state);

// The background of a line disposed of this month.
inline const QColor kDisposedBackground{0xE3, 0xDD, 0xF0};

}  // namespace fa
