// The status line at the bottom of the window: every action says what it
// did, and what it said goes with the operator's next action.

#include <QDateEdit>
#include <functional>

#include "testing/MainWindowFixture.h"

namespace fa {
namespace {

// Works on the main window the base fixture builds; the label is read by its object name, as the
// operator sees it.
class StatusLineTest : public test::MainWindowFixture {
 protected:
  QString statusLine() const { return labelText("状态栏"); }
};

// The steps share one window and run in order, each starting from what the last left. The second
// click of 按钮3 is refused as 未添加：铣床 because the name typed in the first step is still in its box.
TEST_F(StatusLineTest, EachActionSaysWhatItDidAndTheNextOneClearsIt) {
  const QString earlier = QStringLiteral("删除成功：打印机");
  const struct {
    const char* what;
    bool afterAnOutcome;  // the line tells of an earlier operation when the step starts
    std::function<void()> act;
    QString status;
    QString addResult;  // 标签10
  } steps[] = {
      {"add", false,
       [&] {
         openPage(kRecordPage);
         choose("组合框2", "生产设备");
         type("编辑框1", "2024年5月17日");
         type("编辑框10", "2024年6月1日");
         type("编辑框2", "铣床");
         type("编辑框3", "1");
         type("编辑框4", "1500");
         choose("组合框3", "销售部");
         click("按钮3");
       },
       "添加成功：铣床（生产设备）", "添加成功"},
      {"the record page's category chosen", false, [&] { choose("组合框2", "电子设备"); }, "", ""},
      {"the same asset added again", false, [&] { click("按钮3"); }, "未添加：铣床", ""},
      {"another page", false, [&] { openPage(kCategoryPage); }, "", ""},
      {"a category stored", false,
       [&] {
         choose("组合框4", "运输设备");
         click("修改类别");
       },
       "类别已保存：运输设备（使用年限 5 年）", ""},
      {"a button that only tells the limit", false, [&] { click("添加类别"); }, "", ""},
      {"the departments stored", false,
       [&] {
         openPage(kDepartmentPage);
         type("部门1", "总经办");
         click("按钮1");
       },
       "部门名称已保存：总经办、财务部、技术部、生产部、销售部、后勤部", ""},
      {"the heading stored", false,
       [&] {
         openPage(kHeadingPage);
         type("编辑框7", "东方机械有限公司");
         click("按钮2");
       },
       "标题和标志已保存：东方机械有限公司", ""},
      {"another month", true, [&] { control<QDateEdit>("日期框1")->setDate(QDate(2024, 3, 15)); },
       "", ""},
      {"another category shown", true, [&] { choose("组合框1", "生产设备"); }, "", ""},
      {"the context menu opened", true,
       [&] {
         window->contextMenu()->popup(QPoint(10, 10));
         window->contextMenu()->hide();
       },
       "", ""},
      {"刷新显示 from the keyboard", true,
       [&] {
         control<QPushButton>("刷新显示")->setFocus();
         QTest::keyClick(control<QPushButton>("刷新显示"), Qt::Key_Space);
       },
       "", ""},
  };
  for (const auto& s : steps) {
    if (s.afterAnOutcome) {
      // The page is changed before the outcome is set, since changing the page clears the line, as
      // the step "another page" shows.
      if (window->currentPage() != 0) openPage(0);
      window->showOutcome(earlier);
      // Without this check the expected empty line would also pass if nothing had been there to
      // clear.
      ASSERT_EQ(earlier, statusLine()) << s.what;
    }
    s.act();
    EXPECT_EQ(s.status, statusLine()) << s.what;
    // 标签10 carries text after the successful add alone; every later step must find it empty, the
    // refused add included.
    EXPECT_EQ(s.addResult, labelText("标签10")) << s.what;
  }
  // Every store asked first, as it always did.
  EXPECT_EQ(3, std::count_if(messages.shown.begin(), messages.shown.end(), [](const Message& m) {
              // Three steps store something: the category, the departments and the heading. The
              // adds and the mere choices must not raise this question.
              return m.text == QStringLiteral("确认要保存修改后的数据吗？");
            }));
}

}  // namespace
}  // namespace fa
