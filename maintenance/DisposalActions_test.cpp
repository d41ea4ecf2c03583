#include "maintenance/DisposalActions.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <algorithm>

#include "maintenance/ChangeLogDialog.h"
#include "register/ChangeLog.h"
#include "register/Disposals.h"
#include "schedule/RowKinds.h"
#include "testing/MainWindowFixture.h"
#include "ui/GridView.h"

namespace fa {
namespace {

using test::DatabaseRows;

// On the fixture's register (today 15 June 2024), 打印机 is row 3 of grid 0.
class DisposalActionsTest : public test::MainWindowFixture {
 protected:
  // Opens the context menu's items as the menu shows them, and triggers one.
  bool offered(const QString& text) {
    emit window->contextMenu()->aboutToShow();
    for (QAction* action : window->contextMenu()->actions()) {
      if (action->text() == text) return action->isVisible();
    }
    return false;
  }
  void trigger(const QString& text) {
    for (QAction* action : window->contextMenu()->actions()) {
      if (action->text() == text) return action->trigger();
    }
    FAIL() << "no " << text.toStdString() << " in the context menu";
  }

  std::vector<Disposal> disposals() {
    std::vector<Disposal> all;
    EXPECT_TRUE(readDisposals(session.assetRegister, all).ok());
    return all;
  }

  bool enabled(const QString& text) {
    for (QAction* action : window->contextMenu()->actions()) {
      if (action->text() == text) return action->isEnabled();
    }
    return false;
  }

  // Presses the right mouse button on a row of a grid (from 2, below the
  // header), which opens the context menu there; the menu is closed again
  // (its items stay as it set them), so that the test can trigger them.
  void rightClick(int grid, int row) {
    QTableView* body = window->gridView(grid)->bodyTable();
    const QModelIndex cell = body->model()->index(row - 2, 0);
    ASSERT_TRUE(cell.isValid()) << "row " << row;
    body->scrollTo(cell);
    QTest::mousePress(body->viewport(), Qt::RightButton, {}, body->visualRect(cell).center());
    ASSERT_TRUE(window->contextMenu()->isVisible()) << "row " << row;
    window->contextMenu()->hide();
  }

  // Answers the dialog with `answer` and keeps what it was opened with.
  void answerWith(std::optional<Disposal> answer) {
    window->disposals().setAsker([this, answer](const Disposal& initial) {
      opened = initial;
      return answer;
    });
  }

