/*
 * Drives the dialog through the department page's own button, while the fixture's messenger
 * answers and records what is shown. Each test hands withDialog a function that runs while the
 * dialog is open; the messages and the final state of the register are checked after it has
 * closed.
 */
#include "maintenance/AccountsDialog.h"

// The department page's 折旧科目…: the accounts shown, stored after the
// question, refused with the dialog kept open on the field.

#include <QApplication>
#include <QTimer>
#include <functional>

#include "register/ChangeLog.h"
#include "testing/MainWindowFixture.h"

namespace fa {
namespace {

class AccountsDialogTest : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    openPage(kDepartmentPage);
  }

  // Clicks 折旧科目… and works on the dialog while it is open; it is
  // cancelled afterwards unless the work closed it.
  void withDialog(const std::function<void(AccountsDialog&)>& work) {
    bool opened = false;
    // Queued before the click because a modal dialog holds click() until it closes; the timer
    // fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<AccountsDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      opened = true;
      work(*dialog);
      // A dialog left open would keep click() from returning and hang the test.
      if (dialog->isVisible()) dialog->reject();
    });
    click("折旧科目按钮");
    EXPECT_TRUE(opened) << "no dialog";
  }

  static QLineEdit* box(AccountsDialog& dialog, const QString& name) {
    QLineEdit* edit = dialog.findChild<QLineEdit*>(name);
    EXPECT_NE(nullptr, edit) << name.toStdString();
    return edit;
  }

  // Read afresh from the register, so it shows what was written and not what the dialog holds.
  AccountMap stored() {
    AccountMap map;
    EXPECT_TRUE(readAccountMap(session.assetRegister, map).ok());
    return map;
  }
};

TEST_F(AccountsDialogTest, ShowsEachPlacesAccountAndStoresWhatChangedAfterTheQuestion) {
  withDialog([&](AccountsDialog& dialog) {
    // Department 4 (生产部) takes 制造费用 by default; 8 is the credit account.
    EXPECT_EQ(QStringLiteral("5101"), box(dialog, QStringLiteral("科目代码4"))->text());
    EXPECT_EQ(QStringLiteral("制造费用"), box(dialog, QStringLiteral("科目名称4"))->text());
    EXPECT_EQ(QStringLiteral("6602"), box(dialog, QStringLiteral("科目代码7"))->text());
    EXPECT_EQ(QStringLiteral("1602"), box(dialog, QStringLiteral("科目代码8"))->text());
    box(dialog, QStringLiteral("科目代码4"))->setText(QStringLiteral("500101"));
    box(dialog, QStringLiteral("科目名称4"))->setText(QStringLiteral("生产成本-折旧"));
    // Answers the first question only; the second click needs the messenger to say Yes once this
    // list is used up.
    messages.answers = {Answer::No};
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("保存科目")), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());  // 否: nothing stored, the typing kept
    // The boxes count from 1 and debit from 0, so 科目代码4 is debit[3].
    EXPECT_EQ((LedgerAccount{"5101", "制造费用"}), stored().debit[3]);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("保存科目")), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
  });
  ASSERT_EQ(2u, messages.shown.size());
  EXPECT_EQ(confirmSaveQuestion(), messages.shown[1]);
  EXPECT_EQ((LedgerAccount{"500101", "生产成本-折旧"}), stored().debit[3]);
  // Code and title both changed, yet they count as one account and, below, share one log entry.
  EXPECT_EQ(QStringLiteral("折旧科目已保存（1 项）"), labelText("状态栏"));
  std::vector<LogEntry> log;
  ASSERT_TRUE(readChangeLog(session.assetRegister, "生产部", log).ok());
  ASSERT_EQ(1u, log.size());
  EXPECT_EQ("科目代码：5101 → 500101；科目名称：制造费用 → 生产成本-折旧", log[0].details);
}

TEST_F(AccountsDialogTest, ABadAccountIsToldAndTheDialogStaysOnTheField) {
  const test::DatabaseRows before = databaseRows();
  // A debit place, 未分配 and the credit account, with faults in both kinds of box. The tab stands
  // inside the title, where trimming does not remove it.
  const struct {
    QString box;
    QString text;
    const char* said;
  } cases[] = {
      {QStringLiteral("科目代码2"), QString(), "财务部的科目代码不能为空！"},
      {QStringLiteral("科目名称7"), QStringLiteral("管理\t费用"),
       "未分配的科目名称含有控制字符（如换行、制表符），无法保存！"},
      {QStringLiteral("科目名称8"), QString(), "贷方的科目名称不能为空！"},
  };
  for (const auto& c : cases) {
    // Messages are counted per case, and each case opens a new dialog, so the bad text of the last
    // one is gone.
    messages.shown.clear();
    withDialog([&](AccountsDialog& dialog) {
      QLineEdit* edit = box(dialog, c.box);
      edit->setText(c.text);
      QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("保存科目")),
                        Qt::LeftButton);
      EXPECT_TRUE(dialog.isVisible()) << c.said;
      EXPECT_EQ(edit, dialog.focusWidget()) << c.said;
    });
    ASSERT_EQ(1u, messages.shown.size()) << c.said;
    EXPECT_EQ(QString::fromUtf8(c.said), messages.shown[0].text);
  }
  // Compared once after the loop, which covers all three refusals.
  EXPECT_EQ(before, databaseRows());
  // Even the table is absent after reading and refusing; value_or(true) makes a failed lookup fail
  // the test too.
  EXPECT_FALSE(session.assetRegister.db().hasTable("折旧科目").value_or(true));
}

}  // namespace
}  // namespace fa
