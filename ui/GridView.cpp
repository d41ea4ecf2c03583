/*
 * Shows one grid as two stacked tables and keeps widths, spans and cursor in step between them and
 * the grid. Grid changes arrive through the handler set in the constructor: onGridChanged()
 * updates the models first and then, unless only cells changed, rebuilds the layout, with
 * selection signals blocked. Operator input runs the other way, from the selection model and the
 * event filter to the grid and then out as signals. A column's width combines its designed width,
 * a dragged one and the measured figures, which shownWidth() merges and applyWidths() sets on both
 * tables.
 */
#include "ui/GridView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <utility>

#include "register/Amount.h"

namespace fa {

namespace {

void setUpTable(QTableView* table, const Grid& grid) {
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->verticalHeader()->setDefaultSectionSize(grid.rowHeight());
  // The low minimums here and below stop the style's own minimum section size from overriding the
  // grid's row heights and column widths.
  table->verticalHeader()->setMinimumSectionSize(1);
  table->horizontalHeader()->setMinimumSectionSize(0);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setSelectionBehavior(QAbstractItemView::SelectItems);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Menu requests are raised by GridView's event filter, so the tables must not answer them as
  // well.
  table->setContextMenuPolicy(Qt::NoContextMenu);
  table->setFrameShape(QFrame::NoFrame);
  // By pixels, so that the header follows the body's scrolling exactly.
  table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  const QColor line = toQColor(grid.lineColour());
  table->setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(line.name()));
}

// How wide a figure shows in a table's font, plain or bold: figures are
// ASCII, so adding up their characters' advances spares laying them out.
struct FigureWidths {
  explicit FigureWidths(const QTableView* table) {
    QFont font = table->font();
    for (const bool bold : {false, true}) {
      font.setBold(bold);
      const QFontMetricsF metrics(font);
      for (int c = 0; c < 128; ++c) advances[bold][c] = metrics.horizontalAdvance(QChar(c));
    }
    // The text's margin on either side of a cell, and its grid line.
    margin =
        2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1) + 2;
  }

  // Rounds up so that no fraction of a pixel is cut: advances adding up to 61.3 with a margin of 8
  // give 70. The mask keeps a byte above 127 inside the 128-entry table.
  int of(std::string_view figure, bool bold) const {
    double width = 0;
    for (const char c : figure) width += advances[bold][static_cast<unsigned char>(c) & 0x7F];
    return static_cast<int>(std::ceil(width)) + margin;
  }

  std::array<std::array<double, 128>, 2> advances{};
  int margin = 0;
};

}  // namespace

GridView::GridView(Grid& grid, QWidget* parent)
    : QWidget(parent),
      m_grid(grid),
      m_headerModel(new GridModel(grid, GridModel::Part::Header, this)),
      m_bodyModel(new GridModel(grid, GridModel::Part::Body, this)),
      m_header(new QTableView(this)),
      m_body(new QTableView(this)),
      m_corner(new QWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* top = new QHBoxLayout;
  top->setSpacing(0);
  top->addWidget(m_header, 1);
  top->addWidget(m_corner);
  layout->addLayout(top);
  layout->addWidget(m_body, 1);
  m_corner->setFixedWidth(0);
  setUpTable(m_header, grid);
  setUpTable(m_body, grid);
  m_header->setWordWrap(true);
  m_body->setWordWrap(false);
  m_header->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_header->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_header->setFocusPolicy(Qt::NoFocus);
  m_header->setSelectionMode(QAbstractItemView::NoSelection);
  m_header->setModel(m_headerModel);
  m_body->setModel(m_bodyModel);
  setStyleSheet(QStringLiteral("background: white;"));

  // The header follows the body's horizontal scrolling.
  connect(m_body->horizontalScrollBar(), &QScrollBar::valueChanged, m_header->horizontalScrollBar(),
          &QScrollBar::setValue);
  // Has to follow setModel(), which gives the table the selection model connected here.
  connect(m_body->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { onCurrentChanged(current); });
  // Mouse events go to the viewports but key presses to the table itself, hence a filter on each.
  m_body->viewport()->installEventFilter(this);
  m_header->viewport()->installEventFilter(this);
  m_header->viewport()->setMouseTracking(true);  // the edge cursor over the header
  m_body->installEventFilter(this);

  m_grid.setChangeHandler([this](const GridChange& change) { onGridChanged(change); });
  // The grid may already hold rows and merges, for which no change report will come.
  applyLayout();
  setVisible(m_grid.visible());
}