  Disposal opened;
};

TEST_F(DisposalActionsTest, ADisposalIsStoredShownBesideTheLifeStatusAndUndone) {
  pick(0, 3);
  ASSERT_EQ("打印机", window->schedule().grid(0).text(3, 0));
  EXPECT_FALSE(offered(QStringLiteral("撤销处置"))) << "nothing to undo yet";
  const Disposal scrapped{"打印机", {2024, 5, 1}, "报废", "150", "屏幕碎了"};
  answerWith(scrapped);
  trigger(QStringLiteral("资产处置…"));
  // A new disposal starts at the month on screen, sold.
  EXPECT_EQ((Disposal{"打印机", {2024, 6, 1}, "出售", "", ""}), opened);
  EXPECT_EQ((std::vector<Disposal>{scrapped}), disposals());
  EXPECT_EQ("处置成功：打印机（2024年5月报废）", labelText("状态栏"));
  // June, on screen, no longer lists it.
  const std::vector<std::string> june = gridNames(0);
  EXPECT_EQ(june.end(), std::find(june.begin(), june.end(), "打印机"));
  std::vector<LogEntry> log;
  ASSERT_TRUE(readChangeLog(session.assetRegister, "打印机", log).ok());
  ASSERT_FALSE(log.empty());
  EXPECT_EQ("处置", log.front().action);

  // Shown beside the life status of the picked line, in a month it is listed.
  control<QDateEdit>("日期框1")->setDate(QDate(2024, 5, 1));
  pick(0, 3);
  EXPECT_TRUE(labelText("标签25").endsWith("已于2024年5月报废"))
      << labelText("标签25").toStdString();
  EXPECT_TRUE(offered(QStringLiteral("撤销处置")));

  // Opened again, the dialog shows the disposal; cancelled, nothing changes.
  answerWith(std::nullopt);
  trigger(QStringLiteral("资产处置…"));
  EXPECT_EQ(scrapped, opened);
  EXPECT_EQ((std::vector<Disposal>{scrapped}), disposals());

  messages.answers = {Answer::No};
  trigger(QStringLiteral("撤销处置"));
  EXPECT_EQ(1u, disposals().size()) << "answered No";
  messages.answers = {Answer::Yes};
  trigger(QStringLiteral("撤销处置"));
  EXPECT_TRUE(disposals().empty());
  EXPECT_EQ("已撤销处置：打印机", labelText("状态栏"));
}

// Hovering over an asset line, or picking it, says why it shows what it
// shows; totals say nothing.
TEST_F(DisposalActionsTest, ALineSaysWhyOnHoverAndWhenPicked) {
  QAbstractItemModel* body = window->gridView(0)->bodyTable()->model();
  auto toolTip = [&](int row, int column) {
    return body->data(body->index(row - 2, column), Qt::ToolTipRole);
  };
  const QString used = QStringLiteral(
      "原值 72,000.00 × 90% ÷ 5 年 ÷ 12 = 月折旧额 1,080.00；已提 17 个月，自 2023年2月 起。");
  const QString ended =
      QStringLiteral("已于 2020年1月 提足折旧（累计折旧达原值的 90%），此后不再计提。");
  const QString sold =
      QStringLiteral("已于2024年6月出售：处置当月照提折旧，下月起不再列入明细表。");
  ASSERT_EQ("旧显示器", window->schedule().grid(0).text(4, 0));
  ASSERT_EQ(RowKind::OwnTotal, window->schedule().rowKind(0, 5));
  answerWith(Disposal{"打印机", {2024, 6, 1}, "出售", "", ""});
  pick(0, 3);
  trigger(QStringLiteral("资产处置…"));
  const struct {
    int row;
    QString sentence;
  } cases[] = {{2, used}, {3, sold}, {4, ended}, {5, {}}};
  for (const auto& c : cases) {
    // The tooltip names the asset whole, then says why.
    const QString named =
        c.sentence.isEmpty()
            ? QString()
            : QString::fromStdString(window->schedule().grid(0).text(c.row, 0)) + "\n" + c.sentence;
    for (const int column : {0, 5}) {
      EXPECT_EQ(named, toolTip(c.row, column).toString()) << "row " << c.row;
    }
    EXPECT_EQ(c.sentence.isEmpty(), toolTip(c.row, 0).isNull()) << "row " << c.row;
    pick(0, c.row);
    EXPECT_EQ(c.sentence, labelText("标签26")) << "row " << c.row;
  }
  // The life status and the disposal stay where they were.
  pick(0, 3);
  EXPECT_EQ("已使用3个月还有57个月到期  已于2024年6月出售", labelText("标签25"));
  pick(0, 4);
  EXPECT_EQ("已经到期！", labelText("标签25"));
}

// The proceeds are taken as an import takes them, and stored as written.
TEST_F(DisposalActionsTest, TheProceedsAreTakenAsTheImportTakesThem) {
  const struct {
    const char* proceeds;
    bool taken;
  } cases[] = {
      {"1200", true}, {"1,200.50", true}, {"12,800.00", true}, {"1500.", true},
      {".5", true},   {"1,50", false},    {"1500.555", false}, {"1234567890123", false},
      {"-5", false},  {"一百元", false},
  };
  const Message badProceeds{"处置收入填写不正确！请填写金额，如 1,200.50。", "注意：",
                            MessageIcon::Exclamation};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.proceeds);
    startOver();
    pick(0, 3);
    const Disposal typed{"打印机", {2024, 5, 1}, "出售", c.proceeds, ""};
    answerWith(typed);
    trigger(QStringLiteral("资产处置…"));
    if (c.taken) {
      EXPECT_TRUE(messages.shown.empty()) << shownTexts().join('|').toStdString();
      EXPECT_EQ(std::vector<Disposal>{typed}, disposals());
    } else {
      EXPECT_EQ(std::vector<Message>{badProceeds}, messages.shown);
      EXPECT_TRUE(disposals().empty());
    }
  }
}

