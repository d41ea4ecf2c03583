#include "maintenance/PastMonthQuestions.h"

// A write that changes the figures of months already past asks first, naming
// the asset and the first month it changes; answered No, it writes nothing.

#include <QAction>
#include <QDateEdit>
#include <QMenu>

#include "register/Assets.h"
#include "register/Disposals.h"
#include "schedule/MonthClose.h"
#include "testing/MainWindowFixture.h"

namespace fa {
namespace {

using test::DatabaseRows;

// The question about months already past, as the window asks it.
Message pastQuestion(const char* text) {
  return {QString::fromUtf8(text), QStringLiteral("系统提问"), MessageIcon::Question,
          MessageButtons::YesNo, Answer::No};
}

// On the fixture's register today is 15 June 2024: May and every month
// before it are past. 打印机 was received in March 2024.
class PastMonthQuestionsTest : public test::MainWindowFixture {
 protected:
  void trigger(const QString& text) {
    emit window->contextMenu()->aboutToShow();
    for (QAction* action : window->contextMenu()->actions()) {
      if (action->text() == text) return action->trigger();
    }
    FAIL() << "no " << text.toStdString() << " in the context menu";
  }

  // 打印机 on screen in March 2024, the month it was received, and picked.
  void pickPrinterInMarch() {
    control<QDateEdit>("日期框1")->setDate(QDate(2024, 3, 1));
    pick(0, 3);
    ASSERT_EQ("打印机", window->schedule().grid(0).text(3, 0));
  }

