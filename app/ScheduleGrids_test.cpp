// The schedule's grids in the window as a clerk reads them: every figure
// whole, names whole on hover, lines not depreciated as usual told by a word
// as well as a colour, and a window that never hides its controls.

#include <QAbstractButton>
#include <QDateEdit>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "register/Disposals.h"
#include "schedule/ScheduleLine.h"
#include "testing/MainWindowFixture.h"
#include "ui/GridModel.h"

namespace fa {
namespace {

const std::string kLongNameA = "数据中心核心交换机集群（一期工程A区）";
const std::string kLongNameB = "数据中心核心交换机集群（一期工程B区）";

class ScheduleGridsTest : public test::MainWindowFixture {
 protected:
  // Adds assets to the seed register and shows them.
  void addAssets(std::initializer_list<test::SeedAsset> assets) {
    {
      SqliteDB db;
      ASSERT_TRUE(db.open(dir.file("test.sdb")));
      for (const test::SeedAsset& a : assets) ASSERT_TRUE(test::insertAsset(db, a)) << a.name;
    }
    click("刷新显示");
  }

  QTableView* body() const { return window->gridView(0)->bodyTable(); }
  QModelIndex cell(int row, int column) const { return body()->model()->index(row - 2, column); }
  // The grid row of an asset's line in grid 0.
  int rowOf(const std::string& name) const {
    const std::vector<std::string> names = gridNames(0);
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return static_cast<int>(i) + 2;
    }
    ADD_FAILURE() << name << " is not listed";
    return -1;
  }

  // Whether the body shows a cell's text whole: what the item delegate asks
  // for it (text and margins) fits the column.
  bool shownWhole(const QModelIndex& index) const {
    QStyleOptionViewItem option;
    option.initFrom(body()->viewport());
    option.font = body()->model()->data(index, Qt::FontRole).value<QFont>().resolve(body()->font());
    return body()->itemDelegate()->sizeHint(option, index).width() <=
           body()->columnWidth(index.column());
  }
};

TEST_F(ScheduleGridsTest, NoFigureIsCutAndNamesShowWholeOnHover) {
  addAssets({{"电子设备", "20240110", "20240110", kLongNameA.c_str(), "1", "12500000", 187500, 3},
             {"电子设备", "20240110", "20240110", kLongNameB.c_str(), "1", "98765432.10",
              1481481.48, 3}});
  const Grid& grid = window->schedule().grid(0);
  int figures = 0;
  for (int row = 2; row < grid.rowCount(); ++row) {
    for (int column = col::kQuantity; column <= col::kLastDepartment; ++column) {
      const std::string text = grid.text(row, column);
      if (text.empty()) continue;
      ++figures;
      EXPECT_TRUE(shownWhole(cell(row, column))) << "row " << row << ": " << text;
    }
  }
  EXPECT_GT(figures, 40);
  const std::string grandTotal = grid.text(grid.rowCount() - 1, col::kCost);
  ASSERT_EQ("111,709,032.10", grandTotal) << "the figures the fixture means to show";

  // The two names are cut alike on screen; their tooltips tell them apart.
  for (const std::string& name : {kLongNameA, kLongNameB}) {
    const int row = rowOf(name);
    EXPECT_FALSE(shownWhole(cell(row, 0))) << "the fixture's names are longer than the column";
    for (const int column : {0, 4}) {
      const QString tip = body()->model()->data(cell(row, column), Qt::ToolTipRole).toString();
      EXPECT_TRUE(tip.startsWith(QString::fromStdString(name) + "\n")) << tip.toStdString();
    }
  }
}

// A column dragged wider in one category's grid is as wide in the others,
// and stays so through a recompute.
TEST_F(ScheduleGridsTest, AColumnDraggedInOneGridIsAsWideInTheOthers) {
  QTableView* header = window->gridView(0)->headerTable();
  const QPoint edge(header->columnViewportPosition(0) + header->columnWidth(0), 10);
  ASSERT_EQ(160, header->columnWidth(0));
  QTest::mousePress(header->viewport(), Qt::LeftButton, {}, edge);
  QTest::mouseMove(header->viewport(), edge + QPoint(60, 0));
  QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, edge + QPoint(60, 0));
  control<QDateEdit>("日期框1")->setDate(QDate(2024, 3, 15));
  for (const char* category : {"电子设备", "生产设备", "运输设备"}) {
    choose("组合框1", category);
    const int g = window->schedule().visibleGrid();
    ASSERT_GE(g, 0) << category;
    EXPECT_EQ(220, window->gridView(g)->bodyTable()->columnWidth(0)) << category;
    EXPECT_EQ(220, window->gridView(g)->headerTable()->columnWidth(0)) << category;
  }
}

TEST_F(ScheduleGridsTest, TheGridGrowsWithTheWindowAndItsScrollBarStaysAtItsEdge) {
  std::vector<test::SeedAsset> many;
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) names.push_back("服务器" + std::to_string(i));
  {
    SqliteDB db;
    ASSERT_TRUE(db.open(dir.file("test.sdb")));
    for (const std::string& name : names) {
      ASSERT_TRUE(test::insertAsset(
          db, {"电子设备", "20240110", "20240110", name.c_str(), "1", "6000", 90, 1}));
    }
  }
  click("刷新显示");
  GridView* view = window->gridView(0);
  const QRect designed = view->geometry();
  EXPECT_EQ(QRect(-1, 152, 796, 416), designed);
  for (const QSize size : {QSize(1280, 800), QSize(1920, 1040), QSize(800, 600)}) {
    window->resize(size);
    QTest::qWait(0);
    const QRect grown = view->geometry();
    // The margins of the design: 5 pixels right of the grid, 32 below it.
    EXPECT_EQ(QRect(-1, 152, size.width() - 4, size.height() - 152 - 32), grown) << size.width();
    const QScrollBar* bar = body()->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible()) << size.width();
    EXPECT_EQ(grown.right(), bar->mapTo(window.get(), QPoint(bar->width() - 1, 0)).x())
        << size.width();
    EXPECT_EQ(grown.bottom(), body()->mapTo(window.get(), QPoint(0, body()->height() - 1)).y())
        << size.width();
  }
  EXPECT_EQ(designed, view->geometry()) << "restored to the design size, the design place";
}