// The handler captures this view, and the grid lives longer.
GridView::~GridView() { m_grid.setChangeHandler(nullptr); }

void GridView::setToolTips(std::function<QString(int gridRow)> toolTips) {
  m_bodyModel->setToolTips(std::move(toolTips));
}

void GridView::setRowMarks(GridModel::RowMarks marks) {
  m_bodyModel->setRowMarks(std::move(marks));
  // Marks are read while painting and new ones raise no model signal, so a repaint has to be asked
  // for.
  m_body->viewport()->update();
}

void GridView::setDraggedWidth(int column, int width) {
  if (column < 0 || column >= static_cast<int>(m_dragged.size())) return;
  // Any negative width is stored as -1, the sign for "not dragged".
  m_dragged[column] = width < 0 ? -1 : width;
  applyWidths();
}

void GridView::onGridChanged(const GridChange& change) {
  if (change.kind == GridChange::Kind::Visibility) {
    // A hidden grid's figures are measured when it shows.
    if (m_grid.visible() && m_fitStale) {
      fitFigures();
      applyWidths();
    }
    setVisible(m_grid.visible());
    return;
  }
  // Cell changes can only widen the fitted widths here; the tables are touched only if one grew.
  // While the fit is stale, measuring waits until the grid shows.
  if (change.kind == GridChange::Kind::Cells && !m_fitStale) {
    const std::vector<int> before = m_fitted;
    fitFigures(change.cells);
    if (m_fitted != before) applyWidths();
  }
  // The program's own changes never raise the cursor event.
  const QSignalBlocker blocker(m_body->selectionModel());
  // The models must take the change before applyLayout() sets spans, which refer to the new rows.
  m_headerModel->applyChange(change);
  m_bodyModel->applyChange(change);
  if (change.kind != GridChange::Kind::Cells) applyLayout();
  setVisible(m_grid.visible());
  // A reset drops the table's current cell, so it is restored from the grid. A cursor in the
  // header rows has a negative body row and selects nothing; a cursor column of -1 falls back to
  // column 0.
  const int cursor = m_grid.cursorRow();
  if (cursor < 0) {
    m_body->selectionModel()->clearCurrentIndex();
  } else if (m_bodyModel->modelRow(cursor) >= 0) {
    m_body->selectionModel()->setCurrentIndex(
        m_bodyModel->index(m_bodyModel->modelRow(cursor), std::max(m_grid.cursorColumn(), 0)),
        QItemSelectionModel::ClearAndSelect);
  }
}

void GridView::applyLayout() {
  // Existing dragged widths survive; only added columns start at -1.
  m_dragged.resize(m_grid.columnCount(), -1);
  if (m_grid.visible()) {
    fitFigures();
  } else {
    m_fitStale = true;
  }
  applyWidths();
  m_header->clearSpans();
  m_body->clearSpans();
  const int headerRows = std::min(m_grid.headerRows(), m_grid.rowCount());
  // With 2 header rows, a merge of rows 0 to 1 goes to the header and one of rows 3 to 4 to body
  // rows 1 to 2. A merge of rows 1 to 2 crosses the border and gets no span in either table.
  for (const CellRange& merge : m_grid.merges()) {
    if (merge.lastRow < headerRows) {
      m_header->setSpan(merge.firstRow, merge.firstColumn, merge.rows(), merge.columns());
    } else if (merge.firstRow >= headerRows) {
      m_body->setSpan(merge.firstRow - headerRows, merge.firstColumn, merge.rows(),
                      merge.columns());
    }
  }
  m_header->setFixedHeight(headerRows * m_grid.rowHeight() + (headerRows > 0 ? 1 : 0));
  m_header->setVisible(headerRows > 0);
}

