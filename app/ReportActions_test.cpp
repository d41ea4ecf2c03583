// The report buttons of the main window: 导出报表 and 打印预览.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/MainWindow.h"
#include "reports/WorkbookExport.h"
#include "store/Schema.h"
#include "testing/RecordingMessenger.h"
#include "testing/SmallDisk.h"
#include "testing/TestDatabase.h"
#include "testing/WorkbookReader.h"
#include "ui/Session.h"

namespace fa {
namespace {

class ReportActionsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(start(dir.path())); }

  // A register with one asset in folder, and the main window on it.
  void start(const std::filesystem::path& folder) {
    window.reset();
    session.runDirectory = QString::fromStdString(folder.string());
    session.messenger = &messages;
    session.now = [] { return QDateTime(QDate(2010, 9, 17), QTime(10, 0)); };
    session.openExternally = [this](const QUrl& url, const Session::LaunchFailed& failedLater) {
      opened.push_back(url);
      launchFailures.push_back(failedLater);
      return openerStarts;
    };
    const std::string database = (folder / "test.sdb").string();
    if (!std::filesystem::exists(database)) {
      ASSERT_EQ("", schema::createDatabase(database, {"", {}}).error);
    }
    SqliteDB db;
    ASSERT_TRUE(db.open(database));
    ASSERT_TRUE(db.execute(
        "INSERT INTO 记录表 (资产类别, 入厂日期, 计提日期, 固定资产名称, 数量, 原值, 月折旧额, "
        "月折旧额2, 部门01) VALUES ('电子设备', '20100110', '20100115', '电脑A', '1', '7200', "
        "108.0, 108.0, 108.0)"));
    window = std::make_unique<MainWindow>(session);
    window->show();
  }

  void click(const char* name) {
    QTest::mouseClick(window->findChild<QPushButton*>(QString::fromUtf8(name)), Qt::LeftButton);
  }

  test::TempDir dir;
  RecordingMessenger messages;
  Session session;
  std::vector<QUrl> opened;
  std::vector<Session::LaunchFailed> launchFailures;  // what the opener calls when it fails later
  bool openerStarts = true;
  std::unique_ptr<MainWindow> window;
};

TEST_F(ReportActionsTest, ExportWritesTheVisibleGridBesideTheProgramAndOpensIt) {
  std::filesystem::copy_file(FA_TEMPLATE_WORKBOOK, dir.file("moban.xlsx"));
  click("导出报表");
  EXPECT_TRUE(messages.shown.empty());
  const std::string result = dir.file("2010年9月份固定资产折旧明细表.xlsx");
  ASSERT_EQ(1u, opened.size());
  EXPECT_EQ(QString::fromStdString(result), opened[0].toLocalFile());
  test::WorkbookReader workbook;
  ASSERT_TRUE(workbook.read(result).ok());
  EXPECT_EQ("电子设备", workbook.text("A3"));
  EXPECT_EQ("2010年9月份固定资产折旧明细表", workbook.text("E3"));
  EXPECT_EQ("电脑A", workbook.text("A6"));
  EXPECT_EQ("864.00", workbook.text("D6"));
  EXPECT_TRUE(std::filesystem::exists(dir.file("tz.gif")));
}

TEST_F(ReportActionsTest, ExportWithoutTheTemplateIsToldAndWritesNoResult) {
  click("导出报表");
  ASSERT_EQ(1u, messages.shown.size());
  EXPECT_EQ(MessageIcon::Exclamation, messages.shown[0].icon);
  EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("moban.xlsx")))
      << messages.shown[0].text.toStdString();
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(std::filesystem::exists(dir.file("2010年9月份固定资产折旧明细表.xlsx")));
}

