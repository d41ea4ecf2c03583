// 汇总报表: the month-end reports' window opened from page 查看报表.

#include "app/SummaryWindow.h"

#include <gtest/gtest.h>

#include <QBarSet>
#include <QChart>
#include <QDateEdit>
#include <QLabel>
#include <QLineSeries>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <tuple>

#include "app/MainWindow.h"
#include "app/TaxDetailDialog.h"
#include "app/YearChartView.h"
#include "register/Assets.h"
#include "register/TaxSettings.h"
#include "store/Schema.h"
#include "testing/DamagedDatabases.h"
#include "testing/RecordingMessenger.h"
#include "testing/TestDatabase.h"
#include "testing/WorkbookReader.h"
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

// 汇总报表 sits in line with 结账 and 反结账 in the free space of the tab row,
// clear of the tabs and of every control of the page.
TEST_F(SummaryWindowTest, TheButtonSitsInLineWithTheMonthEndButtonsCoveringNothing) {
  const auto geometry = [this](const char* name) {
    QWidget* w = window->findChild<QWidget*>(QString::fromUtf8(name));
    return w ? w->geometry() : QRect();
  };
  const QRect button = geometry("汇总报表");
  ASSERT_TRUE(button.isValid());
  const QRect close = geometry("结账按钮");
  EXPECT_EQ(close.top(), button.top());
  EXPECT_EQ(close.height(), button.height());
  EXPECT_EQ(close.width(), button.width());
  EXPECT_LT(button.right(), close.left());
  for (const char* other : {"标签24", "标签25", "刷新显示", "打印预览", "导出报表", "组合框1",
                            "结账按钮", "反结账按钮"}) {
    EXPECT_FALSE(button.intersects(geometry(other))) << other;
  }
  QTabBar* tabs = window->findChild<QTabBar*>();
  ASSERT_NE(nullptr, tabs);
  QWidget* page = window->findChild<QWidget*>(QStringLiteral("汇总报表"))->parentWidget();
  const QRect lastTab = tabs->tabRect(tabs->count() - 1);
  const QPoint tabsEnd = tabs->mapTo(window.get(), lastTab.topRight());
  EXPECT_GT(page->mapTo(window.get(), button.topLeft()).x(), tabsEnd.x());
}

TEST_F(SummaryWindowTest, OpensBesideTheMainWindowWithTheMonthsFiguresAndFollowsTheDateBox) {
  SummaryWindow* summary = open();
  ASSERT_NE(nullptr, summary);
  EXPECT_TRUE(summary->isVisible());
  EXPECT_FALSE(summary->isModal());
  // A tool window of the main window: the window system keeps it above it.
  EXPECT_EQ(Qt::Tool, summary->windowType());
  ASSERT_NE(nullptr, summary->windowHandle());
  EXPECT_EQ(window->windowHandle(), summary->windowHandle()->transientParent());
  ASSERT_EQ(3, summary->tabs()->count());
  const auto tabTexts = [summary] {
    QStringList texts;
    for (int t = 0; t < summary->tabs()->count(); ++t) texts << summary->tabs()->tabText(t);
    return texts;
  };
  EXPECT_EQ(
      (QStringList{"2010年9月份折旧费用分配表", "2010年度折旧汇总", "2010年度纳税调整（A105080）"}),
      tabTexts());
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
  EXPECT_EQ(QStringLiteral("2010年1月份折旧费用分配表"), tabTexts()[0]);
  window->findChild<QDateEdit*>(QStringLiteral("日期框1"))->setDate(QDate(2011, 3, 1));
  EXPECT_EQ(
      (QStringList{"2011年3月份折旧费用分配表", "2011年度折旧汇总", "2011年度纳税调整（A105080）"}),
      tabTexts());
  window->findChild<QDateEdit*>(QStringLiteral("日期框1"))->setDate(QDate(2010, 1, 20));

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
               {SummaryWindow::kYearTab, "2010年度折旧汇总.xlsx"},
               {SummaryWindow::kTaxTab, "2010年度资产折旧、摊销及纳税调整明细表（A105080）.xlsx"}};
  for (const auto& c : cases) {
    opened.clear();
    summary->tabs()->setCurrentIndex(c.tab);
    QWidget* page = summary->tabs()->widget(c.tab);
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("导出Excel")), Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(1u, opened.size()) << c.file;
    EXPECT_EQ(QString::fromStdString(dir.file(c.file)), opened[0].toLocalFile());
    EXPECT_TRUE(std::filesystem::exists(dir.file(c.file))) << c.file;
    EXPECT_EQ(QString::fromStdString("报表已导出：" + dir.file(c.file)),
              window->findChild<QLabel*>(QStringLiteral("状态栏"))->text());
  }
}

