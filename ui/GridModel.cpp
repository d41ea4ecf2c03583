/*
 * Answers a Qt view's questions about one part of a grid by shifting the view's row to the grid's
 * row and looking the cell up there. The row count is kept in the model, so views go on seeing the
 * old count until applyChange announces the new one. That method turns a grid change into either a
 * repaint of the touched rows or a full reset.
 */
#include "ui/GridModel.h"

#include <QFont>

namespace fa {

namespace {

// The header count is capped by the rows that exist: with 1 row and 2 header rows the header part
// gets 1 and the body 0, not -1.
int partRows(const Grid& grid, GridModel::Part part) {
  const int header = std::min(grid.headerRows(), grid.rowCount());
  return part == GridModel::Part::Header ? header : grid.rowCount() - header;
}

}  // namespace

GridModel::GridModel(Grid& grid, Part part, QObject* parent)
    : QAbstractTableModel(parent), m_grid(grid), m_part(part), m_rows(partRows(grid, part)) {}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_grid.columnCount();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = gridRow(index.row());
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromUtf8(m_grid.textView(row, column));
    case Qt::BackgroundRole: {
      const Colour colour = m_grid.displayBackground(row, column);
      // A negative colour stands for none; the empty QVariant leaves the view its own.
      return colour < 0 ? QVariant() : QVariant(toQColor(colour));
    }
    case Qt::ForegroundRole: {
      const Colour colour = m_grid.textColour(row, column);
      return colour < 0 ? QVariant() : QVariant(toQColor(colour));
    }
    case Qt::FontRole: {
      const int style = m_grid.fontStyle(row, column);
      if (style == font::kPlain) return {};
      // Family and size stay unset, so the item delegate takes them from the view's font.
      QFont f;
      f.setBold(style & font::kBold);
      f.setItalic(style & font::kItalic);
      f.setUnderline(style & font::kUnderline);
      f.setStrikeOut(style & font::kStrikeOut);
      return f;
    }
    case Qt::TextAlignmentRole: {
      Qt::Alignment horizontal = Qt::AlignLeft;
      if (m_grid.alignment(row, column) == Alignment::Centre) horizontal = Qt::AlignHCenter;
      if (m_grid.alignment(row, column) == Alignment::Right) horizontal = Qt::AlignRight;
      const Qt::Alignment vertical = m_grid.wordWrap(row, column) ? Qt::AlignTop : Qt::AlignVCenter;
      return QVariant::fromValue(horizontal | vertical);
    }
    case Qt::ToolTipRole: {
      const QString tip = m_toolTips ? m_toolTips(row) : QString();
      return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    default:
      return {};
  }
}

void GridModel::applyChange(const GridChange& change) {
  const int rows = partRows(m_grid, m_part);
  if (change.kind == GridChange::Kind::Cells && rows == m_rows) {
    // The range is in grid rows and may reach beyond this part: with 2 header rows, grid rows 1 to
    // 3 are -1 to 1 in the body and are cut to 0 to 1. A change wholly inside the header leaves
    // the body last = -1 and so no signal.
    const int first = std::max(modelRow(change.cells.firstRow), 0);
    const int last = std::min(modelRow(change.cells.lastRow), m_rows - 1);
    if (first <= last) {
      emit dataChanged(index(first, change.cells.firstColumn),
                       index(last, change.cells.lastColumn));
    }
    return;
  }
  if (change.kind == GridChange::Kind::Visibility) return;
  beginResetModel();
  m_rows = rows;
  endResetModel();
  emit layoutInvalidated();
}

}  // namespace fa