TEST_F(ReportActionsTest, ExportOnAFullDiskIsToldAndKeepsTheEarlierWorkbook) {
  test::SmallDisk disk(1024 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.skipReason();
  ASSERT_NO_FATAL_FAILURE(start(disk.path()));
  std::filesystem::copy_file(FA_TEMPLATE_WORKBOOK, disk.file("moban.xlsx"));
  click("导出报表");
  ASSERT_TRUE(messages.shown.empty());
  const std::string result = disk.file("2010年9月份固定资产折旧明细表.xlsx");
  const std::string earlier = test::readFile(result);
  disk.fillLeaving(earlier.size() / 2);

  messages.answers = {Answer::Yes};  // to replacing it
  click("导出报表");
  EXPECT_EQ(1u, opened.size()) << "only the first, complete workbook is opened";
  ASSERT_EQ(2u, messages.shown.size());
  EXPECT_EQ(MessageButtons::YesNo, messages.shown[0].buttons);
  EXPECT_TRUE(messages.shown[1].text.contains(QStringLiteral("无法保存导出的报表")))
      << messages.shown[1].text.toStdString();
  EXPECT_TRUE(test::readFile(result) == earlier);
}

TEST_F(ReportActionsTest, PrintPreviewOpensForTheVisibleGridWithItsTitle) {
  int previews = 0;
  QObject::connect(window.get(), &MainWindow::printPreviewOpened, [&](QWidget* dialog) {
    ++previews;
    // Closed again and again until it goes: the pages are prepared while the
    // window's thread waits in an event loop of its own, before the dialog's
    // own loop runs, and a close then would not end that loop.
    auto* closer = new QTimer(dialog);
    QObject::connect(closer, &QTimer::timeout, dialog,
                     [dialog] { static_cast<QDialog*>(dialog)->reject(); });
    closer->start(10);
  });
  click("打印预览");
  EXPECT_EQ(1, previews);
  EXPECT_EQ("电子设备. 2010年9月份固定资产折旧明细表", window->schedule().grid(0).printTitle());
}

// The preview's pages name the company (the heading on screen) under the
// title: what the preview paints, printed to a PDF and read back.
TEST_F(ReportActionsTest, PrintPreviewPagesCarryTheHeadingUnderTheTitle) {
  const std::string pdf = dir.file("preview.pdf");
  QObject::connect(window.get(), &MainWindow::printPreviewOpened, [&](QWidget* dialog) {
    auto* preview = static_cast<QPrintPreviewDialog*>(dialog);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    emit preview->paintRequested(&printer);
    auto* closer = new QTimer(dialog);
    QObject::connect(closer, &QTimer::timeout, dialog, [preview] { preview->reject(); });
    closer->start(10);
  });
  click("打印预览");
  QProcess text;
  text.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
  ASSERT_TRUE(text.waitForFinished(60000)) << "pdftotext (poppler-utils) is needed to read PDFs";
  const std::string page = text.readAllStandardOutput().toStdString();
  const std::size_t title = page.find("电子设备. 2010年9月份固定资产折旧明细表");
  const std::size_t heading = page.find(schema::kDefaultHeading);
  ASSERT_NE(std::string::npos, title) << page;
  ASSERT_NE(std::string::npos, heading) << page;
  EXPECT_LT(title, heading);
  EXPECT_LT(heading, page.find("固定资产名称"));
}

// Every category's workbook of a month has the same name: exporting another
// category asks before it replaces the one there, and No writes nothing.
TEST_F(ReportActionsTest, ExportAsksBeforeReplacingTheWorkbookOfTheMonth) {
  std::filesystem::copy_file(FA_TEMPLATE_WORKBOOK, dir.file("moban.xlsx"));
  const std::string result = dir.file("2010年9月份固定资产折旧明细表.xlsx");
  const Message replace{QString::fromStdString("文件“" + result + "”已存在，确定要替换它吗？"),
                        "系统提问", MessageIcon::Question, MessageButtons::YesNo, Answer::No};
  auto* category = window->findChild<QComboBox*>(QStringLiteral("组合框1"));
  const struct {
    int category;  // the grid on screen
    Answer answer;
    std::vector<Message> asked;
    const char* sheetCategory;  // A3 of the file afterwards
    std::size_t opened;
  } steps[] = {
      {0, Answer::Yes, {}, "电子设备", 1},  // nothing there yet: nothing asked
      {1, Answer::No, {replace}, "电子设备", 1},
      {1, Answer::Yes, {replace}, "生产设备", 2},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.category);
    category->setCurrentIndex(s.category);
    emit category->activated(s.category);
    messages.shown.clear();
    messages.answers = {s.answer};
    click("导出报表");
    EXPECT_EQ(s.asked, messages.shown);
    test::WorkbookReader workbook;
    ASSERT_TRUE(workbook.read(result).ok());
    EXPECT_EQ(s.sheetCategory, workbook.text("A3"));
    EXPECT_EQ(s.opened, opened.size());
  }
  auto* status = window->findChild<QLabel*>(QStringLiteral("状态栏"));
  category->setCurrentIndex(2);
  emit category->activated(2);
  messages.answers = {Answer::No};
  click("导出报表");
  EXPECT_EQ("报表未导出：未替换已有的 2010年9月份固定资产折旧明细表.xlsx", status->text());
}

