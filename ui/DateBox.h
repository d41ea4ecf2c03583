#pragma once
// A date box for typed dates, shown in the form 2010年9月17日, with a calendar
// popup (double-click, F4 or Alt+Down: the forms' 92-pixel boxes leave no room
// for a button beside a full date). In the popup the arrow keys move the day,
// Page Up and Page Down the month; Return or a click picks the day, Escape
// closes the popup and leaves the box unchanged.
//
// A date is typed as an import reads one (typedDateText in the register):
// 2010年9月17日, 2010-09-17, 2010/9/17 or 2010.9.17. Typing is limited to
// digits and then either the units 年, 月, 日 in that order or one of "-",
// "/", "." twice; when the operator finishes (Return, or the focus leaves),
// a date typed with separators is shown as 2010年9月17日. The box may be empty.
// hasValidDate() tells whether the text names a real day.

#include <QDate>
#include <QLineEdit>

namespace fa {

class DateBox final : public QLineEdit {
  Q_OBJECT

 public:
  explicit DateBox(QWidget* parent = nullptr);

  // 2010年9月17日 form; an invalid date empties the box.
  void setDate(const QDate& date);
  // The date the text names, in any of the typed forms, or an invalid QDate.
  QDate date() const;
  bool hasValidDate() const { return date().isValid(); }

  static QString format(const QDate& date);
  // The date of a text in any of the typed forms; invalid for any other text
  // and for a day the calendar lacks.
  static QDate parse(const QString& text);

 signals:
  // The operator finished entering a date: Return, or the focus left the box
  // after typing, or a day was picked in the calendar. Not raised by setDate.
  void dateEntered();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void showCalendar();
  // The operator finished typing: a date typed with separators takes the
  // page's form, then dateEntered.
  void finishEntry();
};

}  // namespace fa
