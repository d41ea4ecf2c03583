// The program on damaged and unexpected databases: the login window, then the
// main window's creation, a recompute and its closing, on every kind of
// damage. Whatever it finds, it never crashes, tells the user once, and
// leaves test.sdb and the previous test.bak as they were unless the file is
// sound enough to compact and copy.

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/LoginWindow.h"
#include "app/MainWindow.h"
#include "testing/DamagedDatabases.h"
#include "testing/RecordingMessenger.h"
#include "ui/Session.h"
#include "ui/TabBand.h"

namespace fa {
namespace {

constexpr const char* kPreviousBackup = "the previous backup";
// What the program waits for another process's lock: long enough for a
// lock-free statement, short enough that the locked cases do not wait 5 s
// at every step.
constexpr int kShortBusyTimeoutMs = 200;

struct Case {
  const char* damage;  // a name of test::damagedDatabases(), or "read-only file"
  const char* typed;   // the password typed at login
  bool loggedIn;
  const char* loginTitle;   // title of the login window's message; "" for none
  const char* windowTitle;  // title of the one message of the main window; "" for none
  int gridAssets;           // asset lines of grid 1 after the recompute; -1: not checked
  bool backupReplaced;      // else test.bak keeps the previous backup
  bool fileKept;            // test.sdb byte for byte as before
};

constexpr Case kCases[] = {
    {"not a database", "secret", false, "不能打开数据库", "不能打开数据库", 0, false, true},
    {"truncated to half", "secret", false, "数据库损坏", "数据库损坏", 0, false, true},
    {"damaged register pages", "secret", true, "", "数据库损坏", -1, false, true},
    {"locked by another process's write transaction", "secret", true, "", "", 200, true, true},
    {"locked exclusively by another process", "secret", false, "数据库忙", "数据库忙", 0, false,
     true},
    {"类别 with two rows", "secret", true, "", "数据库不完整", 200, false, true},
    {"类别 without rows", "secret", true, "", "数据库不完整", -1, false, true},
    {"部门 with four rows", "secret", true, "", "数据库不完整", 200, false, true},
    {"公司名 without rows", "secret", true, "", "数据库不完整", 200, false, true},
    {"密码 without rows", "", true, "", "数据库不完整", 200, false, true},
    {"记录表 with an extra last column", "secret", true, "", "", 200, true, false},
    {"记录表 with an extra column before the departments", "secret", true, "", "数据库不完整", 200,
     false, true},
    {"记录表 without 月折旧额2", "secret", true, "", "数据库不完整", 200, false, true},
    {"texts that are not valid GBK", "secret", true, "", "数据库不完整", 200, false, true},
    // Another tool's table of a name the program adds: named, the register shown.
    {"资产处置 of another layout", "secret", true, "", "数据库不完整", 200, false, true},
    {"操作记录 of another layout", "secret", true, "", "数据库不完整", 200, false, true},
    {"结账月份 of another layout", "secret", true, "", "数据库不完整", 200, false, true},
    {"read-only file", "secret", true, "", "", 200, true, true},
};

QStringList titles(const RecordingMessenger& messages) {
  QStringList list;
  for (const Message& m : messages.shown) list << m.title;
  return list;
}

QStringList expectedTitles(const char* title) {
  return *title ? QStringList{QString::fromUtf8(title)} : QStringList{};
}

class DamagedDatabaseTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const test::Damage& damage : test::damagedDatabases()) m_damages[damage.name] = damage;
  }

  // Logs in on the file; true when the login window let the user in.
  bool logIn(const Case& c, RecordingMessenger& messages) {
    Session session;
    session.runDirectory = QString::fromStdString(dir.path().string());
    session.messenger = &messages;
    session.assetRegister.setBusyTimeout(kShortBusyTimeoutMs);
    LoginWindow window(session, QString());
    if (!window.start()) return false;
    QSignalSpy loggedIn(&window, &LoginWindow::loggedIn);
    window.findChild<QLineEdit*>(QStringLiteral("编辑框1"))->setText(QString::fromUtf8(c.typed));
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("按钮1")), Qt::LeftButton);
    return loggedIn.count() == 1;
  }

  // Opens the main window, visits every page, recomputes another month and
  // today's, and closes it.
  int useMainWindow(RecordingMessenger& messages) {
    Session session;
    session.runDirectory = QString::fromStdString(dir.path().string());
    session.messenger = &messages;
    session.now = [] { return QDateTime(QDate(2010, 9, 17), QTime(10, 0)); };
    session.assetRegister.setBusyTimeout(kShortBusyTimeoutMs);
    MainWindow window(session);
    window.show();
    auto* band = window.findChild<TabBand*>(QStringLiteral("选择夹1"));
    for (int page : {1, 2, 3, 4, 5, 0}) band->setCurrentPage(page);
    window.findChild<QDateEdit*>(QStringLiteral("日期框1"))->setDate(QDate(2010, 12, 1));
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("刷新显示")), Qt::LeftButton);
    const int assets = window.schedule().assetCount(0);
    window.close();
    return assets;
  }

  test::TempDir dir;
  std::map<std::string, test::Damage> m_damages;
};

