#include "app/MainWindow.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include "store/Schema.h"
#include "testing/RecordingMessenger.h"
#include "testing/SmallDisk.h"
#include "testing/TestDatabase.h"
#include "ui/AnchorLayout.h"
#include "ui/GridView.h"
#include "ui/PictureBox.h"
#include "ui/Session.h"
#include "ui/TabBand.h"

namespace fa {
namespace {

class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    session.runDirectory = QString::fromStdString(dir.path().string());
    session.messenger = &messages;
    session.now = [] { return QDateTime(QDate(2010, 9, 17), QTime(10, 0)); };
    ASSERT_EQ("", schema::createDatabase(dir.file("test.sdb"), {"", {'n', 'o', 't'}}).error);
    SqliteDB db;
    ASSERT_TRUE(db.open(dir.file("test.sdb")));
    const char* insert =
        "INSERT INTO 记录表 (资产类别, 入厂日期, 计提日期, 固定资产名称, 数量, 原值, 月折旧额, "
        "月折旧额2, 部门01) VALUES (?, ?, ?, ?, '1', ?, ?, ?, ?)";
    ASSERT_TRUE(db.execute(
        insert, {std::string("电子设备"), std::string("20100110"), std::string("20100115"),
                 std::string("电脑A"), std::string("7200"), 108.0, 108.0, 108.0}));
    ASSERT_TRUE(db.execute(
        insert, {std::string("生产设备"), std::string("20090601"), std::string("20090601"),
                 std::string("车床"), std::string("12000"), 90.0, 90.0, 90.0}));
    ASSERT_TRUE(db.execute(
        insert, {std::string("运输设备"), std::string("20101005"), std::string("20101005"),
                 std::string("货车"), std::string("60000"), 900.0, 900.0, 900.0}));
    window = std::make_unique<MainWindow>(session);
    window->show();
  }

  template <typename T>
  T* control(const char* name) const {
    T* widget = window->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(nullptr, widget) << name;
    return widget;
  }

  std::string cell(int grid, int row, int column) const {
    return window->schedule().grid(grid).text(row, column);
  }

  QStringList items(const char* box) const {
    QStringList list;
    auto* combo = control<QComboBox>(box);
    for (int i = 0; i < combo->count(); ++i) list << combo->itemText(i);
    return list;
  }

  void execute(const char* sql) {
    SqliteDB db;
    ASSERT_TRUE(db.open(dir.file("test.sdb")));
    ASSERT_TRUE(db.execute(sql));
  }

  test::TempDir dir;
  RecordingMessenger messages;
  Session session;
  std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, CreatedWindowShowsHeadingListsAndTodaysScheduleOfTheFirstCategory) {
  EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("固定资产折旧明细表")));
  EXPECT_EQ(QStringLiteral("某某电子有限公司"), control<QLabel>("标签1")->text());
  EXPECT_EQ((Bytes{'n', 'o', 't'}), control<PictureBox>("图片框1")->pictureBytes());
  EXPECT_EQ((QStringList{"电子设备", "生产设备", "运输设备"}), items("组合框1"));
  EXPECT_EQ(QStringLiteral("电子设备"), control<QComboBox>("组合框1")->currentText());
  EXPECT_EQ(QDate(2010, 9, 17), control<QDateEdit>("日期框1")->date());
  EXPECT_EQ(QStringLiteral("电子设备"), control<QLabel>("标签16")->text());
  EXPECT_TRUE(window->gridView(0)->isVisible());
  EXPECT_FALSE(window->gridView(1)->isVisible());
  EXPECT_FALSE(window->gridView(2)->isVisible());
  // 电脑A: eight months of 108.00 by September 2010.
  EXPECT_EQ("电脑A", cell(0, 2, 0));
  EXPECT_EQ("864.00", cell(0, 2, 3));
  EXPECT_EQ("108.00", cell(0, 2, 6));
  EXPECT_EQ(0, control<TabBand>("选择夹1")->currentPage());
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainWindowTest, DateChangeRecomputesAndTheSameMonthGivesTheSameSchedule) {
  auto* month = control<QDateEdit>("日期框1");
  month->setDate(QDate(2010, 10, 31));
  EXPECT_EQ("972.00", cell(0, 2, 3)) << "nine months";
  EXPECT_EQ("货车", cell(2, 2, 0)) << "received in October";
  const int rows = window->schedule().grid(2).rowCount();
  month->setDate(QDate(2010, 10, 1));
  EXPECT_EQ(rows, window->schedule().grid(2).rowCount());
  EXPECT_EQ("972.00", cell(0, 2, 3));
  month->setDate(QDate(2010, 9, 30));
  EXPECT_NE("货车", cell(2, 2, 0));
}

