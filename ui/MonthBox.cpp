/*
 * Month steps use whole-date arithmetic, with stepBy and stepEnabled testing the same limits so
 * the arrows match what a step does; other sections fall to QDateEdit.
 */
#include "ui/MonthBox.h"

#include <QFocusEvent>

namespace fa {

MonthBox::MonthBox(QWidget* parent) : QDateEdit(parent) {
  setDisplayFormat(QStringLiteral("yyyy年M月"));
  setCurrentSection(MonthSection);
}

void MonthBox::focusInEvent(QFocusEvent* event) {
  QDateEdit::focusInEvent(event);
  // Must follow the base handler, which may select a section itself.
  if (event->reason() != Qt::MouseFocusReason) setCurrentSection(MonthSection);
}

void MonthBox::stepBy(int steps) {
  if (currentSection() != MonthSection) {
    QDateEdit::stepBy(steps);
    return;
  }
  const QDate stepped = date().addMonths(steps);
  // A step past a limit is dropped, not clamped: with maximum 15 December, Up from 20 November
  // changes nothing.
  if (stepped >= minimumDate() && stepped <= maximumDate()) setDate(stepped);
}

QAbstractSpinBox::StepEnabled MonthBox::stepEnabled() const {
  if (currentSection() != MonthSection) return QDateEdit::stepEnabled();
  StepEnabled enabled = StepNone;
  if (date().addMonths(1) <= maximumDate()) enabled |= StepUpEnabled;
  if (date().addMonths(-1) >= minimumDate()) enabled |= StepDownEnabled;
  return enabled;
}

}  // namespace fa
