#pragma once
// A date box for typed dates in the form 2010年9月17日, with a calendar popup
// (double-click, F4 or Alt+Down: the forms' 92-pixel boxes leave no room for
// a button beside a full date). In the popup the arrow keys move the day,
// Page Up and Page Down the month; Return or a click picks the day, Escape
// closes the popup and leaves the box unchanged.
//
// Typing is limited to digits and the units 年, 月, 日 in that order; the box
// may be empty. hasValidDate() tells whether the text names a real day.

#include <QDate>
#include <QLineEdit>

namespace fa {

class DateBox final : public QLineEdit {
  Q_OBJECT

 public:
  explicit DateBox(QWidget* parent = nullptr);

  // 2010年9月17日 form; an invalid date empties the box.
  void setDate(const QDate& date);
  // The date the text names, or an invalid QDate.
  QDate date() const;
  bool hasValidDate() const { return date().isValid(); }

  static QString format(const QDate& date);
  static QDate parse(const QString& text);
  // Whether text is written in the full form (year, month and day with their
  // units), whether or not that day exists: 2010年2月30日 is, 2010年2月 is not.
  static bool isWrittenInFull(const QString& text);

 signals:
  // The operator finished entering a date: Return, or the focus left the box
  // after typing, or a day was picked in the calendar. Not raised by setDate.
  void dateEntered();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void showCalendar();
};

}  // namespace fa