// A workbook the desktop cannot open, at once or when its launcher fails
// later, is told with the place it was written to.
TEST_F(ReportActionsTest, AWorkbookTheDesktopCannotOpenIsToldWithWhereItLies) {
  std::filesystem::copy_file(FA_TEMPLATE_WORKBOOK, dir.file("moban.xlsx"));
  const std::string result = dir.file("2010年9月份固定资产折旧明细表.xlsx");
  const Message told{QString::fromStdString("文件已保存到：\n" + result +
                                            "\n但未能自动打开它，请到该位置手动打开。"),
                     "导出报表", MessageIcon::Information};
  const struct {
    const char* what;
    bool starts;
    bool failsLater;
    std::vector<Message> shown;
  } cases[] = {
      {"opened", true, false, {}},
      {"the opener cannot start", false, false, {told}},
      {"the launcher fails later", true, true, {told}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(result);
    messages.shown.clear();
    launchFailures.clear();
    openerStarts = c.starts;
    click("导出报表");
    ASSERT_EQ(1u, launchFailures.size());
    if (c.failsLater) {
      EXPECT_TRUE(messages.shown.empty()) << "told only once it failed";
      launchFailures.front()();
    }
    EXPECT_EQ(c.shown, messages.shown);
    EXPECT_TRUE(std::filesystem::exists(result));
  }
}

// The heading above the grids reads as the month box followed by its fixed
// text; it names the month as the workbook, its file name and the print title
// do, whatever the day in the box.
TEST_F(ReportActionsTest, TheHeadingOnScreenNamesTheMonthAsTheReportsDo) {
  auto* box = window->findChild<QDateEdit*>(QStringLiteral("日期框1"));
  auto* rest = window->findChild<QLabel*>(QStringLiteral("透明标签2"));
  ASSERT_NE(nullptr, box);
  ASSERT_NE(nullptr, rest);
  const struct {
    QDate date;
    const char* heading;
  } cases[] = {{QDate(2026, 12, 14), "2026年12月份固定资产折旧明细表"},
               {QDate(2010, 9, 1), "2010年9月份固定资产折旧明细表"},
               {QDate(2011, 1, 31), "2011年1月份固定资产折旧明细表"}};
  for (const auto& c : cases) {
    box->setDate(c.date);
    const std::string date = c.date.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(c.heading, (box->text() + rest->text()).toStdString()) << date;
    EXPECT_EQ(c.heading, reportMonthTitle(window->selectedDate())) << date;
    EXPECT_EQ(c.date, box->date()) << date << ": the box keeps the day it was given";
  }
}

}  // namespace
}  // namespace fa
