// The window from the keyboard: Return on a focused button, and where the
// focus goes when the page changes.

#include <QApplication>
#include <QDateEdit>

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

}  // namespace
}  // namespace fa
