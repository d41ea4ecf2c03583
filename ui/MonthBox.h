#pragma once
// MonthBox: the schedule's month box (日期框1), a date box showing only the
// year and the month ("2026年12月").
//
// Up and Down (and the mouse wheel) on the month step through the calendar:
// Up from December goes to January of the next year and Down from January to
// December of the year before, so the months can be walked without touching
// the year. On the year they step the year, as any date box does. The day is
// kept where the month has it, else it becomes the month's last day. The
// focus arriving by the keyboard lands on the month; a click lands where it
// was clicked.

#include <QDateEdit>

namespace fa {

class MonthBox final : public QDateEdit {
 public:
  explicit MonthBox(QWidget* parent = nullptr);

  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;
  void focusInEvent(QFocusEvent* event) override;
};

}  // namespace fa
