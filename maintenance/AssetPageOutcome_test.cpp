#include "maintenance/AssetPage.h"

// What an add, a modify or a delete did is visible at once: in the status
// line at the bottom of the window, and in the grid on screen.

#include <QDateEdit>
#include <functional>

#include "testing/MainWindowFixture.h"

namespace fa {
namespace {

class AssetPageOutcomeTest : public test::MainWindowFixture {
 protected:
  void fillNewAsset(const char* name) {
    choose("组合框2", "生产设备");
    type("编辑框1", "2024年5月17日");
    type("编辑框10", "2024年6月1日");
    type("编辑框2", name);
    type("编辑框3", "1");
    type("编辑框4", "1500");
    choose("组合框3", "销售部");
  }
  QString outcome() const { return labelText("状态栏"); }
};

TEST_F(AssetPageOutcomeTest, TheStatusLineAtTheBottomTellsWhatAddModifyAndDeleteDid) {
  ASSERT_TRUE(window->rect().contains(control<QLabel>("状态栏")->geometry()))
      << "inside the window at the design size";
  const struct {
    const char* what;
    std::function<void()> act;
    const char* outcome;
  } steps[] = {
      {"add",
       [&] {
         openPage(kRecordPage);
         fillNewAsset("铣床");
         click("按钮3");
       },
       "添加成功：铣床（生产设备）"},
      {"add refused as a duplicate",  // why is told in a message box
       [&] { click("按钮3"); }, "未添加：铣床"},
      {"modify answered No",
       [&] {
         choose("组合框2", "电子设备");
         pick(0, 2);
         type("编辑框3", "5");
         messages.answers = {Answer::No};
         click("按钮4");
       },
       "修改未保存：笔记本电脑"},
      {"modify", [&] { click("按钮4"); }, "修改成功：笔记本电脑"},
      {"modify with a new name",
       [&] {
         type("编辑框2", "笔记本电脑A");
         click("按钮4");
       },
       "修改成功：笔记本电脑（改名为笔记本电脑A）"},
      {"delete answered No",
       [&] {
         pick(0, 3);
         messages.answers = {Answer::No};
         deleteAtCursor();
       },
       "数据未删除：打印机"},
      {"delete",
       [&] {
         messages.answers = {Answer::Yes};
         deleteAtCursor();
       },
       "删除成功：打印机"},
  };
  for (const auto& s : steps) {
    s.act();
    EXPECT_EQ(s.outcome, outcome()) << s.what;
  }
}

TEST_F(AssetPageOutcomeTest, ModifyAndDeleteShowTheChangeAtOnceInTheCategoryOnScreen) {
  const struct {
    const char* what;
    int grid;
    const char* category;
    bool remove;
  } cases[] = {
      {"modify", 1, "生产设备", false},
      {"delete", 2, "运输设备", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startOver();
    const QDate month(2024, 1, 31);
    control<QDateEdit>("日期框1")->setDate(month);
    choose("组合框1", c.category);
    ASSERT_EQ(c.grid, window->schedule().visibleGrid());
    // The switch puts the first category into 组合框1 and leaves the grid on screen.
    openPage(kRecordPage);
    pick(c.grid, 2);
    if (c.remove) {
      deleteAtCursor();
      EXPECT_EQ(0, window->schedule().assetCount(c.grid));
    } else {
      type("编辑框3", "7");
      click("按钮4");
      EXPECT_EQ("7", window->schedule().grid(c.grid).text(2, 1)) << "the new quantity shows";
      EXPECT_EQ(month, control<QDateEdit>("日期框1")->date()) << "the month stays";
    }
    EXPECT_EQ(c.grid, window->schedule().visibleGrid());
    EXPECT_EQ(c.category, labelText("标签16"));
  }
}

}  // namespace
}  // namespace fa
