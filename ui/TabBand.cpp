#include "ui/TabBand.h"

#include <QPainter>
#include <QShortcut>
#include <QTabBar>

namespace fa {

namespace {
constexpr int kTabHeight = 21;
}

TabBand::TabBand(QWidget* parent) : QWidget(parent), m_tabs(new QTabBar(this)) {
  m_tabs->setDrawBase(false);
  m_tabs->setExpanding(false);
  m_tabs->move(2, 0);
  connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
    const bool onTabs = m_tabs->hasFocus();
    showOnly(index);
    if (!onTabs) focusFirstControl(index);
    emit currentPageChanged(index);
  });
  auto* next = new QShortcut(this);
  next->setKeys({QKeySequence(Qt::CTRL | Qt::Key_Tab)});
  next->setContext(Qt::WindowShortcut);
  connect(next, &QShortcut::activated, this, [this] { stepPage(1); });
  // Shift turns Tab into Backtab on most keyboards.
  auto* previous = new QShortcut(this);
  previous->setKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)});
  previous->setContext(Qt::WindowShortcut);
  connect(previous, &QShortcut::activated, this, [this] { stepPage(-1); });
}

void TabBand::stepPage(int steps) {
  const int count = m_tabs->count();
  if (count == 0) return;
  m_tabs->setCurrentIndex(((m_tabs->currentIndex() + steps) % count + count) % count);
}

void TabBand::addPage(QWidget* page, const QString& title) {
  m_pages.push_back(page);
  page->setGeometry(rect());
  const QSignalBlocker blocker(m_tabs);
  m_tabs->addTab(title);
  m_tabs->setFixedHeight(kTabHeight);
  m_tabs->adjustSize();
  m_tabs->raise();
  showOnly(m_tabs->currentIndex());
}

int TabBand::currentPage() const { return m_tabs->currentIndex(); }

void TabBand::setCurrentPage(int index) { m_tabs->setCurrentIndex(index); }

void TabBand::showOnly(int index) {
  for (int i = 0; i < static_cast<int>(m_pages.size()); ++i) m_pages[i]->setVisible(i == index);
  m_tabs->raise();
}

void TabBand::focusFirstControl(int index) {
  // Hiding the page that held the focus hands it on along the window's focus
  // chain, which may end in a control below the band (the month box, whose
  // arrow keys would change the schedule unseen).
  QWidget* page = m_pages.at(index);
  for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain()) {
    if (page->isAncestorOf(w) && w->isVisibleTo(page) && w->isEnabled() &&
        (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
  m_tabs->setFocus(Qt::TabFocusReason);
}

void TabBand::resizeEvent(QResizeEvent* event) {
  for (QWidget* page : m_pages) page->setGeometry(rect());
  QWidget::resizeEvent(event);
}

void TabBand::paintEvent(QPaintEvent*) {
  // The frame of the pages below the tabs.
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, kTabHeight - 1, -1, -1));
}

}  // namespace fa