TEST_F(DisposalActionsTest, FaultsAreToldAndNothingIsStored) {
  pick(0, 3);
  const struct {
    const char* what;
    Disposal typed;
    const char* told;
  } cases[] = {
      {"proceeds",
       {"打印机", {2024, 5, 1}, "出售", "一百元", ""},
       "处置收入填写不正确！请填写金额，如 1,200.50。"},
      {"note", {"打印机", {2024, 5, 1}, "出售", "", "😀"}, nullptr},
      {"note with an escape",
       {"打印机", {2024, 5, 1}, "出售", "", "\x1b[2J"},
       "备注中有控制字符（如换行、制表符）！请修改后再保存。"},
      {"before receipt",
       {"打印机", {2000, 1, 1}, "出售", "", ""},
       "处置月份填写不正确！处置月份不能早于入厂日期所在的月份。"},
  };
  for (const auto& c : cases) {
    messages.shown.clear();
    answerWith(c.typed);
    trigger(QStringLiteral("资产处置…"));
    ASSERT_EQ(1u, messages.shown.size()) << c.what;
    if (c.told) {
      EXPECT_EQ(QString::fromUtf8(c.told), messages.shown.front().text) << c.what;
    }
    EXPECT_TRUE(disposals().empty()) << c.what;
  }
}

// The window's own dialog: a bad 处置收入 is told while the dialog stays open
// with that field focused and everything typed kept; corrected, 确定 stores
// it. Tab goes from field to field; the title names the asset whole.
TEST_F(DisposalActionsTest, TheDialogKeepsWhatWasTypedWhenTheProceedsAreBad) {
  pick(0, 3);
  bool driven = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(nullptr, dialog);
    driven = true;
    auto* month = dialog->findChild<QDateEdit*>(QStringLiteral("处置月份"));
    auto* way = dialog->findChild<QComboBox*>(QStringLiteral("处置方式"));
    auto* proceeds = dialog->findChild<QLineEdit*>(QStringLiteral("处置收入"));
    auto* note = dialog->findChild<QLineEdit*>(QStringLiteral("备注"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_TRUE(month && way && proceeds && note && buttons);
    EXPECT_EQ(QStringLiteral("资产处置：打印机"), dialog->windowTitle());

    // Tab and Shift+Tab from field to field, not through the month's parts.
    month->setFocus();
    month->setCurrentSection(QDateTimeEdit::YearSection);
    QTest::keyClick(month, Qt::Key_Tab);
    EXPECT_EQ(way, dialog->focusWidget());
    QTest::keyClick(way, Qt::Key_Backtab);
    EXPECT_EQ(month, dialog->focusWidget());
    month->setCurrentSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(month, Qt::Key_Backtab);
    EXPECT_NE(month, dialog->focusWidget()) << "Shift+Tab left the month box";

    // A month before the asset's receipt: told, the month focused.
    month->setDate(QDate(2000, 1, 1));
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ(QStringLiteral("处置月份填写不正确！处置月份不能早于入厂日期所在的月份。"),
              messages.shown[0].text);
    EXPECT_EQ(month, dialog->focusWidget());
    messages.shown.clear();

    month->setDate(QDate(2024, 5, 1));
    way->setCurrentText(QStringLiteral("报废"));
    proceeds->setText(QStringLiteral("一百元"));
    note->setText(QStringLiteral("以旧换新"));
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
    const Message badProceeds{"处置收入填写不正确！请填写金额，如 1,200.50。", "注意：",
                              MessageIcon::Exclamation};
    EXPECT_EQ(std::vector<Message>{badProceeds}, messages.shown);
    EXPECT_EQ(proceeds, dialog->focusWidget());
    EXPECT_EQ(QDate(2024, 5, 1), month->date());
    EXPECT_EQ(QStringLiteral("报废"), way->currentText());
    EXPECT_EQ(QStringLiteral("一百元"), proceeds->text());
    EXPECT_EQ(QStringLiteral("以旧换新"), note->text());
    EXPECT_TRUE(disposals().empty());

    proceeds->setText(QStringLiteral("100"));
    buttons->button(QDialogButtonBox::Ok)->click();
    if (dialog->isVisible()) dialog->reject();  // a failure above must not hang the test
  });
  trigger(QStringLiteral("资产处置…"));
  ASSERT_TRUE(driven) << "no dialog opened";
  EXPECT_EQ(1u, messages.shown.size());
  EXPECT_EQ((std::vector<Disposal>{{"打印机", {2024, 5, 1}, "报废", "100", "以旧换新"}}),
            disposals());
}

// However long the asset's name, the dialog is wide enough for its title to
// show whole beside the frame's buttons.
TEST_F(DisposalActionsTest, TheDialogsTitleNamesTheAssetWhole) {
  const Disposal initial{
      "服务器机柜（机房二楼东侧，含配电单元、环境监控与门禁系统）", {2024, 6, 1}, "出售", "", ""};
  QString title;
  int width = 0, titleWidth = 0;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(nullptr, dialog);
    title = dialog->windowTitle();
    width = dialog->width();
    titleWidth = dialog->fontMetrics().horizontalAdvance(title);
    dialog->reject();
  });
  EXPECT_EQ(std::nullopt, askForDisposal(window.get(), initial, {}));
  EXPECT_EQ(QStringLiteral("资产处置：") + QString::fromStdString(initial.name), title);
  EXPECT_GT(width, titleWidth + 100);
}

