#include "app/LoginWindow.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "store/Rc4.h"
#include "store/Schema.h"
#include "store/SqliteTable.h"
#include "testing/RecordingMessenger.h"
#include "testing/TestDatabase.h"
#include "ui/Session.h"

namespace fa {
namespace {

class LoginWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    session.runDirectory = QString::fromStdString(dir.path().string());
    session.messenger = &messages;
    ASSERT_EQ("", schema::createDatabase(dir.file("test.sdb"), {"secret", {}}).error);
    window = std::make_unique<LoginWindow>(session, QString());
  }

  template <typename T>
  T* control(const char* name) {
    T* widget = window->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(nullptr, widget) << name;
    return widget;
  }

  void type(const char* box, const QString& text) {
    QLineEdit* edit = control<QLineEdit>(box);
    edit->clear();
    // QTest types ASCII keys only; other characters arrive as committed input.
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
      QTest::keyClicks(edit, text);
    } else {
      edit->insert(text);
    }
  }

  void click(const char* button) {
    QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
  }

  QStringList shownTexts() const {
    QStringList texts;
    for (const Message& m : messages.shown) texts << m.text;
    return texts;
  }

  std::string storedPassword() {
    SqliteDB db;
    db.open(dir.file("test.sdb"));
    SqliteTable table;
    table.open("密码", db);
    table.first();
    Bytes bytes;
    table.readField("口令", bytes);
    return decipherPassword(bytes);
  }

  test::TempDir dir;
  RecordingMessenger messages;
  Session session;
  std::unique_ptr<LoginWindow> window;
};

TEST_F(LoginWindowTest, CorrectPasswordLogsInWithoutAMessage) {
  ASSERT_TRUE(window->start());
  QSignalSpy loggedIn(window.get(), &LoginWindow::loggedIn);
  type("编辑框1", "secret");
  click("按钮1");
  EXPECT_EQ(1, loggedIn.count());
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LoginWindowTest, ThreeWrongTriesByEnterEndTheProgram) {
  ASSERT_TRUE(window->start());
  QSignalSpy loggedIn(window.get(), &LoginWindow::loggedIn);
  QSignalSpy exit(window.get(), &LoginWindow::exitRequested);
  window->findChild<QPushButton*>(QStringLiteral("按钮2"))->click();  // expanded still counts
  const char* tries[] = {"secret ", "SECRET", "secre"};
  for (const char* attempt : tries) {
    type("编辑框1", attempt);
    QTest::keyClick(control<QLineEdit>("编辑框1"), Qt::Key_Return);
  }
  EXPECT_EQ(0, loggedIn.count());
  EXPECT_EQ((QStringList{"你还剩2次机会", "你还剩1次机会", "不会吧？全部错误... 拜拜！！"}),
            shownTexts());
  EXPECT_EQ(MessageIcon::Exclamation, messages.shown[0].icon);
  EXPECT_EQ(MessageIcon::Question, messages.shown[2].icon);
  EXPECT_EQ(QStringLiteral("口令错误"), messages.shown[2].title);
  ASSERT_EQ(1, exit.count());
  EXPECT_EQ(0, exit.at(0).at(0).toInt());
  EXPECT_EQ(QStringLiteral("secre"), control<QLineEdit>("编辑框1")->text());
}

TEST_F(LoginWindowTest, MissingDatabaseIsToldAndEndsTheProgram) {
  QFile::remove(QString::fromStdString(dir.file("test.sdb")));
  EXPECT_FALSE(window->start());
  ASSERT_EQ(1u, messages.shown.size());
  EXPECT_EQ((Message{"数据库不存在,请把程序放在数据库同一目录下运行", "不能单独运行",
                     MessageIcon::Exclamation}),
            messages.shown[0]);
  EXPECT_TRUE(window->isVisible()) << "the window stands behind the message";
}

TEST_F(LoginWindowTest, WithoutAPasswordRowAnEmptyEntryLogsIn) {
  SqliteDB db;
  ASSERT_TRUE(db.open(dir.file("test.sdb")));
  ASSERT_TRUE(db.execute("DELETE FROM 密码"));
  ASSERT_TRUE(window->start());
  QSignalSpy loggedIn(window.get(), &LoginWindow::loggedIn);
  click("按钮1");
  EXPECT_EQ(1, loggedIn.count());
}

TEST_F(LoginWindowTest, AFileThatIsNotADatabaseAdmitsNobodyAndIsLeftAlone) {
  test::writeFile(dir.file("test.sdb"), "not a database at all");
  ASSERT_TRUE(window->start());
  QSignalSpy loggedIn(window.get(), &LoginWindow::loggedIn);
  click("按钮1");
  EXPECT_EQ(0, loggedIn.count());
  EXPECT_EQ(0, window->wrongTries());
  EXPECT_EQ((QStringList{"数据库文件无法打开，可能已损坏或不是数据库文件！"}), shownTexts());
  EXPECT_EQ("not a database at all", test::readFile(dir.file("test.sdb")));
}

TEST_F(LoginWindowTest, ChangeAndCancelResizeTheWindow) {
  ASSERT_TRUE(window->start());
  EXPECT_EQ(LoginWindow::kCollapsedHeight, window->height());
  EXPECT_FALSE(window->isExpanded());
  click("按钮2");
  EXPECT_TRUE(window->isExpanded());
  const QWidget* save = control<QWidget>("按钮3");
  EXPECT_LE(save->geometry().bottom(), window->height()) << "保存 is uncovered";
  click("按钮4");
  EXPECT_FALSE(window->isExpanded());
}

