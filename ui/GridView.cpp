#include "ui/GridView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/GridModel.h"

namespace fa {

namespace {

void setUpTable(QTableView* table, const Grid& grid) {
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->verticalHeader()->setDefaultSectionSize(grid.rowHeight());
  table->verticalHeader()->setMinimumSectionSize(1);
  table->horizontalHeader()->setMinimumSectionSize(0);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setSelectionBehavior(QAbstractItemView::SelectItems);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setContextMenuPolicy(Qt::NoContextMenu);
  table->setFrameShape(QFrame::NoFrame);
  const QColor line = toQColor(grid.lineColour());
  table->setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(line.name()));
}

}  // namespace

GridView::GridView(Grid& grid, QWidget* parent)
    : QWidget(parent),
      m_grid(grid),
      m_headerModel(new GridModel(grid, GridModel::Part::Header, this)),
      m_bodyModel(new GridModel(grid, GridModel::Part::Body, this)),
      m_header(new QTableView(this)),
      m_body(new QTableView(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_header);
  layout->addWidget(m_body, 1);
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
  connect(m_body->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { onCurrentChanged(current); });
  m_body->viewport()->installEventFilter(this);
  m_header->viewport()->installEventFilter(this);
  m_body->installEventFilter(this);

  m_grid.setChangeHandler([this](const GridChange& change) { onGridChanged(change); });
  applyLayout();
  setVisible(m_grid.visible());
}

GridView::~GridView() { m_grid.setChangeHandler(nullptr); }

void GridView::setToolTips(std::function<QString(int gridRow)> toolTips) {
  m_bodyModel->setToolTips(std::move(toolTips));
}

void GridView::onGridChanged(const GridChange& change) {
  if (change.kind == GridChange::Kind::Visibility) {
    setVisible(m_grid.visible());
    return;
  }
  // The program's own changes never raise the cursor event.
  const QSignalBlocker blocker(m_body->selectionModel());
  m_headerModel->applyChange(change);
  m_bodyModel->applyChange(change);
  if (change.kind != GridChange::Kind::Cells) applyLayout();
  setVisible(m_grid.visible());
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
  for (int column = 0; column < m_grid.columnCount(); ++column) {
    const int width = m_grid.columnWidth(column);
    for (QTableView* table : {m_header, m_body}) {
      table->setColumnWidth(column, width);
      table->setColumnHidden(column, width == 0);
    }
  }
  m_header->clearSpans();
  m_body->clearSpans();
  const int headerRows = std::min(m_grid.headerRows(), m_grid.rowCount());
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

void GridView::onCurrentChanged(const QModelIndex& current) {
  if (!current.isValid()) return;
  const int row = m_bodyModel->gridRow(current.row());
  m_grid.setCursor(row, current.column());
  emit cursorMoved(row, current.column());
}

void GridView::pickUnder(QObject* viewport, const QPoint& at) {
  const QModelIndex cell = viewport == m_body->viewport() ? m_body->indexAt(at) : QModelIndex();
  if (cell.isValid()) {
    // As a left click would: the operator's move, told through cursorMoved.
    m_body->setFocus(Qt::MouseFocusReason);
    m_body->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    return;
  }
  // A header row, or the blank below the last row: no line is picked, so the
  // menu cannot act on the line picked before.
  if (m_grid.cursorRow() < 0) return;
  {
    const QSignalBlocker blocker(m_body->selectionModel());
    m_body->selectionModel()->clear();
  }
  m_body->viewport()->update();
  m_grid.setCursor(-1, -1);
  emit cursorMoved(-1, -1);
}

QPoint GridView::keyboardMenuPosition() const {
  const QModelIndex current = m_body->currentIndex();
  QRect cell = current.isValid() ? m_body->visualRect(current) : QRect();
  if (!cell.isValid() || !m_body->viewport()->rect().intersects(cell))
    return m_body->viewport()->mapToGlobal(QPoint(0, 0));
  return m_body->viewport()->mapToGlobal(cell.center());
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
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