void GridView::fitFigures() {
  // Starting from 0 lets a column shrink again once its widest figure is gone.
  m_fitted.assign(m_grid.columnCount(), 0);
  m_fitStale = false;
  const int columns = m_grid.columnCount();
  const FigureWidths widths(m_body);
  std::vector<std::string_view> texts(columns);
  for (int row = std::min(m_grid.headerRows(), m_grid.rowCount()); row < m_grid.rowCount(); ++row) {
    m_grid.rowTexts(row, texts);
    for (int column = 0; column < columns; ++column) {
      const std::string_view text = texts[column];
      if (text.empty() || !isFigureText(text)) continue;
      const int width = widths.of(text, m_grid.fontStyle(row, column) & font::kBold);
      if (width > m_fitted[column]) m_fitted[column] = width;
    }
  }
}

// Keeps the earlier maximum: if a column fitted to 96 gets a figure needing 70, it stays at 96
// until the next full fit, as finding a smaller maximum would mean reading the other rows too.
void GridView::fitFigures(const CellRange& cells) {
  m_fitted.resize(m_grid.columnCount(), 0);
  const FigureWidths widths(m_body);
  const int firstRow = std::max(cells.firstRow, m_grid.headerRows());
  const int lastRow = std::min(cells.lastRow, m_grid.rowCount() - 1);
  const int lastColumn = std::min(cells.lastColumn, m_grid.columnCount() - 1);
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = std::max(cells.firstColumn, 0); column <= lastColumn; ++column) {
      const std::string_view text = m_grid.textView(row, column);
      if (text.empty() || !isFigureText(text)) continue;
      m_fitted[column] =
          std::max(m_fitted[column], widths.of(text, m_grid.fontStyle(row, column) & font::kBold));
    }
  }
}

// A designed width of 0 or less hides the column whatever was dragged or measured. Otherwise, with
// 80 designed, 60 dragged and figures needing 95, the result is 95; dragged to 120, it is 120.
int GridView::shownWidth(int column) const {
  const int designed = m_grid.columnWidth(column);
  if (designed <= 0) return 0;  // hidden
  const int chosen = column < static_cast<int>(m_dragged.size()) && m_dragged[column] >= 0
                         ? m_dragged[column]
                         : designed;
  const int figures = column < static_cast<int>(m_fitted.size()) ? m_fitted[column] : 0;
  return std::max(chosen, figures);
}

void GridView::applyWidths() {
  for (int column = 0; column < m_grid.columnCount(); ++column) {
    const int width = shownWidth(column);
    for (QTableView* table : {m_header, m_body}) {
      table->setColumnWidth(column, width);
      table->setColumnHidden(column, width == 0);
    }
  }
}

int GridView::edgeAt(int x) const {
  constexpr int kReach = 3;  // pixels either side of an edge that grab it
  // Goes from right to left, so where two edges are in reach the right-hand column wins: edges at
  // 100 and 104 with x at 102 give the one at 104.
  for (int column = m_grid.columnCount() - 1; column >= 0; --column) {
    if (m_header->isColumnHidden(column)) continue;
    const int right = m_header->columnViewportPosition(column) + m_header->columnWidth(column);
    if (std::abs(x - right) <= kReach) return column;
  }
  return -1;
}

// A drag lasts from press to release, marked by m_dragColumn being 0 or more. Returning true keeps
// the event from the header table.
bool GridView::dragHeaderEdge(QEvent* event) {
  QWidget* viewport = m_header->viewport();
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      const auto* press = static_cast<QMouseEvent*>(event);
      if (press->button() != Qt::LeftButton) return false;
      const int column = edgeAt(press->position().toPoint().x());
      if (column < 0) return false;
      // A double click starts no drag, so the release that follows it finds m_dragColumn at -1 and
      // is passed on.
      if (event->type() == QEvent::MouseButtonDblClick) {
        // Back to the width it was laid out with.
        m_dragged[column] = -1;
        applyWidths();
        emit columnDragged(column, -1);
        return true;
      }
      m_dragColumn = column;
      m_dragFrom = press->position().toPoint().x();
      m_dragWidth = m_header->columnWidth(column);
      return true;
    }
    case QEvent::MouseMove: {
      const int x = static_cast<QMouseEvent*>(event)->position().toPoint().x();
      if (m_dragColumn < 0) {
        if (edgeAt(x) >= 0) {
          viewport->setCursor(Qt::SplitHCursor);
        } else {
          viewport->unsetCursor();
        }
        return false;
      }
      constexpr int kNarrowest = 8;
      const int figures =
          m_dragColumn < static_cast<int>(m_fitted.size()) ? m_fitted[m_dragColumn] : 0;
      // Measured from the drag's start, so rounding and limits do not add up over moves. From
      // width 80, 40 pixels left gives 40, or 64 if figures need 64; 100 pixels left gives -20,
      // raised to 8, so a drag cannot hide a column.
      m_dragged[m_dragColumn] = std::max({m_dragWidth + x - m_dragFrom, figures, kNarrowest});
      applyWidths();
      return true;
    }
    case QEvent::MouseButtonRelease: {
      if (m_dragColumn < 0) return false;
      // Ends the drag before telling listeners. A press and release without a move reports the
      // stored width, which is -1 if the column was never dragged.
      const int column = std::exchange(m_dragColumn, -1);
      emit columnDragged(column, m_dragged[column]);
      return true;
    }
    case QEvent::Leave:
      // During a drag the pointer may leave the header, and the cursor shape is kept.
      if (m_dragColumn < 0) viewport->unsetCursor();
      return false;
    default:
      return false;
  }
}