TEST_F(MainWindowTest, PageSwitchRefillsTheListsWithoutRecomputing) {
  execute("UPDATE 类别 SET 类别名称 = '电子产品' WHERE 类别名称 = '电子设备'");
  execute("UPDATE 部门 SET 部门名称 = '新部门' WHERE _ROWID_ = 1");
  const std::uint64_t revision = window->schedule().grid(0).revision();
  // A temporary table lives as long as the connection that made it: the
  // switches below must read through the connection the window opened.
  SqliteDB& connection = session.assetRegister.db();
  ASSERT_TRUE(connection.execute("CREATE TEMP TABLE 本次连接 (x)"));
  auto* band = control<TabBand>("选择夹1");
  band->setCurrentPage(4);
  const QStringList names{"电子产品", "生产设备", "运输设备"};
  EXPECT_EQ(names, items("组合框1"));
  EXPECT_EQ(names, items("组合框2"));
  EXPECT_EQ(names, items("组合框4"));
  EXPECT_EQ(0, control<QComboBox>("组合框1")->currentIndex());
  EXPECT_EQ(0, control<QComboBox>("组合框2")->currentIndex());
  EXPECT_EQ(-1, control<QComboBox>("组合框4")->currentIndex());
  EXPECT_EQ(revision, window->schedule().grid(0).revision()) << "no recompute";
  // The department page shows the names read when the headings were set up.
  EXPECT_EQ(QString::fromUtf8(schema::kDefaultDepartments[0]), control<QLineEdit>("部门1")->text());
  band->setCurrentPage(1);
  EXPECT_EQ(6, control<QComboBox>("组合框3")->count());
  EXPECT_EQ(3, control<QComboBox>("组合框3")->itemData(2).toInt());
  for (int page = 0; page < 6; ++page) {
    band->setCurrentPage(page);
    EXPECT_TRUE(band->page(page)->isVisible()) << page;
  }
  EXPECT_TRUE(connection.execute("SELECT x FROM temp.本次连接")) << "the window reconnected";
}

TEST_F(MainWindowTest, ChoosingACategoryOnTheAssetPageSwitchesAndRecomputes) {
  control<TabBand>("选择夹1")->setCurrentPage(1);
  auto* assetCategory = control<QComboBox>("组合框2");
  assetCategory->setCurrentIndex(1);
  emit assetCategory->activated(1);
  EXPECT_EQ(QStringLiteral("生产设备"), control<QComboBox>("组合框1")->currentText());
  EXPECT_EQ(QStringLiteral("生产设备"), control<QLabel>("标签16")->text());
  EXPECT_FALSE(window->gridView(0)->isVisible());
  EXPECT_TRUE(window->gridView(1)->isVisible());
  EXPECT_EQ("车床", cell(1, 2, 0));
}

TEST_F(MainWindowTest, RefreshSetsTodayAndShowsTheChosenCategory) {
  control<QDateEdit>("日期框1")->setDate(QDate(2011, 1, 1));
  auto* category = control<QComboBox>("组合框1");
  category->setCurrentIndex(2);
  emit category->activated(2);
  EXPECT_TRUE(window->gridView(2)->isVisible());
  QTest::mouseClick(control<QPushButton>("刷新显示"), Qt::LeftButton);
  EXPECT_EQ(QDate(2010, 9, 17), control<QDateEdit>("日期框1")->date());
  EXPECT_TRUE(window->gridView(2)->isVisible());
  EXPECT_FALSE(window->gridView(0)->isVisible());
}

TEST_F(MainWindowTest, RightButtonOpensTheMenuOnGridsOnly) {
  QMenu* menu = window->contextMenu();
  QStringList entries;
  for (QAction* action : menu->actions()) entries << (action->isSeparator() ? "-" : action->text());
  // The disposal items come after the delete; 撤销处置 shows only on a disposed
  // asset. The readers of the line's asset follow.
  EXPECT_EQ((QStringList{"删除本条记录", "资产处置…", "撤销处置", "操作记录…", "纳税调整明细…",
                         "净值走势…", "导出Excel报表", "-", "访问作者网站获取新版本"}),
            entries);

  QTest::mousePress(control<TabBand>("选择夹1"), Qt::RightButton);
  QTest::mousePress(control<QLabel>("标签24"), Qt::RightButton);
  QTest::mousePress(window.get(), Qt::RightButton, {}, QPoint(700, 130));
  EXPECT_FALSE(menu->isVisible());
  QTest::mousePress(window->gridView(0)->bodyTable()->viewport(), Qt::RightButton, {},
                    QPoint(50, 10));
  EXPECT_TRUE(menu->isVisible());
  menu->hide();
}