// The window keeps every control of every page on screen: it shrinks no
// narrower than its pages' controls reach.
TEST_F(ScheduleGridsTest, AtItsSmallestTheWindowShowsEveryControl) {
  window->resize(640, 480);
  QTest::qWait(0);
  EXPECT_GE(window->width(), 800);
  EXPECT_GE(window->height(), 400);
  for (int page = 0; page < 6; ++page) {
    openPage(page);
    int controls = 0;
    for (QWidget* control : window->findChildren<QWidget*>()) {
      const bool operated = qobject_cast<QAbstractButton*>(control) ||
                            qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control);
      if (!operated || !control->isVisibleTo(window.get()) || control->parentWidget() == nullptr ||
          qobject_cast<QComboBox*>(control->parentWidget()))
        continue;
      ++controls;
      const QRect at(control->mapTo(window.get(), QPoint(0, 0)), control->size());
      EXPECT_TRUE(window->rect().contains(at))
          << "page " << page << ": " << control->objectName().toStdString() << " at " << at.x()
          << "," << at.y() << " " << at.width() << "x" << at.height();
    }
    EXPECT_GT(controls, 0) << "page " << page;
  }
  const GridView* view = window->gridView(0);
  openPage(0);
  EXPECT_GE(view->height(), view->headerTable()->height() + 4 * 20) << "a few lines show";
}

// A line disposed of this month is marked apart from the red of the lines
// not depreciated (which a word tells apart as well: not started, fully
// depreciated); the grid and what it exports keep their colours.
TEST_F(ScheduleGridsTest, DisposedNotStartedAndEndedLinesEachSayWhatTheyAre) {
  addAssets({{"电子设备", "20240610", "20240610", "扫描仪", "1", "2000", 30, 1}});
  Disposal sold{"打印机", {2024, 6, 1}, "出售", "", ""};
  ASSERT_TRUE(disposeAsset(session.assetRegister, sold).ok());
  click("刷新显示");

  const QColor red = toQColor(kMarkedBackground);
  const QColor white = toQColor(kUnmarkedBackground);
  const struct {
    const char* name;
    const char* word;
    QColor background;
  } cases[] = {
      {"笔记本电脑", "", white},
      {"打印机", "处置", kDisposedBackground},
      {"旧显示器", "已提足", red},
      {"扫描仪", "未计提", red},
  };
  body()->scrollToTop();
  QTest::qWait(0);
  const QImage shown = body()->viewport()->grab().toImage();
  std::map<std::string, QImage> badges;
  for (const auto& c : cases) {
    const int row = rowOf(c.name);
    const QAbstractItemModel* model = body()->model();
    EXPECT_EQ(QString::fromUtf8(c.word), model->data(cell(row, 0), GridModel::kMarkWordRole))
        << c.name;
    for (const int column : {0, 3, 11}) {
      EXPECT_EQ(c.background, model->data(cell(row, column), Qt::BackgroundRole).value<QColor>())
          << c.name << " column " << column;
    }
    // As painted: a corner of the cost cell, clear of its text.
    const QRect costCell = body()->visualRect(cell(row, col::kCost));
    EXPECT_EQ(c.background, QColor(shown.pixel(costCell.topLeft() + QPoint(3, 3)))) << c.name;
    const QVariant badge = model->data(cell(row, 0), Qt::DecorationRole);
    EXPECT_EQ(*c.word != '\0', badge.isValid()) << c.name;
    if (badge.isValid()) badges[c.name] = badge.value<QPixmap>().toImage();
  }
  EXPECT_NE(badges["旧显示器"], badges["扫描仪"]) << "the two red lines look different";
  EXPECT_NE(badges["打印机"], badges["扫描仪"]);

  // The schedule itself, which the export and the print read, is as before.
  const int disposed = rowOf("打印机");
  EXPECT_FALSE(window->schedule().isMarked(0, disposed));
  EXPECT_EQ(kUnmarkedBackground, window->schedule().grid(0).background(disposed, col::kCost));
  EXPECT_TRUE(window->schedule().isMarked(0, rowOf("扫描仪")));

  // Next month the disposed line is gone, and the new one runs as usual.
  control<QDateEdit>("日期框1")->setDate(QDate(2024, 7, 15));
  EXPECT_EQ(std::vector<std::string>({"笔记本电脑", "旧显示器", "扫描仪", "合   计：", "",
                                      "生产设备合计：", "运输设备合计：", "总合计："}),
            gridNames(0));
  EXPECT_EQ(QString(), body()->model()->data(cell(rowOf("扫描仪"), 0), GridModel::kMarkWordRole));
  EXPECT_EQ(QStringLiteral("已提足"),
            body()->model()->data(cell(rowOf("旧显示器"), 0), GridModel::kMarkWordRole));
}

}  // namespace
}  // namespace fa