void GridView::followScrollBar() {
  // What the body's viewport lacks of the body's width is its vertical scroll bar.
  const int width = std::max(0, m_body->width() - m_body->viewport()->width());
  if (width == m_corner->width()) return;
  m_corner->setFixedWidth(width);
  layout()->activate();  // at once, so that the header scrolls as the body does
}

void GridView::onCurrentChanged(const QModelIndex& current) {
  // Clearing the current cell is not reported here; pickUnder() tells row -1 itself.
  if (!current.isValid()) return;
  const int row = m_bodyModel->gridRow(current.row());
  // The grid is updated first, so listeners to cursorMoved() already find the new cursor in it.
  m_grid.setCursor(row, current.column());
  emit cursorMoved(row, current.column());
}

void GridView::pickUnder(QObject* viewport, const QPoint& at) {
  const QModelIndex cell = viewport == m_body->viewport() ? m_body->indexAt(at) : QModelIndex();
  if (cell.isValid()) {
    // As a left click would: the operator's move, told through cursorMoved.
    m_body->setFocus(Qt::MouseFocusReason);
    // Reaches onCurrentChanged() through the selection model; if the cell is already current, no
    // signal follows.
    m_body->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    return;
  }
  // A header row, or the blank below the last row: no line is picked, so the
  // menu cannot act on the line picked before.
  if (m_grid.cursorRow() < 0) return;
  {
    // Blocking also keeps the table from hearing of the cleared selection, hence the explicit
    // repaint after it.
    const QSignalBlocker blocker(m_body->selectionModel());
    m_body->selectionModel()->clear();
  }
  m_body->viewport()->update();
  m_grid.setCursor(-1, -1);
  emit cursorMoved(-1, -1);
}

// A current cell scrolled out of sight counts as none, so the menu never opens at a place outside
// the body for it.
QPoint GridView::keyboardMenuPosition() const {
  const QModelIndex current = m_body->currentIndex();
  QRect cell = current.isValid() ? m_body->visualRect(current) : QRect();
  if (!cell.isValid() || !m_body->viewport()->rect().intersects(cell))
    return m_body->viewport()->mapToGlobal(QPoint(0, 0));
  return m_body->viewport()->mapToGlobal(cell.center());
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
  // Not consumed: the viewport still needs its own resize event.
  if (watched == m_body->viewport() && event->type() == QEvent::Resize) followScrollBar();
  if (watched == m_header->viewport() && dragHeaderEdge(event)) return true;
  if (watched == m_body) {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const bool menuKey = key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier;
      const bool shiftF10 = key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
      if (menuKey || shiftF10) {
        emit contextMenuRequested(keyboardMenuPosition());
        return true;
      }
    } else if (event->type() == QEvent::ContextMenu &&
               static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
      // A platform that turns the Menu key into a menu request itself.
      emit contextMenuRequested(keyboardMenuPosition());
      return true;
    }
    return QWidget::eventFilter(watched, event);
  }
  // Table events have returned above, so this sees only the two viewports. The row is picked
  // before the menu is requested, and the press is consumed so that the table does not handle it
  // again.
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    const auto* press = static_cast<QMouseEvent*>(event);
    pickUnder(watched, press->position().toPoint());
    emit contextMenuRequested(press->globalPosition().toPoint());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace fa