TEST_F(MainWindowTest, HiddenSaveButtonDoesNothing) {
  auto* save = control<QPushButton>("保存修改");
  EXPECT_TRUE(save->isHidden());
  const std::string before = test::readFile(dir.file("test.sdb"));
  const std::uint64_t revision = window->schedule().grid(0).revision();
  save->click();
  EXPECT_EQ(before, test::readFile(dir.file("test.sdb")));
  EXPECT_EQ(revision, window->schedule().grid(0).revision());
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainWindowTest, ClosingCompactsTheDatabaseAndReplacesTheBackup) {
  test::writeFile(dir.file("test.bak"), "an older backup");
  execute("CREATE TABLE filler (x)");
  execute("INSERT INTO filler SELECT randomblob(50000) FROM 部门");
  execute("DROP TABLE filler");
  const auto bloated = std::filesystem::file_size(dir.file("test.sdb"));
  window->close();
  const std::string database = test::readFile(dir.file("test.sdb"));
  EXPECT_LT(database.size(), bloated);
  EXPECT_EQ(database, test::readFile(dir.file("test.bak")));
}

// Closing on a full disk: the compaction and the backup both fail, the user is
// told, and both files are as they were. The register is 1 MiB + 8 KiB and the
// disk has room for all of it but its last 4 KiB, so only the copy's last,
// small write fails.
TEST(ClosingOnAFullDisk, KeepsThePreviousBackupAndSaysSo) {
  test::SmallDisk disk(4 * 1024 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.skipReason();
  RecordingMessenger messages;
  Session session;
  session.runDirectory = QString::fromStdString(disk.path().string());
  session.messenger = &messages;
  ASSERT_EQ("", schema::createDatabase(disk.file("test.sdb"), {"", {}}).error);
  {
    SqliteDB db;
    ASSERT_TRUE(db.open(disk.file("test.sdb")));
    ASSERT_TRUE(db.execute("CREATE TABLE filler (x)"));
    ASSERT_TRUE(db.execute("INSERT INTO filler VALUES (randomblob(1048576 - 28192))"));
  }
  const std::string backup = test::readFile(disk.file("test.sdb"));
  ASSERT_EQ(1048576u + 8192u, backup.size()) << "the fixture's register has that size";
  test::writeFile(disk.file("test.bak"), backup);
  ASSERT_TRUE(session.openDatabase());
  auto window = std::make_unique<MainWindow>(session);
  window->show();
  disk.fillLeaving(backup.size() - 4096);
  ASSERT_EQ(backup.size() - 4096, disk.freeBytes());

  window->close();
  const std::string kept = test::readFile(disk.file("test.bak"));
  EXPECT_TRUE(kept == backup) << "test.bak is now " << kept.size() << " bytes";
  EXPECT_TRUE(test::readFile(disk.file("test.sdb")) == backup);
  ASSERT_EQ(1u, messages.shown.size());
  EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("备份文件 test.bak 未能更新")))
      << messages.shown[0].text.toStdString();
}

TEST_F(MainWindowTest, AnchoredControlsFollowResizesAndReturnExactly) {
  const QStringList names{"选择夹1",  "高级表格1", "高级表格2", "高级表格3",
                          "打印预览", "导出报表",  "结账按钮",  "反结账按钮",
                          "标签24",   "日期框1",   "标签1"};
  QMap<QString, QRect> designed;
  for (const QString& name : names) {
    designed[name] = window->findChild<QWidget*>(name)->geometry();
  }
  EXPECT_EQ(QRect(-1, 152, 796, 416), designed["高级表格1"]);
  window->resize(1000, 700);
  auto at = [&](const char* name) { return control<QWidget>(name)->geometry(); };
  EXPECT_EQ(QRect(-1, 0, 1001, 72), at("选择夹1"));
  EXPECT_EQ(QRect(-1, 152, 996, 516), at("高级表格2"));
  EXPECT_EQ(QRect(831, 35, 68, 23), at("打印预览"));
  EXPECT_EQ(QRect(913, 35, 68, 23), at("导出报表"));
  EXPECT_EQ(QRect(831, 1, 68, 20), at("结账按钮"));
  EXPECT_EQ(QRect(913, 1, 68, 20), at("反结账按钮"));
  EXPECT_EQ(QRect(273, 33, 552, 17), at("标签24"));
  EXPECT_EQ(designed["日期框1"], at("日期框1")) << "not registered: never moves";
  EXPECT_EQ(designed["标签1"], at("标签1"));
  window->resize(300, 200);  // smaller than the margins: nothing goes negative
  EXPECT_GE(at("高级表格1").height(), 0);
  window->resize(800, 600);
  for (const QString& name : names) {
    EXPECT_EQ(designed[name], window->findChild<QWidget*>(name)->geometry()) << name.toStdString();
  }
}

