// 纳税调整明细: an asset's tax years, opened from the context menu of its line.

#include "app/TaxDetailDialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "app/MainWindow.h"
#include "maintenance/PageMessages.h"
#include "register/Assets.h"
#include "register/TaxSettings.h"
#include "schedule/RowKinds.h"
#include "store/Schema.h"
#include "testing/DamagedDatabases.h"
#include "testing/RecordingMessenger.h"
#include "testing/TestDatabase.h"
#include "ui/GridView.h"
#include "ui/Session.h"

// Readable QStrings and messages in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace fa {
inline void PrintTo(const Message& message, std::ostream* os) {
  *os << message.title.toStdString() << " " << message.text.toStdString();
}

namespace {

constexpr int kLaptopRow = 2;  // of grid 0 (电子设备), the first below the header

// The laptop of the tax examples: 7,200.00 of 电子设备 put into use on 5
// December 2023, charged by the books over 5 years at 10 % from January 2024,
// and deducted at once for tax. Today is 20 December 2024.
class TaxDetailDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    session.runDirectory = QString::fromStdString(dir.path().string());
    session.messenger = &messages;
    session.now = [] { return QDateTime(QDate(2024, 12, 20), QTime(10, 0)); };
    session.assetRegister.setBusyTimeout(20);  // a locked register is told soon
    ASSERT_EQ("", schema::createDatabase(dir.file("test.sdb"), {"", {}}).error);
    ASSERT_TRUE(session.openDatabase());
    AssetFields laptop;
    laptop.category = "电子设备";
    laptop.received = Date{2023, 12, 5};
    laptop.start = Date{2023, 12, 1};
    laptop.name = kLaptop;
    laptop.quantity = "1";
    laptop.cost = "7200";
    laptop.department = 1;
    laptop.plan = AssetPlan{5, 1000, DepreciationMethod::StraightLine};
    ASSERT_TRUE(addAsset(session.assetRegister, laptop).ok());
    ASSERT_TRUE(storeAssetTax(session.assetRegister, kLaptop, {true, std::nullopt}).ok());
    window = std::make_unique<MainWindow>(session);
    window->show();
  }

  // Clicks a row of grid 0 (from 2, below the header) and opens the context
  // menu's items as the menu shows them.
  void pickAndOpenMenu(int row) {
    QTableView* body = window->gridView(0)->bodyTable();
    const QModelIndex cell = body->model()->index(row - 2, 0);
    ASSERT_TRUE(cell.isValid()) << "row " << row;
    QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, body->visualRect(cell).center());
    ASSERT_EQ(row, window->schedule().grid(0).cursorRow());
    emit window->contextMenu()->aboutToShow();
  }
  QAction* taxDetailItem() const {
    for (QAction* action : window->contextMenu()->actions()) {
      if (action->text() == QStringLiteral("纳税调整明细…")) return action;
    }
    ADD_FAILURE() << "no 纳税调整明细… in the context menu";
    return nullptr;
  }
  // The dialog the item opened; null when it opened none.
  TaxDetailDialog* openedDialog() const {
    auto* dialog = window->findChild<TaxDetailDialog*>(QStringLiteral("纳税调整明细窗口"));
    return dialog != nullptr && dialog->isVisible() ? dialog : nullptr;
  }
  static QStringList rowTexts(QTableWidget* table, int row) {
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c) {
      QTableWidgetItem* item = table->item(row, c);
      texts << (item ? item->text() : QStringLiteral("<none>"));
    }
    return texts;
  }

  inline static const std::string kLaptop = "笔记本电脑";
  test::TempDir dir;
  RecordingMessenger messages;
  Session session;
  std::unique_ptr<MainWindow> window;
};

TEST_F(TaxDetailDialogTest, TheItemIsOfferedOnAnAssetLineOnly) {
  const Schedule& schedule = window->schedule();
  ASSERT_EQ(RowKind::AssetLine, schedule.rowKind(0, kLaptopRow));
  const struct {
    int row;
    bool enabled;
  } cases[] = {{kLaptopRow, true}, {kLaptopRow + 1, false}, {kLaptopRow, true}};
  for (const auto& c : cases) {
    ASSERT_NO_FATAL_FAILURE(pickAndOpenMenu(c.row));
    if (c.row != kLaptopRow) {
      EXPECT_NE(RowKind::AssetLine, schedule.rowKind(0, c.row)) << "row " << c.row;
    }
    QAction* item = taxDetailItem();
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(c.enabled, item->isEnabled()) << "row " << c.row;
  }
}