// A workbook of the same name beside the program is replaced only when the
// user says so; one the desktop cannot open is told with where it lies.
TEST_F(SummaryWindowTest, ExportAsksBeforeReplacingAndTellsWhereAnUnopenedWorkbookLies) {
  SummaryWindow* summary = open();
  ASSERT_NE(nullptr, summary);
  for (const auto& [tab, file] :
       {std::pair{SummaryWindow::kAllocationTab, "2010年9月份折旧费用分配表.xlsx"},
        std::pair{SummaryWindow::kYearTab, "2010年度折旧汇总.xlsx"},
        std::pair{SummaryWindow::kTaxTab,
                  "2010年度资产折旧、摊销及纳税调整明细表（A105080）.xlsx"}}) {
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
  for (const int tab : {0, 1, 2}) {
    QWidget* page = summary->tabs()->widget(tab);
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("打印预览")), Qt::LeftButton);
  }
  EXPECT_EQ(3, previews);
}

// 年度折旧汇总 shows the year as a chart above its table, with the table's
// own figures, follows the year of the date box, and exports and prints it
// with the table.
TEST_F(SummaryWindowTest, TheYearTabShowsItsChartAboveTheTableAndExportsAndPrintsIt) {
  SummaryWindow* summary = open();
  ASSERT_NE(nullptr, summary);
  summary->tabs()->setCurrentIndex(SummaryWindow::kYearTab);
  QTableWidget* year = summary->table(SummaryWindow::kYearTab);
  YearChartView* view = summary->yearChart();
  ASSERT_NE(nullptr, view);
  EXPECT_TRUE(view->isVisible());
  EXPECT_LE(view->geometry().bottom(), year->geometry().top());
  EXPECT_GE(view->height(), 200);
  // The table's rows from the top without scrolling.
  EXPECT_GE(year->viewport()->height(), year->rowViewportPosition(12) + year->rowHeight(12));

  const auto amount = [&](int row, int column) {
    return cell(year, row, column).remove(QLatin1Char(',')).toDouble();
  };
  const auto checkChart = [&](int shownYear) {
    QChart* chart = view->chart();
    ASSERT_TRUE(chart->title().contains(QString::number(shownYear)));
    QStackedBarSeries* bars = nullptr;
    QLineSeries* line = nullptr;
    for (QAbstractSeries* series : chart->series()) {
      if (auto* b = qobject_cast<QStackedBarSeries*>(series)) bars = b;
      if (auto* l = qobject_cast<QLineSeries*>(series)) line = l;
    }
    ASSERT_NE(nullptr, bars);
    ASSERT_NE(nullptr, line);
    ASSERT_EQ(3, bars->count());
    ASSERT_EQ(12, line->count());
    for (int m = 0; m < 12; ++m) {
      for (int g = 0; g < 3; ++g) {
        EXPECT_DOUBLE_EQ(amount(m, 1 + g), bars->barSets()[g]->at(m)) << m << " " << g;
      }
      EXPECT_DOUBLE_EQ(amount(m, 6), line->at(m).y()) << m;
    }
  };
  ASSERT_NO_FATAL_FAILURE(checkChart(2010));
  EXPECT_EQ(QStringLiteral("1,008.00"), cell(year, 8, 4));
  window->findChild<QDateEdit*>(QStringLiteral("日期框1"))->setDate(QDate(2011, 3, 1));
  ASSERT_NO_FATAL_FAILURE(checkChart(2011));

  // The workbook holds the chart as a picture; the allocation's none.
  for (const auto& [tab, file, pictures] :
       {std::tuple{SummaryWindow::kYearTab, "2011年度折旧汇总.xlsx", 1u},
        std::tuple{SummaryWindow::kAllocationTab, "2011年3月份折旧费用分配表.xlsx", 0u}}) {
    QTest::mouseClick(
        summary->tabs()->widget(tab)->findChild<QPushButton*>(QStringLiteral("导出Excel")),
        Qt::LeftButton);
    test::WorkbookReader book;
    ASSERT_TRUE(book.read(dir.file(file)).ok()) << file;
    ASSERT_EQ(pictures, book.pictures().size()) << file;
    if (pictures > 0) {
      EXPECT_EQ("image/png", book.pictures()[0].contentType);
    }
  }

  // The preview of the year has one page more than its table's: the chart's
  // (A4 landscape has no room for it under thirteen rows).
  std::vector<int> pages;
  QObject::connect(summary, &SummaryWindow::printPreviewOpened, [&](QWidget* dialog) {
    auto* closer = new QTimer(dialog);
    QObject::connect(closer, &QTimer::timeout, dialog, [dialog, &pages] {
      pages.push_back(dialog->findChild<QPrintPreviewWidget*>()->pageCount());
      static_cast<QDialog*>(dialog)->reject();
    });
    closer->start(10);
  });
  for (const int tab : {SummaryWindow::kAllocationTab, SummaryWindow::kYearTab}) {
    QTest::mouseClick(
        summary->tabs()->widget(tab)->findChild<QPushButton*>(QStringLiteral("打印预览")),
        Qt::LeftButton);
  }
  EXPECT_EQ((std::vector<int>{1, 2}), pages);
}

