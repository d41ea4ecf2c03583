/*
 * Answers a Qt view's requests about one part of the grid and tells the view when earlier answers
 * no longer hold. data() shifts the model row to a grid row, then reads text, colours, font and
 * alignment from the grid, while tooltips and row marks come from callbacks. applyChange()
 * compares the stored row count with the grid's present one to choose between a narrow dataChanged
 * and a full reset. lineMark() supplies the mark for a schedule line's state.
 */
#include "ui/GridModel.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace fa {

namespace {

// Capping the header at the row count keeps the body from going negative: 1 row with 2 header rows
// gives a header of 1 and a body of 0.
int partRows(const Grid& grid, GridModel::Part part) {
  const int header = std::min(grid.headerRows(), grid.rowCount());
  return part == GridModel::Part::Header ? header : grid.rowCount() - header;
}

// A word in white on a rounded patch of its colour.
QPixmap badgeOf(const QString& word, const QColor& colour) {
  QFont font;
  font.setPixelSize(11);
  font.setBold(true);
  const QFontMetrics metrics(font);
  const QSize size(metrics.horizontalAdvance(word) + 8, metrics.height() + 2);
  QPixmap badge(size);
  // A new pixmap's pixels are undefined; clearing them lets the cell's background show around the
  // rounded corners.
  badge.fill(Qt::transparent);
  QPainter painter(&badge);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawRoundedRect(QRectF(QPointF(0, 0), size), 3, 3);
  painter.setPen(Qt::white);
  painter.setFont(font);
  painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, word);
  return badge;
}

}  // namespace

GridModel::GridModel(Grid& grid, Part part, QObject* parent)
    : QAbstractTableModel(parent), m_grid(grid), m_part(part), m_rows(partRows(grid, part)) {}

// Reports the stored count, not the grid's live one, so that views see a new count only through a
// reset.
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
      // A valid mark background wins over the grid's colour; otherwise the grid decides, and a
      // negative colour there leaves the view's default.
      if (m_marks && m_part == Part::Body) {
        const QColor own = m_marks(row).background;
        if (own.isValid()) return own;
      }
      const Colour colour = m_grid.displayBackground(row, column);
      return colour < 0 ? QVariant() : QVariant(toQColor(colour));
    }
    case Qt::ForegroundRole: {
      const Colour colour = m_grid.textColour(row, column);
      return colour < 0 ? QVariant() : QVariant(toQColor(colour));
    }
    case Qt::FontRole: {
      const int style = m_grid.fontStyle(row, column);
      if (style == font::kPlain) return {};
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
    case Qt::DecorationRole: {
      if (column != 0 || !m_marks || m_part == Part::Header) return {};
      const RowMark mark = m_marks(row);
      if (mark.word.isEmpty()) return {};
      // The key joins word and colour name, as in "word#2e6db4", so one word in two colours gets
      // two pixmaps.
      const QString key = mark.word + mark.badge.name();
      auto found = m_badges.find(key);
      if (found == m_badges.end()) found = m_badges.insert(key, badgeOf(mark.word, mark.badge));
      return *found;
    }
    case kMarkWordRole:
      return m_marks && m_part == Part::Body ? m_marks(row).word : QString();
    default:
      return {};
  }
}

void GridModel::applyChange(const GridChange& change) {
  const int rows = partRows(m_grid, m_part);
  if (change.kind == GridChange::Kind::Cells && rows == m_rows) {
    // Clips the changed rows to this part. With 2 header rows, grid rows 0 to 3 become body rows
    // -2 to 1, clipped to 0 to 1; a change in rows 0 to 1 alone gives last = -1, and the body
    // emits nothing.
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
  // The count changes between the begin and end calls, as Qt requires of a reset.
  m_rows = rows;
  endResetModel();
  emit layoutInvalidated();
}

// Only a disposed line gets a background; a running line keeps both colours invalid.
GridModel::RowMark lineMark(LineState state) {
  const std::string_view word = lineStateWord(state);
  GridModel::RowMark mark{
      QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size())), {}, {}};
  switch (state) {
    case LineState::NotStarted:
      mark.badge = QColor(0x2E, 0x6D, 0xB4);
      break;
    case LineState::Ended:
      mark.badge = QColor(0x55, 0x55, 0x55);
      break;
    case LineState::AtCap:
      mark.badge = QColor(0x9C, 0x5B, 0x00);
      break;
    case LineState::Disposed:
      mark.badge = QColor(0x6A, 0x3D, 0x9A);
      mark.background = kDisposedBackground;
      break;
    case LineState::Abnormal:
      mark.badge = QColor(0xA0, 0x00, 0x20);
      break;
    case LineState::Running:
      break;
  }
  return mark;
}

}  // namespace fa
