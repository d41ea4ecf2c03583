// 汇总报表: the month-end reports' window opened from page 查看报表.

#include "app/SummaryWindow.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/MainWindow.h"
#include "store/Schema.h"
#include "testing/RecordingMessenger.h"
#include "testing/TestDatabase.h"
#include "ui/Session.h"

namespace fa {
namespace {

class SummaryWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    session.runDirectory = QString::fromStdString(dir.path().string());
    session.messenger = &messages;
    session.now = [] { return QDateTime(QDate(2010, 9, 17), QTime(10, 0)); };
    session.openExternally = [this](const QUrl& url, const Session::LaunchFailed&) {
      opened.push_back(url);
      return openerStarts;
    };
    const std::string database = dir.file("test.sdb");
    ASSERT_EQ("", schema::createDatabase(database, {"", {}}).error);
    SqliteDB db;
    ASSERT_TRUE(db.open(database));
    // One asset charged to 部门01, one without any department.
    ASSERT_TRUE(db.execute(
        "INSERT INTO 记录表 (资产类别, 入厂日期, 计提日期, 固定资产名称, 数量, 原值, 月折旧额, "
        "月折旧额2, 部门01) VALUES ('电子设备', '20100110', '20100115', '电脑A', '1', '7200', "
        "108.0, 108.0, 108.0), ('运输设备', '20100310', '20100315', '货车', '1', '60000', "
        "900.0, 900.0, NULL)"));
    window = std::make_unique<MainWindow>(session);
    window->show();
  }

  SummaryWindow* open() {
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("汇总报表")), Qt::LeftButton);
    return window->findChild<SummaryWindow*>();
  }

  static QString cell(QTableWidget* table, int row, int column) {
    QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
  }

  test::TempDir dir;
  RecordingMessenger messages;
  Session session;
  std::vector<QUrl> opened;
  bool openerStarts = true;
  std::unique_ptr<MainWindow> window;
};

TEST_F(SummaryWindowTest, TheButtonSitsBetweenRefreshAndPreviewClearOfTheOtherControls) {
  const auto geometry = [this](const char* name) {
    QWidget* w = window->findChild<QWidget*>(QString::fromUtf8(name));
    return w ? w->geometry() : QRect();
  };
  const QRect button = geometry("汇总报表");
  ASSERT_TRUE(button.isValid());
  EXPECT_GT(button.left(), geometry("刷新显示").right());
  EXPECT_LT(button.right(), geometry("打印预览").left());
  for (const char* other : {"标签24", "标签25", "刷新显示", "打印预览", "组合框1"}) {
    EXPECT_FALSE(button.intersects(geometry(other))) << other;
  }
}

TEST_F(SummaryWindowTest, OpensBesideTheMainWindowWithTheMonthsFiguresAndFollowsTheDateBox) {
  SummaryWindow* summary = open();
  ASSERT_NE(nullptr, summary);
  EXPECT_TRUE(summary->isVisible());
  EXPECT_FALSE(summary->isModal());
  ASSERT_EQ(2, summary->tabs()->count());
  EXPECT_EQ(QStringLiteral("折旧费用分配表"), summary->tabs()->tabText(0));
  EXPECT_EQ(QStringLiteral("年度折旧汇总"), summary->tabs()->tabText(1));
  QTableWidget* allocation = summary->table(SummaryWindow::kAllocationTab);
  EXPECT_EQ(QAbstractItemView::NoEditTriggers, allocation->editTriggers());
  ASSERT_EQ(8, allocation->rowCount());
  const struct {
    int row, column;
    const char* text;
  } cells[] = {{0, 1, "108.00"}, {0, 3, "0.00"},   {6, 0, "未分配"},  {6, 3, "900.00"},
               {7, 1, "108.00"}, {7, 3, "900.00"}, {7, 4, "1,008.00"}};
  for (const auto& c : cells) {
    EXPECT_EQ(QString::fromUtf8(c.text), cell(allocation, c.row, c.column))
        << c.row << "," << c.column;
  }
  EXPECT_FALSE(summary->warningLine()->isVisible());
  QTableWidget* year = summary->table(SummaryWindow::kYearTab);
  ASSERT_EQ(13, year->rowCount());
  EXPECT_EQ(QStringLiteral("1,008.00"), cell(year, 8, 4));      // September
  EXPECT_EQ(QStringLiteral("10月（预测）"), cell(year, 9, 0));  // after today

  // 日期框1 to January 2010: nothing is depreciated yet, and the year stays,
  // not even read again (its cells are the same items).
  const QTableWidgetItem* september = year->item(8, 4);
  window->findChild<QDateEdit*>(QStringLiteral("日期框1"))->setDate(QDate(2010, 1, 20));
  EXPECT_EQ(QStringLiteral("0.00"), cell(allocation, 7, 4));
  EXPECT_EQ(september, year->item(8, 4));
  EXPECT_EQ(QStringLiteral("1,008.00"), cell(year, 8, 4));

  // An asset stored since, by another program, counts at the next change of
  // the date, within the year too.
  SqliteDB db;
  ASSERT_TRUE(db.open(dir.file("test.sdb")));
  ASSERT_TRUE(db.execute(
      "INSERT INTO 记录表 (资产类别, 入厂日期, 计提日期, 固定资产名称, 数量, 原值, 月折旧额, "
      "月折旧额2, 部门02) VALUES ('电子设备', '20100110', '20100115', '打印机', '1', '3000', "
      "45.0, 45.0, 45.0)"));
  window->findChild<QDateEdit*>(QStringLiteral("日期框1"))->setDate(QDate(2010, 2, 1));
  EXPECT_EQ(QStringLiteral("45.00"), cell(allocation, 1, 1));
  EXPECT_EQ(QStringLiteral("1,053.00"), cell(year, 8, 4));
}

