#include "maintenance/MonthCloseActions.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QDateEdit>
#include <QMenu>
#include <QTableView>
#include <functional>

#include "register/ClosedMonths.h"
#include "register/Disposals.h"
#include "register/Register.h"
#include "testing/MainWindowFixture.h"
#include "ui/GridView.h"

namespace fa {
namespace {

// On the fixture's register (today 15 June 2024, 10:00) the window opens on
// June; 打印机 is row 3 of grid 0.
class MonthCloseActionsTest : public test::MainWindowFixture {
 protected:
  void showMonth(int year, int month) {
    control<QDateEdit>("日期框1")->setDate(QDate(year, month, 15));
  }

  bool enabled(const char* button) const { return control<QPushButton>(button)->isEnabled(); }

  std::vector<Date> closedMonths() {
    std::vector<ClosedPeriod> periods;
    EXPECT_TRUE(readClosedMonths(session.assetRegister.db(), periods).ok());
    std::vector<Date> months;
    for (const ClosedPeriod& period : periods) months.push_back(period.month);
    return months;
  }

  QAction* action(const QString& text) const {
    for (QAction* item : window->contextMenu()->actions()) {
      if (item->text() == text) return item;
    }
    ADD_FAILURE() << "no " << text.toStdString() << " in the context menu";
    return nullptr;
  }

  // Presses the right mouse button on a row of grid 0, which opens the
  // context menu there; the menu is closed again with its items as it set them.
  void rightClick(int row) {
    QTableView* body = window->gridView(0)->bodyTable();
    const QModelIndex cell = body->model()->index(row - 2, 0);
    ASSERT_TRUE(cell.isValid()) << "row " << row;
    QTest::mousePress(body->viewport(), Qt::RightButton, {}, body->visualRect(cell).center());
    ASSERT_TRUE(window->contextMenu()->isVisible()) << "row " << row;
    window->contextMenu()->hide();
  }