TEST_F(DamagedDatabaseTest, NeverCrashesTellsOnceAndKeepsTheFilesUnlessSound) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.damage);
    const std::string path = dir.file("test.sdb");
    std::filesystem::remove(path);
    ASSERT_TRUE(test::makeRegister(path));
    test::writeFile(dir.file("test.bak"), kPreviousBackup);

    std::unique_ptr<test::LockingProcess> lock;
    std::unique_ptr<test::ReadOnlyFile> readOnly;
    if (std::string(c.damage) == "read-only file") {
      readOnly = std::make_unique<test::ReadOnlyFile>(path);
      if (!readOnly->active()) {
        std::cout << "skipped: cannot make a file read-only here\n";
        continue;
      }
    } else {
      bool made = false;
      lock = m_damages.at(c.damage).apply(path, made);
      ASSERT_TRUE(made) << "the case could not be made";
    }
    const std::string before = test::readFile(path);

    RecordingMessenger loginMessages;
    EXPECT_EQ(c.loggedIn, logIn(c, loginMessages));
    EXPECT_EQ(expectedTitles(c.loginTitle), titles(loginMessages));

    RecordingMessenger windowMessages;
    const int assets = useMainWindow(windowMessages);
    EXPECT_EQ(expectedTitles(c.windowTitle), titles(windowMessages))
        << (windowMessages.shown.empty() ? "" : windowMessages.shown[0].text.toStdString());
    if (c.gridAssets >= 0) {
      EXPECT_EQ(c.gridAssets, assets);
    }

    lock.reset();
    readOnly.reset();
    const std::string after = test::readFile(path);
    if (c.fileKept) {
      EXPECT_TRUE(before == after) << "test.sdb was changed";
    }
    const std::string backup = test::readFile(dir.file("test.bak"));
    if (c.backupReplaced) {
      EXPECT_TRUE(after == backup) << "test.bak is a copy of test.sdb";
    } else {
      EXPECT_TRUE(backup == kPreviousBackup) << "test.bak was replaced";
    }
  }
}

// Texts that are not GBK show with replacement characters, and a category
// name stored that way does not hide its grid's assets.
TEST_F(DamagedDatabaseTest, TextsThatAreNotGbkShowReplacedAndKeepTheirAssets) {
  const std::string path = dir.file("test.sdb");
  ASSERT_TRUE(test::makeRegister(path));
  bool made = false;
  m_damages.at("texts that are not valid GBK").apply(path, made);
  ASSERT_TRUE(made);
  RecordingMessenger messages;
  Session session;
  session.runDirectory = QString::fromStdString(dir.path().string());
  session.messenger = &messages;
  session.now = [] { return QDateTime(QDate(2010, 9, 17), QTime(10, 0)); };
  MainWindow window(session);
  ASSERT_EQ(1u, messages.shown.size());
  const QString told = messages.shown[0].text;
  EXPECT_TRUE(told.contains(QStringLiteral("“类别”表第 1 行"))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("“部门”表第 2 行"))) << told.toStdString();
  EXPECT_EQ("电子设\xEF\xBF\xBD", window.schedule().categoryName(0));
  EXPECT_EQ(200, window.schedule().assetCount(0));
  EXPECT_EQ(
      "电脑\xEF\xBF\xBD"
      "A",
      window.schedule().grid(0).text(2, 0));
}

}  // namespace
}  // namespace fa
