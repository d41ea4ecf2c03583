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
#include <functional>

#include "schedule/Grid.h"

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
};

}  // namespace fa