// The tab 纳税调整（A105080） on the laptop of the tax examples: 7,200.00 of
// 电子设备 put into use on 5 December 2023, charged by the books over 5 years
// at 10 % from January 2024, and deducted at once for tax.
class SummaryTaxTabTest : public testing::Test {
 protected:
  void SetUp() override {
    session.runDirectory = QString::fromStdString(dir.path().string());
    session.messenger = &messages;
    session.now = [] { return QDateTime(QDate(2024, 12, 20), QTime(10, 0)); };
    session.openExternally = [this](const QUrl& url, const Session::LaunchFailed&) {
      opened.push_back(url);
      return true;
    };
    ASSERT_EQ("", schema::createDatabase(dir.file("test.sdb"), {"", {}}).error);
    ASSERT_TRUE(session.openDatabase());
    AssetFields laptop;
    laptop.category = "电子设备";
    laptop.received = Date{2023, 12, 5};
    laptop.start = Date{2023, 12, 1};
    laptop.name = "笔记本电脑";
    laptop.quantity = "1";
    laptop.cost = "7200";
    laptop.department = 1;
    laptop.plan = AssetPlan{5, 1000, DepreciationMethod::StraightLine};
    ASSERT_TRUE(addAsset(session.assetRegister, laptop).ok());
    ASSERT_TRUE(storeAssetTax(session.assetRegister, laptop.name, {true, std::nullopt}).ok());
    window = std::make_unique<MainWindow>(session);
    window->show();
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("汇总报表")), Qt::LeftButton);
    summary = window->findChild<SummaryWindow*>();
    ASSERT_NE(nullptr, summary);
    table = summary->findChild<QTableWidget*>(QStringLiteral("纳税调整表格"));
    ASSERT_EQ(summary->table(SummaryWindow::kTaxTab), table);
  }

  QPushButton* button(const char* name) const {
    return summary->tabs()
        ->widget(SummaryWindow::kTaxTab)
        ->findChild<QPushButton*>(QString::fromUtf8(name));
  }

  // The texts of a row of the view, each cell as shown.
  QStringList rowTexts(int row) const {
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c) {
      QTableWidgetItem* item = table->item(row, c);
      texts << (item ? item->text() : QStringLiteral("<none>"));
    }
    return texts;
  }

  test::TempDir dir;
  RecordingMessenger messages;
  Session session;
  std::vector<QUrl> opened;
  std::unique_ptr<MainWindow> window;
  SummaryWindow* summary = nullptr;
  QTableWidget* table = nullptr;
};