TEST_F(LoginWindowTest, PasswordChangeChecksInOrderAndStoresOnlyWhenAllPass) {
  ASSERT_TRUE(window->start());
  click("按钮2");
  // What stays in the boxes afterwards: no wrong or stored password, and a
  // refused new one to be typed again.
  const struct {
    const char* oldPassword;
    const char* newPassword;
    const char* confirmation;
    Message told;
    const char* stored;
    const char* left[3];  // in 编辑框2, 编辑框3, 编辑框4
    const char* focused;
  } cases[] = {
      {"wrong",
       "",
       "x",
       {"口令错误！", "失败", MessageIcon::Stop},
       "secret",
       {"", "", "x"},
       "编辑框2"},
      {"secret",
       "",
       "",
       {"新口令不能为空！", "错误", MessageIcon::Information},
       "secret",
       {"secret", "", ""},
       "编辑框3"},
      {"secret",
       "abc",
       "abd",
       {"新口令不一致！", "提醒：", MessageIcon::Exclamation},
       "secret",
       {"secret", "", ""},
       "编辑框3"},
      {"secret",
       "新口令9",
       "新口令9",
       {"口令修改成功！", "修改成功", MessageIcon::Information},
       "新口令9",
       {"", "", ""},
       "编辑框1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told.text.toStdString());
    messages.shown.clear();
    type("编辑框2", QString::fromUtf8(c.oldPassword));
    type("编辑框3", QString::fromUtf8(c.newPassword));
    type("编辑框4", QString::fromUtf8(c.confirmation));
    click("按钮3");
    ASSERT_EQ(1u, messages.shown.size()) << c.oldPassword << "/" << c.newPassword;
    EXPECT_EQ(c.told, messages.shown[0]);
    EXPECT_EQ(c.stored, storedPassword());
    EXPECT_TRUE(window->isExpanded());
    const char* boxes[] = {"编辑框2", "编辑框3", "编辑框4"};
    for (int b = 0; b < 3; ++b) {
      EXPECT_EQ(QString::fromUtf8(c.left[b]), control<QLineEdit>(boxes[b])->text()) << boxes[b];
    }
    EXPECT_EQ(control<QLineEdit>(c.focused), window->focusWidget());
  }
  EXPECT_EQ(QLineEdit::Password, control<QLineEdit>("编辑框3")->echoMode());

  // The next login in the same window already needs the new password.
  QSignalSpy loggedIn(window.get(), &LoginWindow::loggedIn);
  type("编辑框1", "secret");
  click("按钮1");
  EXPECT_EQ(0, loggedIn.count());
  EXPECT_EQ(1, window->wrongTries()) << "a wrong old password in the change did not count";
  type("编辑框1", "新口令9");
  click("按钮1");
  EXPECT_EQ(1, loggedIn.count());
}

// Return in either new-password box stores, as 保存 does.
TEST_F(LoginWindowTest, ReturnInANewPasswordBoxStores) {
  ASSERT_TRUE(window->start());
  click("按钮2");
  QString stored = QStringLiteral("secret");
  for (const char* box : {"编辑框3", "编辑框4"}) {
    SCOPED_TRACE(box);
    messages.shown.clear();
    const QString fresh = QStringLiteral("new") + QString::fromUtf8(box).right(1);
    type("编辑框2", stored);
    type("编辑框3", fresh);
    type("编辑框4", fresh);
    QTest::keyClick(control<QLineEdit>(box), Qt::Key_Return);
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ(QStringLiteral("口令修改成功！"), messages.shown[0].text);
    EXPECT_EQ(fresh.toStdString(), storedPassword());
    stored = fresh;
  }
}

TEST_F(LoginWindowTest, PasswordChangeThatCannotBeWrittenSaysSo) {
  const struct {
    const char* setupSql;
    const char* oldPassword;
  } cases[] = {
      {"DELETE FROM 密码", ""},  // no row: the empty old password passes, the write fails
  };
  for (const auto& c : cases) {
    SqliteDB db;
    ASSERT_TRUE(db.open(dir.file("test.sdb")));
    ASSERT_TRUE(db.execute(c.setupSql));
    type("编辑框2", QString::fromUtf8(c.oldPassword));
    type("编辑框3", "n");
    type("编辑框4", "n");
    click("按钮3");
    ASSERT_EQ(1u, messages.shown.size()) << c.setupSql;
    EXPECT_EQ((Message{"修改口令失败!", "未知错误", MessageIcon::Information}), messages.shown[0]);
  }
}

TEST_F(LoginWindowTest, PasswordChangeOnAReadOnlyFileFailsAndChangesNothing) {
  const std::string path = dir.file("test.sdb");
  const std::string before = test::readFile(path);
  test::ReadOnlyFile readOnly(path);
  if (!readOnly.active()) GTEST_SKIP() << "cannot make a file read-only here";
  type("编辑框2", "secret");
  type("编辑框3", "n");
  type("编辑框4", "n");
  click("按钮3");
  ASSERT_EQ(1u, messages.shown.size());
  EXPECT_EQ(QStringLiteral("修改口令失败!"), messages.shown[0].text);
  EXPECT_EQ(before, test::readFile(path));
}

}  // namespace
}  // namespace fa
