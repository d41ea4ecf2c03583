// The main window over a register that lies apart from the program, as an
// installed copy has it: the template read from the program's folder, the
// export written to the export folder and named in the status line, the
// backup beside the register under its own name, and the register named in
// the window's title. Nothing lands in the program's folder.

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "app/MainWindow.h"
#include "store/Schema.h"
#include "testing/DamagedDatabases.h"
#include "testing/RecordingMessenger.h"
#include "testing/TestDatabase.h"
#include "ui/Session.h"

namespace fa {
namespace {

TEST(RegisterPlaces, ARegisterApartFromTheProgramKeepsItsFilesWhereTheyBelong) {
  test::TempDir program;
  test::TempDir data;
  test::TempDir documents;
  std::filesystem::copy_file(FA_TEMPLATE_WORKBOOK, program.file("moban.xlsx"));
  const std::string database = data.file("华兴商贸.sdb");
  ASSERT_EQ("", schema::createDatabase(database, {"", {}}).error);

  RecordingMessenger messages;
  Session session;
  session.messenger = &messages;
  session.runDirectory = QString::fromStdString(program.path().string());
  session.databaseFile = QString::fromStdString(database);
  session.exportDirectory = QString::fromStdString(documents.path().string());
  session.now = [] { return QDateTime(QDate(2010, 9, 17), QTime(10, 0)); };
  session.openExternally = [](const QUrl&, const Session::LaunchFailed&) { return true; };
  {
    MainWindow window(session);
    window.show();
    EXPECT_TRUE(window.windowTitle().endsWith(
        QStringLiteral("某某电子有限公司（%1）").arg(QString::fromStdString(database))))
        << window.windowTitle().toStdString();

    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("导出报表")), Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty());
    const std::string result = documents.file("2010年9月份固定资产折旧明细表.xlsx");
    EXPECT_TRUE(std::filesystem::exists(result));
    EXPECT_TRUE(std::filesystem::exists(documents.file("tz.gif")));
    EXPECT_EQ(QStringLiteral("报表已导出：%1").arg(QString::fromStdString(result)),
              window.findChild<QLabel*>(QStringLiteral("状态栏"))->text());
    window.close();
  }
  EXPECT_TRUE(std::filesystem::exists(data.file("华兴商贸.bak")));
  std::vector<std::string> inProgramFolder;
  for (const auto& entry : std::filesystem::directory_iterator(program.path())) {
    inProgramFolder.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(std::vector<std::string>{"moban.xlsx"}, inProgramFolder);
}

// The notices of a damaged register name its own files, so that the user
// restores the right backup.
TEST(RegisterPlaces, ADamagedRegisterIsToldByItsOwnNameAndItsBackupsName) {
  test::TempDir data;
  const std::string database = data.file("华兴商贸.sdb");
  ASSERT_TRUE(test::makeRegister(database));
  bool made = false;
  test::damage::damagedPages(database, made);
  ASSERT_TRUE(made);

  RecordingMessenger messages;
  Session session;
  session.messenger = &messages;
  session.runDirectory = QString::fromStdString(data.path().string());
  session.databaseFile = QString::fromStdString(database);
  {
    MainWindow window(session);
    window.show();
    window.close();
  }
  ASSERT_FALSE(messages.shown.empty());
  for (const Message& message : messages.shown) {
    EXPECT_FALSE(message.text.contains(QStringLiteral("test."))) << message.text.toStdString();
  }
  EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("华兴商贸.sdb")))
      << messages.shown[0].text.toStdString();
  EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("华兴商贸.bak")))
      << messages.shown[0].text.toStdString();
}

}  // namespace
}  // namespace fa
