#include "ui/DateBox.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "register/DateText.h"
#include "ui/QtChinese.h"

namespace fa {

DateBox::DateBox(QWidget* parent) : QLineEdit(parent) {
  // A year, then the units in order or one separator twice.
  setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("\\d{0,4}(年(\\d{1,2}(月(\\d{1,2}日?)?)?)?"
                                        "|-(\\d{1,2}(-\\d{0,2})?)?"
                                        "|/(\\d{1,2}(/\\d{0,2})?)?"
                                        "|\\.(\\d{1,2}(\\.\\d{0,2})?)?)?")),
      this));
  setToolTip(QStringLiteral("格式如 2010年9月17日、2010-09-17 或 2010/9/17；双击或按 F4 选择日期"));
  setTextMargins(0, 0, 0, 0);
  QFont small = font();
  small.setPixelSize(11);  // the longest date fits a 92-pixel box
  setFont(small);
  connect(this, &QLineEdit::editingFinished, this, &DateBox::finishEntry);
}

void DateBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F4 ||
      (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier)) {
    showCalendar();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void DateBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QLineEdit::mouseDoubleClickEvent(event);
  showCalendar();
}

QString DateBox::format(const QDate& date) {
  if (!date.isValid()) return {};
  return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

namespace {

const QRegularExpression& fullForm() {
  static const QRegularExpression form(QStringLiteral("^(\\d{1,4})年(\\d{1,2})月(\\d{1,2})日$"));
  return form;
}

}  // namespace

QDate DateBox::parse(const QString& text) {
  const QRegularExpressionMatch m =
      fullForm().match(QString::fromStdString(typedDateText(text.toStdString())));
  if (!m.hasMatch()) return {};
  return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

void DateBox::setDate(const QDate& date) { setText(format(date)); }

void DateBox::finishEntry() {
  const QString shown = QString::fromStdString(typedDateText(text().toStdString()));
  if (shown != text()) setText(shown);
  emit dateEntered();
}

QDate DateBox::date() const { return parse(text()); }

void DateBox::showCalendar() {
  auto* popup = new QWidget(this, Qt::Popup);
  popup->setAttribute(Qt::WA_DeleteOnClose);
  auto* calendar = new QCalendarWidget(popup);
  calendar->setFirstDayOfWeek(kFirstDayOfWeek);
  auto* layout = new QVBoxLayout(popup);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(calendar);
  if (hasValidDate()) calendar->setSelectedDate(date());
  // A click, or Return on the day the arrow keys (Page Up/Down: the month)
  // moved to, picks; Escape closes the popup and leaves the box as it was.
  auto pick = [this, popup](const QDate& picked) {
    setDate(picked);
    popup->close();
    emit dateEntered();
  };
  connect(calendar, &QCalendarWidget::clicked, this, pick);
  connect(calendar, &QCalendarWidget::activated, this, pick);
  popup->move(mapToGlobal(QPoint(0, height())));
  popup->show();
  calendar->setFocus(Qt::PopupFocusReason);  // the keys go to the days, not the popup's frame
}

}  // namespace fa