TEST_F(SummaryWindowTest, DepartmentAmountsThatMissTheMonthlyAmountShowAWarningLine) {
  // Another tool's file: the truck's 900.00 a month is charged 100.00 to 部门02.
  SqliteDB db;
  ASSERT_TRUE(db.open(dir.file("test.sdb")));
  ASSERT_TRUE(db.execute("UPDATE 记录表 SET 部门02 = 100 WHERE 固定资产名称 = '货车'"));
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("刷新显示")), Qt::LeftButton);
  SummaryWindow* summary = open();
  ASSERT_NE(nullptr, summary);
  QLabel* warning = summary->warningLine();
  EXPECT_TRUE(warning->isVisible());
  EXPECT_TRUE(warning->text().contains(QStringLiteral("运输设备")))
      << warning->text().toStdString();
  EXPECT_TRUE(warning->text().contains(QStringLiteral("800.00"))) << warning->text().toStdString();
  // 未分配 is still what no department column carries.
  EXPECT_EQ(QStringLiteral("800.00"), cell(summary->table(SummaryWindow::kAllocationTab), 6, 3));
}

TEST_F(SummaryWindowTest, ExportWritesTheWorkbookBesideTheProgramAndOpensIt) {
  SummaryWindow* summary = open();
  ASSERT_NE(nullptr, summary);
  const struct {
    SummaryWindow::Tab tab;
    const char* file;
  } cases[] = {{SummaryWindow::kAllocationTab, "2010年9月份折旧费用分配表.xlsx"},
               {SummaryWindow::kYearTab, "2010年度折旧汇总.xlsx"}};
  for (const auto& c : cases) {
    opened.clear();
    summary->tabs()->setCurrentIndex(c.tab);
    QWidget* page = summary->tabs()->widget(c.tab);
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("导出Excel")), Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(1u, opened.size()) << c.file;
    EXPECT_EQ(QString::fromStdString(dir.file(c.file)), opened[0].toLocalFile());
    EXPECT_TRUE(std::filesystem::exists(dir.file(c.file))) << c.file;
  }
}

// A workbook of the same name beside the program is replaced only when the
// user says so; one the desktop cannot open is told with where it lies.
TEST_F(SummaryWindowTest, ExportAsksBeforeReplacingAndTellsWhereAnUnopenedWorkbookLies) {
  SummaryWindow* summary = open();
  ASSERT_NE(nullptr, summary);
  for (const auto& [tab, file] :
       {std::pair{SummaryWindow::kAllocationTab, "2010年9月份折旧费用分配表.xlsx"},
        std::pair{SummaryWindow::kYearTab, "2010年度折旧汇总.xlsx"}}) {
    SCOPED_TRACE(file);
    const std::string path = dir.file(file);
    test::writeFile(path, "an earlier workbook");
    const Message replace{QString::fromStdString("文件“" + path + "”已存在，确定要替换它吗？"),
                          "系统提问", MessageIcon::Question, MessageButtons::YesNo, Answer::No};
    const Message notOpened{QString::fromStdString("文件已保存到：\n" + path +
                                                   "\n但未能自动打开它，请到该位置手动打开。"),
                            "导出Excel", MessageIcon::Information};
    QPushButton* button =
        summary->tabs()->widget(tab)->findChild<QPushButton*>(QStringLiteral("导出Excel"));
    openerStarts = false;
    opened.clear();
    const struct {
      Answer answer;
      std::vector<Message> shown;
      bool replaced;
    } cases[] = {{Answer::No, {replace}, false}, {Answer::Yes, {replace, notOpened}, true}};
    for (const auto& c : cases) {
      messages.shown.clear();
      messages.answers = {c.answer};
      QTest::mouseClick(button, Qt::LeftButton);
      EXPECT_EQ(c.shown, messages.shown);
      EXPECT_EQ(c.replaced, test::readFile(path) != "an earlier workbook");
      EXPECT_EQ(c.replaced ? 1u : 0u, opened.size()) << "opened only once written";
    }
  }
}

TEST_F(SummaryWindowTest, PrintPreviewOpensForEachTab) {
  SummaryWindow* summary = open();
  ASSERT_NE(nullptr, summary);
  int previews = 0;
  QObject::connect(summary, &SummaryWindow::printPreviewOpened, [&](QWidget* dialog) {
    ++previews;
    auto* closer = new QTimer(dialog);
    QObject::connect(closer, &QTimer::timeout, dialog,
                     [dialog] { static_cast<QDialog*>(dialog)->reject(); });
    closer->start(10);
  });
  for (const int tab : {0, 1}) {
    QWidget* page = summary->tabs()->widget(tab);
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("打印预览")), Qt::LeftButton);
  }
  EXPECT_EQ(2, previews);
}

}  // namespace
}  // namespace fa