  std::vector<Disposal> disposals() {
    std::vector<Disposal> all;
    EXPECT_TRUE(readDisposals(session.assetRegister, all).ok());
    return all;
  }
};

TEST_F(PastMonthQuestionsTest, ADisposalThatChangesPastMonthsAsksFirst) {
  const char* dated = "处置“打印机”将改变 2024年5月 起已过月份的折旧数字，确定要保存此处置吗？";
  const char* moved = "处置“打印机”将改变 2024年4月 起已过月份的折旧数字，确定要保存此处置吗？";
  const struct {
    const char* what;
    std::optional<Date> stored;  // the disposal it has before
    Date month;                  // the one typed
    Answer answer;
    const char* asked;  // nullptr: nothing asked
  } cases[] = {
      {"dated back to April, answered No", {}, {2024, 4, 1}, Answer::No, dated},
      {"dated back to April, answered Yes", {}, {2024, 4, 1}, Answer::Yes, dated},
      {"in May: changes June on, not past yet", {}, {2024, 5, 1}, Answer::No, nullptr},
      {"in June", {}, {2024, 6, 1}, Answer::No, nullptr},
      {"moved back from May to March", Date{2024, 5, 1}, {2024, 3, 1}, Answer::No, moved},
      {"moved on from March to May", Date{2024, 3, 1}, {2024, 5, 1}, Answer::No, moved},
      {"way only, in March", Date{2024, 3, 1}, {2024, 3, 1}, Answer::No, nullptr},
      {"before receipt: refused, not asked", {}, {2024, 1, 1}, Answer::Yes, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startOver();
    if (c.stored) {
      ASSERT_TRUE(disposeAsset(session.assetRegister, {"打印机", *c.stored, "出售", "", ""}).ok());
    }
    ASSERT_NO_FATAL_FAILURE(pickPrinterInMarch());
    const std::vector<Disposal> before = disposals();
    const Disposal typed{"打印机", c.month, "报废", "", ""};
    window->disposals().setAsker([&](const Disposal&) { return typed; });
    messages.answers = {c.answer};
    trigger(QStringLiteral("资产处置…"));
    if (c.asked) {
      ASSERT_FALSE(messages.shown.empty());
      EXPECT_EQ(pastQuestion(c.asked), messages.shown.front());
    } else {
      for (const Message& m : messages.shown) {
        EXPECT_NE(MessageButtons::YesNo, m.buttons) << m.text.toStdString();
      }
    }
    const bool refused = c.month < Date{2024, 3, 1};
    const bool written = !refused && (c.asked == nullptr || c.answer == Answer::Yes);
    EXPECT_EQ(written ? std::vector<Disposal>{typed} : before, disposals());
    if (c.asked && c.answer == Answer::No) {
      EXPECT_EQ("处置未保存：打印机", labelText("状态栏"));
    }
  }
}

TEST_F(PastMonthQuestionsTest, UndoingADisposalOfAPastMonthSaysSo) {
  const struct {
    Date stored;
    const char* asked;
  } cases[] = {
      {{2024, 3, 1}, "撤销“打印机”的处置将改变 2024年4月 起已过月份的折旧数字，确定要撤销吗？"},
      {{2024, 5, 1}, nullptr},  // June on: not past yet
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.month);
    startOver();
    ASSERT_TRUE(disposeAsset(session.assetRegister, {"打印机", c.stored, "出售", "", ""}).ok());
    ASSERT_NO_FATAL_FAILURE(pickPrinterInMarch());
    messages.answers = {Answer::No};
    trigger(QStringLiteral("撤销处置"));
    ASSERT_EQ(1u, messages.shown.size());
    if (c.asked) {
      EXPECT_EQ(pastQuestion(c.asked), messages.shown.front());
    } else {
      EXPECT_EQ("确定撤销“打印机”的处置吗？", messages.shown.front().text);
    }
    EXPECT_EQ(1u, disposals().size()) << "answered No";
  }
}

// A modify asks instead of its usual question when it changes figures of
// months already past, and names the first of them. 笔记本电脑 (row 2) was
// received and is charged from January 2023, 1,080.00 a month to 技术部;
// 扫描仪 (row 5), received this month, has no past to change.
TEST_F(PastMonthQuestionsTest, AModifyThatChangesPastMonthsAsksThatInstead) {
  const struct {
    const char* what;
    int row;
    const char* box;  // what is typed or chosen, and where
    const char* value;
    const char* asked;  // nullptr: the usual question
  } cases[] = {
      {"quantity", 2, "编辑框3", "5", nullptr},
      {"name", 2, "编辑框2", "笔记本电脑甲", nullptr},
      {"cost", 2, "编辑框4", "80000",
       "修改“笔记本电脑”将改变 2023年1月 起已过月份的折旧数字，确认要保存修改后的数据吗？"},
      {"start", 2, "编辑框10", "2023年3月1日",
       "修改“笔记本电脑”将改变 2023年2月 起已过月份的折旧数字，确认要保存修改后的数据吗？"},
      {"received", 2, "编辑框1", "2022年12月1日",
       "修改“笔记本电脑”将改变 2022年12月 起已过月份的折旧数字，确认要保存修改后的数据吗？"},
      {"received another day", 2, "编辑框1", "2023年1月31日", nullptr},
      {"department", 2, "组合框3", "办公室",
       "修改“笔记本电脑”将改变 2023年2月 起已过月份的折旧数字，确认要保存修改后的数据吗？"},
      {"category", 2, "组合框2", "生产设备",
       "修改“笔记本电脑”将改变 2023年1月 起已过月份的折旧数字，确认要保存修改后的数据吗？"},
      {"cost of an asset of this month", 5, "编辑框4", "1500", nullptr},
      {"category of an asset of this month", 5, "组合框2", "运输设备", nullptr},
  };
  for (const Answer answer : {Answer::No, Answer::Yes}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (answer == Answer::Yes ? ", Yes" : ", No"));
      startOver();
      ASSERT_TRUE(addAsset(session.assetRegister, {"电子设备", Date{2024, 6, 3}, Date{2024, 6, 3},
                                                   "扫描仪", "1", "1200", 1})
                      .ok());
      window->refreshSchedule();
      openPage(kRecordPage);
      pick(0, c.row);
      const DatabaseRows before = databaseRows();
      if (QString::fromUtf8(c.box).startsWith(QStringLiteral("组合框"))) {
        choose(c.box, QString::fromUtf8(c.value));
      } else {
        type(c.box, QString::fromUtf8(c.value));
      }
      messages.answers = {answer};
      click("按钮4");
      ASSERT_FALSE(messages.shown.empty());
      EXPECT_EQ(c.asked ? pastQuestion(c.asked) : confirmSaveQuestion(), messages.shown.front());
      EXPECT_EQ(answer == Answer::No, before == databaseRows()) << "written only when confirmed";
    }
  }
}

// Closed months never change: the question names the first open month.
TEST_F(PastMonthQuestionsTest, AModifyAfterAClosePointsToTheFirstOpenMonth) {
  for (int m = 1; m <= 4; ++m) {
    ASSERT_TRUE(closeMonth(session.assetRegister, {2023, m, 1}).ok());
  }
  window->refreshSchedule();
  openPage(kRecordPage);
  pick(0, 2);
  type("编辑框4", QStringLiteral("80000"));
  messages.answers = {Answer::No};
  click("按钮4");
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_EQ(
      pastQuestion(
          "修改“笔记本电脑”将改变 2023年5月 起已过月份的折旧数字，确认要保存修改后的数据吗？"),
      messages.shown.front());
}

}  // namespace
}  // namespace fa