// The controls added to the pages found room where the operator sees nothing
// else at the design size: 结账 and 反结账 beside the tabs of the schedule
// page, the record page's strip below the band (and each box in it), 期初数…
// and the category page's rate and method beside the tabs overlap neither the
// tabs, nor their page's controls, nor the window's own.
TEST_F(MainWindowTest, TheAddedControlsOverlapNothingOnScreen) {
  const QStringList added{"结账按钮",       "反结账按钮",       "折旧设置栏",
                          "期初数按钮",     "类别残值率标签",   "类别残值率框",
                          "类别百分号标签", "类别折旧方法标签", "类别折旧方法框"};
  auto* band = control<TabBand>("选择夹1");
  const QTabBar* tabs = band->tabBar();
  QRect tabRow;
  for (int i = 0; i < tabs->count(); ++i) {
    tabRow |= tabs->tabRect(i).translated(tabs->mapTo(window.get(), QPoint(0, 0)));
  }
  for (int page : {0, 1, 2}) {
    band->setCurrentPage(page);
    std::vector<std::pair<QString, QRect>> placed{{QStringLiteral("tabs"), tabRow}};
    auto take = [&](QWidget* parent, std::vector<std::pair<QString, QRect>>& into) {
      for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible() || w == band) continue;
        into.emplace_back(w->objectName(), QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()));
      }
    };
    take(band->page(page), placed);
    take(window.get(), placed);
    int checked = 0;
    for (const auto& [name, rect] : placed) {
      if (!added.contains(name)) continue;
      ++checked;
      EXPECT_TRUE(window->rect().contains(rect)) << name.toStdString() << " on screen";
      for (const auto& [other, otherRect] : placed) {
        if (other == name) continue;
        EXPECT_FALSE(rect.intersects(otherRect))
            << "page " << page << ": " << name.toStdString() << " and " << other.toStdString();
      }
    }
    EXPECT_EQ(page == 2 ? 5 : 2, checked) << "page " << page;
    EXPECT_EQ(page == 1, control<QWidget>("使用年限框")->isVisible()) << "page " << page;
  }
  // Within the strip, each caption and box has a place of its own.
  std::vector<std::pair<QString, QRect>> strip;
  band->setCurrentPage(1);
  for (QWidget* w :
       control<QWidget>("折旧设置栏")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    strip.emplace_back(w->objectName(), w->geometry());
  }
  ASSERT_EQ(8u, strip.size());
  for (std::size_t a = 0; a < strip.size(); ++a) {
    EXPECT_TRUE(control<QWidget>("折旧设置栏")->contentsRect().contains(strip[a].second))
        << strip[a].first.toStdString();
    for (std::size_t b = a + 1; b < strip.size(); ++b) {
      EXPECT_FALSE(strip[a].second.intersects(strip[b].second))
          << strip[a].first.toStdString() << " and " << strip[b].first.toStdString();
    }
  }
}

TEST_F(MainWindowTest, NoCaptionIsClippedAtTheDesignSize) {
  auto* band = control<TabBand>("选择夹1");
  for (int page = 0; page < 6; ++page) {
    band->setCurrentPage(page);
    for (QLabel* label : window->findChildren<QLabel*>()) {
      if (!label->isVisible() || label->text().isEmpty() || label->wordWrap()) continue;
      const int needed = label->fontMetrics().horizontalAdvance(label->text());
      EXPECT_LE(needed, label->contentsRect().width()) << label->objectName().toStdString();
      EXPECT_LE(label->fontMetrics().height(), label->height() + 2)
          << label->objectName().toStdString();
    }
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
      if (!button->isVisible()) continue;
      EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 6, button->width())
          << button->objectName().toStdString();
    }
  }
  const QTabBar* tabs = band->tabBar();
  EXPECT_LE(tabs->geometry().right(), band->width()) << "all six tabs fit the band";
}

}  // namespace
}  // namespace fa