// Line A picked with the left button, then the menu opened on line B: every
// item acts on B, loads it onto the record page as a pick does, and names it.
TEST_F(DisposalActionsTest, TheMenuActsOnTheLineItWasOpenedOnAndNamesIt) {
  answerWith(Disposal{"打印机", {2024, 6, 1}, "出售", "", ""});
  pick(0, 3);
  trigger(QStringLiteral("资产处置…"));  // 撤销处置 is offered on 打印机 from now on
  ASSERT_EQ(1u, disposals().size());
  openPage(kRecordPage);
  const DatabaseRows before = databaseRows();
  const struct {
    const char* item;
    Answer answer;      // to a question the item asks
    const char* asked;  // the question, if it asks one
    const char* outcome;
  } cases[] = {
      {"删除本条记录", Answer::No, "确定要删除“打印机”吗？数据删除后不可恢复！",
       "数据未删除：打印机"},
      {"资产处置…", Answer::No, nullptr, nullptr},
      {"撤销处置", Answer::No, "确定撤销“打印机”的处置吗？", nullptr},
      {"操作记录…", Answer::No, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    pick(0, 2);
    ASSERT_EQ("笔记本电脑", text("编辑框2"));
    rightClick(0, 3);
    EXPECT_EQ(3, window->schedule().grid(0).cursorRow());
    EXPECT_EQ("打印机", text("编辑框2")) << "loaded as a pick";
    EXPECT_TRUE(labelText("标签24").startsWith("打印机,")) << labelText("标签24").toStdString();
    ASSERT_TRUE(enabled(QString::fromUtf8(c.item)));
    messages.shown.clear();
    messages.answers = {c.answer};
    opened = {};
    answerWith(std::nullopt);
    trigger(QString::fromUtf8(c.item));
    if (c.asked) {
      ASSERT_FALSE(messages.shown.empty());
      EXPECT_EQ(c.asked, messages.shown.front().text);
    } else {
      EXPECT_TRUE(messages.shown.empty()) << shownTexts().join('|').toStdString();
    }
    if (c.outcome) {
      EXPECT_EQ(c.outcome, labelText("状态栏"));
    }
    if (std::string(c.item) == "资产处置…") {
      EXPECT_EQ("打印机", opened.name);
    }
    if (std::string(c.item) == "操作记录…") {
      auto* dialog = window->findChild<ChangeLogDialog*>();
      ASSERT_NE(nullptr, dialog);
      EXPECT_EQ("打印机", dialog->findChild<QLineEdit*>(QStringLiteral("名称筛选"))->text());
      dialog->close();
    }
    EXPECT_EQ(before, databaseRows());
  }
}

// Opened on a total or separator row, the menu offers no asset action and
// none acts on the line picked before; 操作记录… shows the whole log.
TEST_F(DisposalActionsTest, OnARowThatIsNoAssetLineTheMenuActsOnNoLine) {
  const DatabaseRows before = databaseRows();
  // Own total, separator, the two other categories' totals, grand total.
  for (int row : {5, 6, 7, 8, 9}) {
    SCOPED_TRACE(testing::Message() << "row " << row);
    pick(0, 3);
    rightClick(0, row);
    EXPECT_EQ(row, window->schedule().grid(0).cursorRow());
    EXPECT_FALSE(enabled(QStringLiteral("删除本条记录")));
    EXPECT_FALSE(enabled(QStringLiteral("资产处置…")));
    messages.shown.clear();
    opened = {};
    answerWith(Disposal{"打印机", {2024, 6, 1}, "报废", "", ""});
    for (const char* item : {"删除本条记录", "资产处置…", "撤销处置"}) {
      trigger(QString::fromUtf8(item));
    }
    EXPECT_TRUE(messages.shown.empty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ("", opened.name) << "the disposal dialog was opened";
    trigger(QStringLiteral("操作记录…"));
    auto* dialog = window->findChild<ChangeLogDialog*>();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("", dialog->findChild<QLineEdit*>(QStringLiteral("名称筛选"))->text());
    dialog->close();
    EXPECT_EQ(before, databaseRows());
  }
}

}  // namespace
}  // namespace fa
