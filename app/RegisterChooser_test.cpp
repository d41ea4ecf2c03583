#include "app/RegisterChooser.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/InstanceLock.h"
#include "app/LoginWindow.h"
#include "app/RecentRegisters.h"
#include "store/Schema.h"
#include "store/SqliteDB.h"
#include "testing/RecordingMessenger.h"
#include "testing/TestDatabase.h"
#include "ui/Session.h"

namespace fa {
namespace {

// Two registers of two companies, each with its own password, and the login
// window over the first with a recent list in the temporary folder.
class RegisterChooserTest : public testing::Test {
 protected:
  void SetUp() override {
    makeRegister("a.sdb", "甲公司", "alpha");
    makeRegister("b.sdb", "乙公司", "beta");
    session.messenger = &messages;
    session.runDirectory = QString::fromStdString(dir.path().string());
    session.databaseFile = path("a.sdb");
    session.recentRegistersFile = path("config/recent-registers");
    RecentRegisters(session.recentRegistersFile).remember(path("b.sdb"));
    window = std::make_unique<LoginWindow>(
        session, QStringLiteral("fixed-assets-test-%1").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(window->start());
  }

  void makeRegister(const char* name, const char* heading, const char* password) {
    ASSERT_EQ("", schema::createDatabase(dir.file(name), {password, {}}).error);
    SqliteDB db;
    ASSERT_TRUE(db.open(dir.file(name)));
    ASSERT_TRUE(db.execute(std::string("UPDATE 公司名 SET 标题 = '") + heading + "'"));
  }

  QString path(const char* name) const { return QString::fromStdString(dir.file(name)); }

  QComboBox* list() const { return window->findChild<QComboBox*>(QStringLiteral("数据库列表")); }
  QStringList listed() const {
    QStringList items;
    for (int i = 0; i < list()->count(); ++i) items << list()->itemText(i);
    return items;
  }
  bool logsInWith(const QString& password) {
    QSignalSpy loggedIn(window.get(), &LoginWindow::loggedIn);
    window->findChild<QLineEdit*>(QStringLiteral("编辑框1"))->setText(password);
    QTest::keyClick(window->findChild<QLineEdit*>(QStringLiteral("编辑框1")), Qt::Key_Return);
    return loggedIn.count() == 1;
  }

  test::TempDir dir;
  RecordingMessenger messages;
  Session session;
  std::unique_ptr<LoginWindow> window;
};

TEST_F(RegisterChooserTest, TheOpenRegisterComesFirstThenTheRecentOnesByHeadingAndPath) {
  ASSERT_NE(nullptr, list());
  EXPECT_EQ((QStringList{QStringLiteral("甲公司（%1）").arg(path("a.sdb")),
                         QStringLiteral("乙公司（%1）").arg(path("b.sdb"))}),
            listed());
}

TEST_F(RegisterChooserTest, ChoosingAnotherRegisterLogsInToItAndRemembersIt) {
  list()->setCurrentIndex(1);
  emit list()->activated(1);
  EXPECT_EQ(path("b.sdb"), session.databasePath());
  EXPECT_FALSE(logsInWith(QStringLiteral("alpha"))) << "the first register's password";
  EXPECT_TRUE(logsInWith(QStringLiteral("beta")));
  EXPECT_EQ(path("b.sdb"), RecentRegisters(session.recentRegistersFile).paths().value(0));
  EXPECT_NE(nullptr, window->takeRegisterLock()) << "the main window keeps the register's lock";
}

TEST_F(RegisterChooserTest, ARegisterOpenInAnotherWindowIsRefusedAndTheChoiceKept) {
  // Another copy of the program holds the second register.
  InstanceLock held(registerLockName(
      QStringLiteral("fixed-assets-test-%1").arg(QCoreApplication::applicationPid()),
      path("b.sdb")));
  ASSERT_TRUE(held.acquire());
  window->switchRegister(path("b.sdb"));
  EXPECT_EQ(path("a.sdb"), session.databasePath());
  ASSERT_EQ(1u, messages.shown.size());
  EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("已在另一个窗口中打开")))
      << messages.shown[0].text.toStdString();
  EXPECT_EQ(0, list()->currentIndex());
  held.release();
  window->switchRegister(path("b.sdb"));
  EXPECT_EQ(path("b.sdb"), session.databasePath()) << "free again";
}

TEST_F(RegisterChooserTest, NewMakesAnEmptyRegisterButNeverOverAnExistingFile) {
  RegisterChooser* chooser = window->registerChooser();
  QString asked;
  chooser->askNewPath = [&] { return asked; };
  QPushButton* create = window->findChild<QPushButton*>(QStringLiteral("新建数据库"));

  asked = path("b.sdb");
  const std::string before = test::readFile(dir.file("b.sdb"));
  QTest::mouseClick(create, Qt::LeftButton);
  EXPECT_EQ(before, test::readFile(dir.file("b.sdb")));
  EXPECT_EQ(path("a.sdb"), session.databasePath());

  asked = path("丙公司");  // the extension is added
  QTest::mouseClick(create, Qt::LeftButton);
  EXPECT_EQ(path("丙公司.sdb"), session.databasePath());
  EXPECT_TRUE(logsInWith(QStringLiteral("123456"))) << "a new register's initial password";
  ASSERT_EQ(2u, messages.shown.size());
  EXPECT_EQ(MessageIcon::Exclamation, messages.shown[0].icon);
  EXPECT_TRUE(messages.shown[1].text.contains(path("丙公司.sdb")));
}

TEST_F(RegisterChooserTest, ARegisterNamedButMissingIsNamedInTheMessage) {
  window.reset();
  session.databaseFile = path("丁公司.sdb");
  window = std::make_unique<LoginWindow>(session, QString());
  EXPECT_FALSE(window->start());
  ASSERT_EQ(1u, messages.shown.size());
  EXPECT_EQ(QStringLiteral("数据库“%1”不存在。").arg(path("丁公司.sdb")), messages.shown[0].text);
}

TEST(RecentRegisters, KeepsTheNewestFirstOnceEachAndOnlyWhatExists) {
  test::TempDir dir;
  const QString file = QString::fromStdString(dir.file("recent"));
  std::vector<QString> registers;
  for (int i = 0; i < RecentRegisters::kMost + 2; ++i) {
    registers.push_back(QString::fromStdString(dir.file("r" + std::to_string(i) + ".sdb")));
    test::writeFile(registers.back().toStdString(), "x");
  }
  {
    RecentRegisters recent(file);
    for (const QString& path : registers) recent.remember(path);
    recent.remember(registers[5]);
  }
  std::filesystem::remove(registers[9].toStdString());
  const QStringList kept = RecentRegisters(file).paths();
  ASSERT_EQ(RecentRegisters::kMost - 1, kept.size()) << kept.join(' ').toStdString();
  EXPECT_EQ(registers[5], kept[0]);
  EXPECT_EQ(registers[8], kept[1]);
  EXPECT_FALSE(kept.contains(registers[0])) << "the oldest fell off";
  EXPECT_FALSE(kept.contains(registers[9])) << "a file that is gone is not offered";
}

}  // namespace
}  // namespace fa
