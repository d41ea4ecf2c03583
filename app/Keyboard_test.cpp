// The window from the keyboard: Return on a focused button, and where the
// focus goes when the page changes.

#include <QApplication>
#include <QDateEdit>
#include <QMenu>

#include "testing/MainWindowFixture.h"

namespace fa {
namespace {

class KeyboardTest : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // Focus moves as on a desktop only in the active window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  QWidget* focused() const { return QApplication::focusWidget(); }
  QDate month() const { return control<QDateEdit>("日期框1")->date(); }
};

TEST_F(KeyboardTest, ReturnOrEnterOnAFocusedButtonPressesIt) {
  const struct {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
  } cases[] = {
      {"Return", Qt::Key_Return, Qt::NoModifier, "铣床"},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "钻床"},
  };
  openPage(kRecordPage);
  for (const auto& c : cases) {
    choose("组合框2", "生产设备");
    type("编辑框1", "2024年5月17日");
    type("编辑框10", "2024年6月1日");
    type("编辑框2", c.name);
    type("编辑框3", "1");
    type("编辑框4", "1500");
    choose("组合框3", "销售部");
    const std::size_t stored = databaseRows().at("记录表").size();
    QPushButton* add = control<QPushButton>("按钮3");
    add->setFocus();
    QTest::keyClick(focused(), c.key, c.modifiers);

    EXPECT_EQ("添加成功", labelText("标签10")) << c.what;
    ASSERT_EQ(stored + 1, databaseRows().at("记录表").size()) << c.what;
    EXPECT_EQ(test::sqlText(c.name),
              databaseRows().at("记录表").back()[test::assetColumn("固定资产名称")])
        << c.what;
  }

  openPage(0);
  control<QDateEdit>("日期框1")->setDate(QDate(2023, 1, 31));
  control<QPushButton>("刷新显示")->setFocus();
  QTest::keyClick(focused(), Qt::Key_Return);
  EXPECT_EQ(QDate(2024, 6, 15), month()) << "刷新显示 shows today's month";
}

TEST_F(KeyboardTest, APageSwitchPutsTheFocusOnThePagesFirstControlNotOnTheMonth) {
  const struct {
    int page;
    const char* first;  // nullptr: the tab row, the page has no control to type in
  } cases[] = {{0, "组合框1"}, {2, "组合框4"}, {3, "编辑框7"}, {4, "部门1"}, {5, nullptr}};
  QTabBar* tabs = control<TabBand>("选择夹1")->tabBar();
  for (const auto& c : cases) {
    openPage(kRecordPage);
    control<QLineEdit>("编辑框2")->setFocus();
    ASSERT_EQ(control<QWidget>("编辑框2"), focused());
    const QDate before = month();
    openPage(c.page);  // a mouse click on the tab

    QWidget* expected = c.first ? control<QWidget>(c.first) : tabs;
    EXPECT_EQ(expected, focused())
        << "page " << c.page << ": focus on " << focused()->objectName().toStdString();
    QTest::keyClick(focused(), Qt::Key_Up);
    EXPECT_EQ(before, month()) << "page " << c.page;
  }

  // Switching with the arrow keys on the tab row keeps the focus there.
  tabs->setFocus();
  QTest::keyClick(focused(), Qt::Key_Left);
  EXPECT_EQ(4, window->currentPage());
  EXPECT_EQ(tabs, focused());
}

TEST_F(KeyboardTest, ShiftF10AndTheMenuKeyOpenTheMenuOfTheCurrentLine) {
  const struct {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } cases[] = {
      {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier},
      {"Menu", Qt::Key_Menu, Qt::NoModifier},
  };
  QTableView* body = window->gridView(0)->bodyTable();
  QMenu* menu = window->contextMenu();
  for (const auto& c : cases) {
    pick(0, 3);  // 打印机
    ASSERT_EQ(body, focused()) << c.what;
    ASSERT_FALSE(menu->isVisible()) << c.what;
    QTest::keyClick(body, Qt::Key_Down);  // the keyboard moves on to 旧显示器
    QTest::keyClick(body, c.key, c.modifiers);

    EXPECT_TRUE(menu->isVisible()) << c.what;
    EXPECT_EQ("旧显示器", window->disposals().assetAtCursor()) << c.what;
    const QRect line = body->visualRect(body->currentIndex());
    EXPECT_TRUE(line.adjusted(-4, -4, 4, 4).contains(body->viewport()->mapFromGlobal(menu->pos())))
        << c.what << ": the menu opens at the current line";
    bool removable = false;
    for (QAction* action : menu->actions()) {
      if (action->text() == QStringLiteral("删除本条记录")) removable = action->isEnabled();
    }
    EXPECT_TRUE(removable) << c.what;
    menu->hide();
  }
}

TEST_F(KeyboardTest, CtrlTabAndCtrlShiftTabSwitchPagesFromAnywhere) {
  control<QComboBox>("组合框1")->setFocus();
  QTabBar* tabs = control<TabBand>("选择夹1")->tabBar();
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int page;
    const char* focus;  // the page's first control; nullptr: the tab row
  } steps[] = {
      {Qt::Key_Tab, Qt::ControlModifier, 1, "组合框2"},
      {Qt::Key_Tab, Qt::ControlModifier, 2, "组合框4"},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1, "组合框2"},
      {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 0, "组合框1"},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 5, nullptr},  // round to the last
      {Qt::Key_Tab, Qt::ControlModifier, 0, nullptr},  // from the tab row the focus stays there
  };
  for (const auto& s : steps) {
    const int from = window->currentPage();
    QTest::keyClick(focused(), s.key, s.modifiers);
    EXPECT_EQ(s.page, window->currentPage()) << "from page " << from;
    EXPECT_EQ(s.focus ? control<QWidget>(s.focus) : tabs, focused()) << "page " << s.page;
  }
}

TEST_F(KeyboardTest, UpAndDownOnTheMonthCrossTheYear) {
  QDateEdit* box = control<QDateEdit>("日期框1");
  box->setDate(QDate(2023, 12, 31));
  box->setFocus(Qt::TabFocusReason);  // the keyboard's focus lands on the month
  const struct {
    Qt::Key key;
    QDate month;
  } steps[] = {
      {Qt::Key_Up, QDate(2024, 1, 31)},  // December to January of the next year
      {Qt::Key_Up, QDate(2024, 2, 29)},  // the month's last day
      {Qt::Key_Down, QDate(2024, 1, 29)},
      {Qt::Key_Down, QDate(2023, 12, 29)},  // and back
  };
  for (const auto& s : steps) {
    QTest::keyClick(box, s.key);
    EXPECT_EQ(s.month, month());
    EXPECT_EQ(s.month.year(), window->schedule().selectedDate().year);
    EXPECT_EQ(s.month.month(), window->schedule().selectedDate().month);
  }
  // On the year, the arrows step the year.
  box->setCurrentSection(QDateTimeEdit::YearSection);
  QTest::keyClick(box, Qt::Key_Up);
  EXPECT_EQ(QDate(2024, 12, 29), month());
}

}  // namespace
}  // namespace fa
