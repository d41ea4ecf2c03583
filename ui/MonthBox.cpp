#include "ui/MonthBox.h"

namespace fa {

MonthBox::MonthBox(QWidget* parent) : QDateEdit(parent) {
  setDisplayFormat(QStringLiteral("yyyy年M月"));
}

void MonthBox::stepBy(int steps) {
  if (currentSection() != MonthSection) {
    QDateEdit::stepBy(steps);
    return;
  }
  const QDate stepped = date().addMonths(steps);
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