// 2024 takes the whole deduction (the books 1,296.00 of it); 2025 the books
// only. The rows the laptop is not in read 0.00, and the cells the form has
// none of stay empty.
TEST_F(SummaryTaxTabTest, ShowsTheWorksheetOfThePickedMonthsYearWithTheTotalFirst) {
  const QString none;
  const struct {
    QDate month;  // the date box
    int row;      // of the view, from 0
    QStringList cells;
  } cases[] = {
      {QDate(2024, 12, 1),
       0,
       {"1", "一、固定资产（2+3+4+5+6+7）", "7,200.00", "1,296.00", "1,296.00", "7,200.00",
        "7,200.00", none, none, "7,200.00", "-5,904.00"}},
      {QDate(2024, 12, 1),
       5,
       {"6", "（五）电子设备", "7,200.00", "1,296.00", "1,296.00", "7,200.00", "7,200.00", none,
        none, "7,200.00", "-5,904.00"}},
      {QDate(2024, 12, 1),
       1,
       {"2", "所有固定资产：（一）房屋、建筑物", "0.00", "0.00", "0.00", "0.00", "0.00", none, none,
        "0.00", "0.00"}},
      // 11.2: the deduction beside the general rule's straight line over 3 years.
      {QDate(2024, 12, 1),
       14,
       {"11.2", "2.购置单价500万元以下设备器具一次性扣除（不包含高新技术企业2022年第四季度购置）",
        "7,200.00", "1,296.00", "1,296.00", "7,200.00", "7,200.00", "2,160.00", "5,040.00",
        "7,200.00", none}},
      {QDate(2025, 3, 1),
       5,
       {"6", "（五）电子设备", "7,200.00", "1,296.00", "2,592.00", "7,200.00", "0.00", none, none,
        "7,200.00", "1,296.00"}},
      {QDate(2025, 3, 1),
       14,
       {"11.2", "2.购置单价500万元以下设备器具一次性扣除（不包含高新技术企业2022年第四季度购置）",
        "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", none}},
  };
  auto* box = window->findChild<QDateEdit*>(QStringLiteral("日期框1"));
  for (const auto& c : cases) {
    box->setDate(c.month);
    ASSERT_EQ(27, table->rowCount()) << c.month.year();
    ASSERT_EQ(11, table->columnCount());
    EXPECT_EQ(c.cells, rowTexts(c.row)) << c.month.year() << " row " << c.row;
  }
  EXPECT_TRUE(messages.shown.empty());

  // The total is bold, the rows under it are not; 项目 reads left-aligned,
  // whole on hover, the figures right-aligned.
  EXPECT_TRUE(table->item(0, 2)->font().bold());
  EXPECT_FALSE(table->item(5, 2)->font().bold());
  EXPECT_FALSE(table->item(26, 2)->font().bold());
  const QTableWidgetItem* longItem = table->item(7, 1);
  EXPECT_EQ(longItem->text(), longItem->toolTip());
  EXPECT_TRUE(longItem->textAlignment() & Qt::AlignLeft);
  EXPECT_TRUE(table->item(5, 10)->textAlignment() & Qt::AlignRight);
  EXPECT_GT(table->columnWidth(1), table->columnWidth(2)) << "项目 is the wide column";
}

TEST_F(SummaryTaxTabTest, ExportWritesTheWorksheetUnderItsTitle) {
  QTest::mouseClick(button("导出Excel"), Qt::LeftButton);
  EXPECT_TRUE(messages.shown.empty());
  const std::string file = dir.file("2024年度资产折旧、摊销及纳税调整明细表（A105080）.xlsx");
  ASSERT_EQ(1u, opened.size());
  EXPECT_EQ(QString::fromStdString(file), opened[0].toLocalFile());
  test::WorkbookReader workbook;
  ASSERT_TRUE(workbook.read(file).ok());
  const struct {
    const char* cell;
    const char* text;
  } cells[] = {{"A3", "2024年度资产折旧、摊销及纳税调整明细表（A105080）"},
               {"A5", "行次"},
               {"B5", "项目"},
               {"K5", "纳税调整金额（9=2-5）"},
               {"A6", "1"},
               {"A11", "6"},
               {"A20", "11.2"},
               {"A32", "17"}};
  for (const auto& c : cells) EXPECT_EQ(c.text, workbook.text(c.cell)) << c.cell;
  EXPECT_EQ(32, workbook.lastTextRow()) << "27 rows under the header";
}