  // The fixed clock closes every month at the same minute.
  const QString kClosedStatus = QStringLiteral("本月已结账（2024-06-15 10:00）");
};

TEST_F(MonthCloseActionsTest, TheButtonsAndTheStatusLineFollowTheMonthOnScreen) {
  const struct {
    const char* what;
    std::function<void()> act;
    bool closeEnabled;
    bool reopenEnabled;
    QString status;
  } steps[] = {
      // The window opens naming the register it shows.
      {"opened on June", [] {}, true, false,
       QStringLiteral("数据库：某某电子有限公司（%1）").arg(QString::fromStdString(dir.file("test.sdb")))},
      {"June closed", [&] { click("结账按钮"); }, false, true, kClosedStatus},
      // The bottom line keeps saying so; the line's sentence is its tooltip.
      {"a line of June picked", [&] { pick(0, 3); }, false, true, kClosedStatus},
      {"July on screen", [&] { showMonth(2024, 7); }, true, true, {}},
      {"July closed", [&] { click("结账按钮"); }, false, true, kClosedStatus},
      {"June on screen", [&] { showMonth(2024, 6); }, false, true, kClosedStatus},
      // The last closed month reopens, whichever is on screen; June stays closed.
      {"July reopened", [&] { click("反结账按钮"); }, false, true,
       QStringLiteral("已反结账：2024年7月　") + kClosedStatus},
      {"June reopened", [&] { click("反结账按钮"); }, true, false,
       QStringLiteral("已反结账：2024年6月")},
  };
  for (const auto& step : steps) {
    step.act();
    EXPECT_EQ(step.closeEnabled, enabled("结账按钮")) << step.what;
    EXPECT_EQ(step.reopenEnabled, enabled("反结账按钮")) << step.what;
    EXPECT_EQ(step.status, labelText("状态栏")) << step.what;
  }
  EXPECT_EQ((QStringList{"结账后本月的折旧表将不再改变。确定结账2024年6月吗？",
                         "结账后本月的折旧表将不再改变。确定结账2024年7月吗？",
                         "确定反结账2024年7月吗？反结账后该月的折旧表将重新计算。",
                         "确定反结账2024年6月吗？反结账后该月的折旧表将重新计算。"}),
            shownTexts());
  EXPECT_EQ(MonthCloseActions::closeQuestion({2024, 6, 1}), messages.shown.front());
  EXPECT_EQ(Answer::No, messages.shown.front().defaultAnswer);
  EXPECT_TRUE(closedMonths().empty());
}

TEST_F(MonthCloseActionsTest, ARefusedOrDeclinedCloseOrReopenChangesNothing) {
  click("结账按钮");
  ASSERT_EQ((std::vector<Date>{{2024, 6, 1}}), closedMonths());
  const Message refused{QStringLiteral("已结账至2024年6月，请先结账2024年7月。"),
                        QStringLiteral("注意："), MessageIcon::Exclamation};
  const struct {
    const char* what;
    std::function<void()> act;
    Answer answer;
    Message told;  // the last message shown
    QString status;
  } cases[] = {
      // Out of order: told in the register's sentence, nothing asked.
      {"August",
       [&] {
         showMonth(2024, 8);
         click("结账按钮");
       },
       Answer::Yes, refused, QStringLiteral("未结账：2024年8月")},
      {"July declined",
       [&] {
         showMonth(2024, 7);
         click("结账按钮");
       },
       Answer::No, MonthCloseActions::closeQuestion({2024, 7, 1}),
       QStringLiteral("未结账：2024年7月")},
      {"June's reopen declined", [&] { click("反结账按钮"); }, Answer::No,
       MonthCloseActions::reopenQuestion({2024, 6, 1}), QStringLiteral("未反结账：2024年6月")},
  };
  for (const auto& c : cases) {
    messages.shown.clear();
    messages.answers = {c.answer};
    c.act();
    ASSERT_EQ(1u, messages.shown.size()) << c.what;
    EXPECT_EQ(c.told, messages.shown.back()) << c.what;
    EXPECT_EQ(c.status, labelText("状态栏")) << c.what;
    EXPECT_EQ((std::vector<Date>{{2024, 6, 1}}), closedMonths()) << c.what;
  }

  // Another running copy reopened June meanwhile: the register's refusal is told.
  {
    Register other;
    Date reopened;
    ASSERT_TRUE(other.open(dir.file("test.sdb")).ok());
    ASSERT_TRUE(reopenLastMonth(other, reopened).ok());
  }
  messages.shown.clear();
  click("反结账按钮");
  ASSERT_EQ(1u, shownTexts().size());
  EXPECT_EQ(QStringLiteral("没有已结账的月份。"), shownTexts().front());
  EXPECT_FALSE(enabled("反结账按钮")) << "the screen shows what is stored";
}

TEST_F(MonthCloseActionsTest, AClosedMonthsLinesCannotBeChangedFromThePage) {
  // 打印机 leaves in August: June and July list it, with 撤销处置 on its line.
  ASSERT_TRUE(disposeAsset(session.assetRegister, {"打印机", {2024, 8, 1}, "出售", "", ""}).ok());
  click("结账按钮");
  ASSERT_EQ((std::vector<Date>{{2024, 6, 1}}), closedMonths());
  const test::DatabaseRows stored = databaseRows();
  const struct {
    int month;
    bool changeable;
  } cases[] = {{6, false}, {7, true}};
  for (const auto& c : cases) {
    showMonth(2024, c.month);
    ASSERT_EQ("打印机", window->schedule().grid(0).text(3, 0)) << c.month;
    rightClick(3);
    for (const QString& text : {QStringLiteral("删除本条记录"), QStringLiteral("资产处置…"),
                                QStringLiteral("撤销处置")}) {
      EXPECT_EQ(c.changeable, action(text)->isEnabled()) << c.month << " " << text.toStdString();
    }
    EXPECT_TRUE(action(QStringLiteral("撤销处置"))->isVisible()) << c.month;
    EXPECT_TRUE(action(QStringLiteral("操作记录…"))->isEnabled()) << c.month << ": it only reads";
  }

  // Back on June, a trigger of the disabled items does nothing.
  showMonth(2024, 6);
  messages.shown.clear();
  window->disposals().setAsker([](const Disposal&) {
    ADD_FAILURE() << "the disposal dialog opened";
    return std::nullopt;
  });
  for (const QString& text :
       {QStringLiteral("删除本条记录"), QStringLiteral("资产处置…"), QStringLiteral("撤销处置")}) {
    rightClick(3);
    action(text)->trigger();
  }
  EXPECT_TRUE(messages.shown.empty()) << shownTexts().join('\n').toStdString();
  EXPECT_EQ(stored, databaseRows());

  // No cell of the grid takes typing, by double click or by key.
  QTableView* body = window->gridView(0)->bodyTable();
  const QModelIndex cost = body->model()->index(3 - 2, 3);
  EXPECT_FALSE(body->model()->flags(cost) & Qt::ItemIsEditable);
  const std::string before = window->schedule().grid(0).text(3, 3);
  auto noEditor = [body] { return body->viewport()->findChildren<QWidget*>().isEmpty(); };
  QTest::mouseDClick(body->viewport(), Qt::LeftButton, {}, body->visualRect(cost).center());
  EXPECT_TRUE(noEditor()) << "a double click opened an editor";
  QTest::keyClick(body, Qt::Key_F2);
  EXPECT_TRUE(noEditor()) << "F2 opened an editor";
  QTest::keyClicks(body, "9");
  EXPECT_TRUE(noEditor()) << "typing opened an editor";
  QTest::keyClick(body, Qt::Key_Return);
  EXPECT_EQ(before, window->schedule().grid(0).text(3, 3));
  EXPECT_EQ(kClosedStatus, labelText("状态栏"));
}

}  // namespace
}  // namespace fa