// The deduction takes the whole cost in 2024; the books catch up to 2028 and
// the adjustments add up to the residual value the books keep. Set back to
// no deduction, the dialog opened again reads the asset afresh.
TEST_F(TaxDetailDialogTest, TheItemListsTheAssetsTaxYearsReadAfresh) {
  ASSERT_NO_FATAL_FAILURE(pickAndOpenMenu(kLaptopRow));
  taxDetailItem()->trigger();
  TaxDetailDialog* dialog = openedDialog();
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(QStringLiteral("纳税调整明细——笔记本电脑"), dialog->windowTitle());
  EXPECT_EQ(QStringLiteral("电子设备，税收年限3年，年限平均法；一次性扣除。"),
            dialog->termsLine()->text());
  QTableWidget* table = dialog->findChild<QTableWidget*>(QStringLiteral("纳税调整明细表格"));
  ASSERT_EQ(dialog->table(), table);
  const QStringList header = {"年度", "账载本年折旧", "税收折旧", "纳税调整金额"};
  ASSERT_EQ(4, table->columnCount());
  for (int c = 0; c < 4; ++c) EXPECT_EQ(header[c], table->horizontalHeaderItem(c)->text());
  const std::vector<QStringList> rows = {
      {"2024", "1,296.00", "7,200.00", "-5,904.00"}, {"2025", "1,296.00", "0.00", "1,296.00"},
      {"2026", "1,296.00", "0.00", "1,296.00"},      {"2027", "1,296.00", "0.00", "1,296.00"},
      {"2028", "1,296.00", "0.00", "1,296.00"},      {"合计", "6,480.00", "7,200.00", "-720.00"}};
  ASSERT_EQ(static_cast<int>(rows.size()), table->rowCount());
  for (int r = 0; r < table->rowCount(); ++r) {
    EXPECT_EQ(rows[static_cast<std::size_t>(r)], rowTexts(table, r)) << "row " << r;
    EXPECT_EQ(r + 1 == table->rowCount(), table->item(r, 3)->font().bold()) << "row " << r;
  }
  EXPECT_TRUE(messages.shown.empty());

  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("关闭")), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());

  ASSERT_TRUE(storeAssetTax(session.assetRegister, kLaptop, {false, std::nullopt}).ok());
  ASSERT_NO_FATAL_FAILURE(pickAndOpenMenu(kLaptopRow));
  taxDetailItem()->trigger();
  ASSERT_EQ(dialog, openedDialog());
  EXPECT_EQ(QStringLiteral("电子设备，税收年限3年，年限平均法；不作一次性扣除。"),
            dialog->termsLine()->text());
  EXPECT_EQ((QStringList{"2024", "1,296.00", "2,160.00", "-864.00"}), rowTexts(table, 0));
  EXPECT_EQ((QStringList{"合计", "6,480.00", "6,480.00", "0.00"}),
            rowTexts(table, table->rowCount() - 1));
}

// What the line says was read and cannot be read now: the message tells why
// and no dialog opens.
TEST_F(TaxDetailDialogTest, AnAssetThatCannotBeReadIsToldAndOpensNothing) {
  ASSERT_NO_FATAL_FAILURE(pickAndOpenMenu(kLaptopRow));
  const struct {
    const char* what;
    bool deleted;  // by another program, after the line was shown
    Message told;
  } cases[] = {
      {"locked by another program", false, taxUnreadMessage()},
      {"deleted by another program", true,
       assetGoneMessage(QStringLiteral("无法显示其纳税调整明细"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.shown.clear();
    {
      std::unique_ptr<test::LockingProcess> lock;
      if (c.deleted) {
        SqliteDB other;
        ASSERT_TRUE(other.open(dir.file("test.sdb")));
        ASSERT_TRUE(other.execute("DELETE FROM 记录表"));
      } else {
        lock = std::make_unique<test::LockingProcess>(dir.file("test.sdb"),
                                                      test::LockingProcess::Kind::Exclusive);
        ASSERT_TRUE(lock->active());
      }
      taxDetailItem()->trigger();
    }
    EXPECT_EQ(nullptr, openedDialog());
    EXPECT_EQ(std::vector<Message>{c.told}, messages.shown);
  }
}

TEST(TaxTermsTextTest, SaysTheClassTheLifeTheMethodAndTheDeduction) {
  const struct {
    CategoryTax category;
    AssetTax asset;
    int bookYears;
    const char* text;
  } cases[] = {
      {{TaxClass::Electronics, std::nullopt, DepreciationMethod::StraightLine, std::nullopt},
       {false, std::nullopt},
       5,
       "电子设备，税收年限3年，年限平均法；不作一次性扣除。"},
      // Years of its own and a basis other than the cost.
      {{TaxClass::Vehicles, 6, DepreciationMethod::DoubleDeclining, std::nullopt},
       {true, 500'000},
       8,
       "飞机、火车、轮船以外的运输工具，税收年限6年，双倍余额递减法，计税基础5,000.00元；"
       "一次性扣除。"},
      // 其他 has no minimum: the book's years.
      {{TaxClass::Other, std::nullopt, DepreciationMethod::SumOfYears, std::nullopt},
       {false, std::nullopt},
       8,
       "其他，税收年限8年，年数总和法；不作一次性扣除。"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QString::fromUtf8(c.text), taxTermsText(c.category, c.asset, c.bookYears));
  }
}

}  // namespace
}  // namespace fa