// A worksheet that cannot be read (another program holds the register) is
// told once, its tab left empty and its buttons disabled, until it can be
// read again.
TEST_F(SummaryTaxTabTest, AWorksheetThatCannotBeReadIsToldOnceAndShowsNothing) {
  auto* box = window->findChild<QDateEdit*>(QStringLiteral("日期框1"));
  // Each read of the schedule and the year view waits this long too.
  session.assetRegister.setBusyTimeout(20);
  {
    test::LockingProcess lock(dir.file("test.sdb"), test::LockingProcess::Kind::Exclusive);
    ASSERT_TRUE(lock.active());
    messages.shown.clear();
    for (const QDate month : {QDate(2025, 1, 1), QDate(2026, 1, 1)}) {
      box->setDate(month);
      EXPECT_EQ(0, table->rowCount()) << month.year();
      EXPECT_FALSE(button("导出Excel")->isEnabled());
      EXPECT_FALSE(button("打印预览")->isEnabled());
    }
    EXPECT_EQ(1, std::count(messages.shown.begin(), messages.shown.end(), taxUnreadMessage()));
  }
  messages.shown.clear();
  box->setDate(QDate(2024, 6, 1));
  ASSERT_EQ(27, table->rowCount());
  EXPECT_EQ(QStringLiteral("-5,904.00"), table->item(5, 10)->text());
  EXPECT_TRUE(button("导出Excel")->isEnabled());
  EXPECT_TRUE(messages.shown.empty());
}

// 导出凭证: the month's voucher where the user says, CSV or workbook by the
// name, numbered by the box; the part no department carries is posted to
// 未分配's account, and the window says so under the table.
TEST_F(SummaryWindowTest, TheVoucherIsWrittenWhereTheUserSaysAndNamesTheUnassignedAccount) {
  SummaryWindow* summary = open();
  ASSERT_NE(nullptr, summary);
  EXPECT_TRUE(summary->voucherNote()->isVisible());
  EXPECT_EQ(QStringLiteral("未分配的 900.00 元在凭证中记入 6602 管理费用。"),
            summary->voucherNote()->text());
  QWidget* page = summary->tabs()->widget(SummaryWindow::kAllocationTab);
  page->findChild<QSpinBox*>(QStringLiteral("凭证号框"))->setValue(5);
  QString proposed;
  const std::string csv = dir.file("凭证.csv");
  summary->setVoucherFileAsker([&](const QString& name) {
    proposed = name;
    return QString::fromStdString(csv);
  });
  QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("导出凭证")), Qt::LeftButton);
  EXPECT_EQ(QString::fromStdString(dir.file("2010年9月份折旧凭证.xlsx")), proposed);
  const std::string summaryText = "计提2010年9月固定资产折旧";
  EXPECT_EQ("\xEF\xBB\xBF日期,凭证字,凭证号,摘要,科目代码,科目名称,辅助核算,借方金额,贷方金额\r\n"
            "2010-09-30,记,5," + summaryText + ",6602,管理费用,办公室,108.00,\r\n"
            "2010-09-30,记,5," + summaryText + ",6602,管理费用,未分配,900.00,\r\n"
            "2010-09-30,记,5," + summaryText + ",1602,累计折旧,,,\"1,008.00\"\r\n",
            test::readFile(csv));
  ASSERT_EQ(1u, messages.shown.size());
  EXPECT_EQ(QString::fromStdString("凭证已导出：" + csv + "\n共 3 行，借方、贷方合计均为 1,008.00 元。"),
            messages.shown[0].text);

  // Another name: a workbook. A month without depreciation writes nothing.
  const std::string xlsx = dir.file("凭证.xlsx");
  summary->setVoucherFileAsker([&](const QString&) { return QString::fromStdString(xlsx); });
  QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("导出凭证")), Qt::LeftButton);
  test::WorkbookReader book;
  ASSERT_EQ("", book.read(xlsx).error);
  EXPECT_EQ("1,008.00", book.text("I4"));
  EXPECT_EQ("n", book.cell("I4").type);
  std::filesystem::remove(xlsx);
  messages.shown.clear();
  window->findChild<QDateEdit*>(QStringLiteral("日期框1"))->setDate(QDate(2010, 1, 20));
  EXPECT_FALSE(summary->voucherNote()->isVisible());
  QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("导出凭证")), Qt::LeftButton);
  ASSERT_EQ(1u, messages.shown.size());
  EXPECT_EQ(QStringLiteral("2010年1月没有计提折旧，不生成凭证。"), messages.shown[0].text);
  EXPECT_FALSE(std::filesystem::exists(xlsx));
}

}  // namespace
}  // namespace fa
