#include "ui/AnchorLayout.h"

#include <QEvent>

#include <algorithm>

namespace fa {

void AnchorLayout::registerControl(QWidget* control, bool keepLeft, bool keepTop,
                                   bool followRight, bool followBottom) {
  QWidget* container = control->parentWidget();
  if (container == nullptr) return;
  // Qt gives child geometry in the container's client coordinates already, so
  // the container's borders do not enter the margins.
  const QRect g = control->geometry();
  const QSize client = container->size();
  m_records.push_back({container, control, g.x(), g.y(), client.width() - (g.x() + g.width()),
                       client.height() - (g.y() + g.height()), g.width(), g.height(), keepLeft,
                       keepTop, followRight, followBottom});
  if (std::find(m_containers.begin(), m_containers.end(), container) == m_containers.end()) {
    container->installEventFilter(this);
    m_containers.emplace_back(container);
  }
}

QRect AnchorLayout::place(const Record& r, const QSize& containerSize) {
  int left = r.left, top = r.top, width = r.width, height = r.height;
  const int w = containerSize.width(), h = containerSize.height();
  if (r.followRight) {
    if (r.keepLeft) {
      width = w - r.left - r.rightMargin;
    } else {
      left = w - r.width - r.rightMargin;
    }
  }
  if (r.keepTop && r.followBottom) {
    height = h - r.top - r.bottomMargin;
  } else if (!r.keepTop) {
    top = h - r.height - r.bottomMargin;
  }
  // A container smaller than the recorded margins (a minimised window) would
  // give negative sizes; the control then shrinks to nothing instead.
  return QRect(left, top, std::max(width, 0), std::max(height, 0));
}

bool AnchorLayout::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    for (const Record& record : m_records) {
      if (record.container != watched || !record.control) continue;
      record.control->setGeometry(place(record, record.container->size()));
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace fa
