// 净值走势: an asset's net value month by month, opened from the context menu
// of its line.

#include "app/NetValueDialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QTableView>
#include <QTest>

#include "app/MainWindow.h"
#include "register/Amount.h"
#include "register/Assets.h"
#include "schedule/RowKinds.h"
#include "store/Schema.h"
#include "testing/RecordingMessenger.h"
#include "testing/TestDatabase.h"
#include "ui/GridView.h"
#include "ui/Session.h"

namespace fa {
namespace {

constexpr int kLaptopRow = 2;  // of grid 0 (电子设备), the first below the header

// A laptop of 7,200.00 charged over 3 years at 10 % from April 2024; today
// is 20 December 2024.
class NetValueDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    session.runDirectory = QString::fromStdString(dir.path().string());
    session.messenger = &messages;
    session.now = [] { return QDateTime(QDate(2024, 12, 20), QTime(10, 0)); };
    ASSERT_EQ("", schema::createDatabase(dir.file("test.sdb"), {"", {}}).error);
    ASSERT_TRUE(session.openDatabase());
    AssetFields laptop;
    laptop.category = "电子设备";
    laptop.received = Date{2024, 2, 20};
    laptop.start = Date{2024, 3, 1};
    laptop.name = "笔记本电脑";
    laptop.quantity = "1";
    laptop.cost = "7200";
    laptop.department = 1;
    laptop.plan = AssetPlan{3, 1000, DepreciationMethod::StraightLine};
    ASSERT_TRUE(addAsset(session.assetRegister, laptop).ok());
    window = std::make_unique<MainWindow>(session);
    window->show();
  }

  // Clicks a row of grid 0 and opens the context menu as the menu shows it;
  // the item 净值走势….
  QAction* pickAndOpenMenu(int row) {
    QTableView* body = window->gridView(0)->bodyTable();
    const QModelIndex cell = body->model()->index(row - 2, 0);
    EXPECT_TRUE(cell.isValid()) << "row " << row;
    QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, body->visualRect(cell).center());
    emit window->contextMenu()->aboutToShow();
    for (QAction* action : window->contextMenu()->actions()) {
      if (action->text() == QStringLiteral("净值走势…")) return action;
    }
    ADD_FAILURE() << "no 净值走势… in the context menu";
    return nullptr;
  }

  test::TempDir dir;
  RecordingMessenger messages;
  Session session;
  std::unique_ptr<MainWindow> window;
};

// The item is offered on an asset's line, not on the total below it; it
// shows the laptop's net value from February 2024 down to the residual
// value in April 2027, each month as the schedule shows it.
TEST_F(NetValueDialogTest, TheItemChartsTheNetValueOfThePickedLinesAsset) {
  QAction* onTotal = pickAndOpenMenu(kLaptopRow + 1);
  ASSERT_NE(nullptr, onTotal);
  EXPECT_NE(RowKind::AssetLine, window->schedule().rowKind(0, kLaptopRow + 1));
  EXPECT_FALSE(onTotal->isEnabled());
  QAction* item = pickAndOpenMenu(kLaptopRow);
  ASSERT_NE(nullptr, item);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  auto* dialog = window->findChild<NetValueDialog*>(QStringLiteral("净值走势窗口"));
  ASSERT_NE(nullptr, dialog);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(QStringLiteral("净值走势——笔记本电脑"), dialog->windowTitle());
  EXPECT_EQ(QStringLiteral("2024年2月至2027年4月，净值由7,200.00降至720.00。"),
            dialog->spanLine()->text());
  QChart* chart = dialog->chartView()->chart();
  ASSERT_EQ(1, chart->series().size());
  auto* line = qobject_cast<QLineSeries*>(chart->series()[0]);
  ASSERT_NE(nullptr, line);
  ASSERT_EQ(39, line->count());  // February 2024 to April 2027
  EXPECT_DOUBLE_EQ(7200, line->at(0).y());
  EXPECT_DOUBLE_EQ(7200 - 9 * 180, line->at(10).y());  // December 2024: nine months charged
  EXPECT_DOUBLE_EQ(720, line->at(38).y());
  // December 2024 is the month on screen: the chart agrees with the line.
  EXPECT_EQ(window->schedule().grid(0).text(kLaptopRow, col::kNet), amountText(line->at(10).y()));
}

}  // namespace
}  // namespace fa
