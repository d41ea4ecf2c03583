// Runs under an English desktop (LANG=C.UTF-8, see CMakeLists.txt) and sets
// up Qt's texts as the program's start does.
#include "ui/QtChinese.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ui/DateBox.h"
#include "ui/Messenger.h"

namespace fa {
namespace {

TEST(QtChinese, MessageBoxesAndCalendarsReadChineseOnAnEnglishDesktop) {
  ASSERT_NE(QLocale::Chinese, QLocale::system().language()) << "the test needs LANG=C.UTF-8";
  ASSERT_TRUE(useChineseForQtTexts(*QCoreApplication::instance()));

  // A message box as the program shows it: read its button, then press it.
  QString okText;
  QTimer::singleShot(0, [&okText] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      ADD_FAILURE() << "no message box open";
      return;
    }
    okText = box->button(QMessageBox::Ok)->text();
    box->button(QMessageBox::Ok)->click();
  });
  QtMessenger().show(nullptr, {QStringLiteral("数据没有填写完整！"), QStringLiteral("注意："),
                               MessageIcon::Exclamation});
  EXPECT_EQ(QStringLiteral("确定"), okText);

  QMessageBox question;
  question.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(QStringLiteral("取消"), question.button(QMessageBox::Cancel)->text());

  // The date box's calendar names months and days in Chinese and starts the
  // week on Monday.
  QWidget form;
  DateBox box(&form);
  form.show();
  box.setFocus();
  QTest::keyClick(&box, Qt::Key_F4);
  auto* calendar = box.findChild<QCalendarWidget*>();
  ASSERT_NE(nullptr, calendar);
  EXPECT_EQ(Qt::Monday, calendar->firstDayOfWeek());
  EXPECT_EQ(QStringLiteral("一月"), calendar->locale().standaloneMonthName(1));
  EXPECT_EQ(QStringLiteral("周一"), calendar->locale().dayName(1, QLocale::ShortFormat));
  calendar->window()->close();
}

}  // namespace
}  // namespace fa
