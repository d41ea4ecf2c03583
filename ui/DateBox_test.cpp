/*
 * Exercises the date box from its text conversion outward: parse and format without a widget, then
 * typing filtered by the validator and rewritten on Return, then the calendar opened with F4 and
 * steered by keys sent to the window. The typing tests use a box that is not shown, so no loss of
 * focus can add to the signals they count. The popup test shows its form first, because the form
 * has no window handle before that.
 */
#include "ui/DateBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <vector>

#include "ui/AppFont.h"

namespace fa {
namespace {

// Invalid QDates compare equal, so the one expected QDate() serves both for text that does not
// match the full form, such as 2010-9, and for 31 February, which matches it but gives no valid
// QDate.
TEST(DateBox, ShowsAndReadsTheChineseDateForm) {
  const struct {
    const char* text;
    QDate date;
  } cases[] = {
      {"2010年9月17日", QDate(2010, 9, 17)},
      {"2010年09月07日", QDate(2010, 9, 7)},
      {"2019-03-15", QDate(2019, 3, 15)},
      {"2019/3/15", QDate(2019, 3, 15)},
      {"2019.3.5", QDate(2019, 3, 5)},
      {"2010年2月31日", QDate()},  // no such day
      {"2010-2-31", QDate()},
      {"2010年9月", QDate()},  // not written in full
      {"2010-9", QDate()},
      {"", QDate()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.date, DateBox::parse(QString::fromUtf8(c.text))) << c.text;
  }
  // Month and day are written without a leading zero, although parse also reads 09月07日.
  EXPECT_EQ(QStringLiteral("2010年9月7日"), DateBox::format(QDate(2010, 9, 7)));
  EXPECT_EQ(QString(), DateBox::format(QDate()));
}

TEST(DateBox, TypingAcceptsOnlyDigitsAndTheUnitsInOrder) {
  DateBox box;
  QTest::keyClicks(&box, "2010a");
  EXPECT_EQ(QStringLiteral("2010"), box.text()) << "a year is followed by 年 or a separator";
  // insert() passes the validator as typed keys do, and the cursor stands at the end after the
  // typing, so this completes 2010 to a full date.
  box.insert(QStringLiteral("年9月17日"));
  EXPECT_TRUE(box.hasValidDate());
  box.insert(QStringLiteral("5"));
  EXPECT_EQ(QStringLiteral("2010年9月17日"), box.text()) << "nothing after the day";
}

// Typed as an import reads a date, and shown in the page's form once typed.
TEST(DateBox, TypingTakesTheSeparatedFormsAndShowsThePagesForm) {
  const struct {
    const char* keys;
    const char* typed;  // what the box holds before Return
    const char* shown;  // after Return
  } cases[] = {
      {"2019-03-15", "2019-03-15", "2019年3月15日"},
      {"2019/3/15", "2019/3/15", "2019年3月15日"},
      {"2019.3.15", "2019.3.15", "2019年3月15日"},
      {"2019-3/15", "2019-31", "2019-31"},  // one separator, not two kinds; two digits a month
      {"2019-3-155", "2019-3-15", "2019年3月15日"},
      {"2019-3-15x", "2019-3-15", "2019年3月15日"},
      {"2019--3", "2019-3", "2019-3"},
  };
  for (const auto& c : cases) {
    DateBox box;
    int entered = 0;
    QObject::connect(&box, &DateBox::dateEntered, [&] { ++entered; });
    QTest::keyClicks(&box, c.keys);
    EXPECT_EQ(QString::fromUtf8(c.typed), box.text()) << c.keys;
    // Return emits editingFinished only while the validator accepts the text. Its pattern also
    // accepts a started date such as 2019-3, so dateEntered comes once there too, with the text
    // left as typed.
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(QString::fromUtf8(c.shown), box.text()) << c.keys;
    EXPECT_EQ(1, entered) << c.keys;
  }
}

TEST(DateBox, TheLongestDateFitsTheFormsBox) {
  QWidget form;
  form.setFont(uiFont());
  DateBox box(&form);
  box.setGeometry(106, 27, 92, 21);
  // Month and day both take two digits here: eight digits and three units have to fit into 92 - 8
  // = 84 pixels.
  box.setDate(QDate(2028, 12, 28));
  form.show();
  const int available = box.width() - 8;  // frame and the line edit's own margins
  EXPECT_LE(box.fontMetrics().horizontalAdvance(box.text()), available);
}

TEST(DateBox, TheCalendarPopupWorksFromTheKeyboard) {
  const struct {
    const char* what;
    std::vector<Qt::Key> keys;  // after F4
    const char* text;
  } cases[] = {
      {"arrows move the day, Return picks",
       {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return},
       "2010年9月26日"},
      {"Page Down and Page Up change the month",
       {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Return},
       "2010年10月17日"},
      {"keypad Enter picks", {Qt::Key_Left, Qt::Key_Enter}, "2010年9月16日"},
      {"Escape closes without change", {Qt::Key_Right, Qt::Key_Escape}, "2010年9月17日"},
  };
  // From 17 September, two days right and one week down give 17 + 2 + 7 = 26; two months on and
  // one back give October.
  for (const auto& c : cases) {
    QWidget form;
    DateBox box(&form);
    box.setDate(QDate(2010, 9, 17));
    form.show();
    box.setFocus();
    // Keys reach the program as the desktop delivers them: to the window,
    // which hands them to the open popup.
    QWindow* window = form.windowHandle();
    ASSERT_NE(nullptr, window);
    QTest::keyClick(window, Qt::Key_F4);
    ASSERT_NE(nullptr, QApplication::activePopupWidget()) << c.what;
    for (Qt::Key key : c.keys) QTest::keyClick(window, key);

    EXPECT_EQ(QString::fromUtf8(c.text), box.text()) << c.what;
    EXPECT_EQ(nullptr, QApplication::activePopupWidget()) << c.what << ": the popup is closed";
    // After a failed check above, a popup left open would take the next case's keys.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }
}

}  // namespace
}  // namespace fa
