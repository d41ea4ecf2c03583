// The window from the keyboard.

#include <QApplication>
#include <QDateEdit>

#include "app/testing/MainWindowFixture.h"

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

}  // namespace
}  // namespace fa
