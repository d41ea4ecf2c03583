#include "maintenance/ChangeLogDialog.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLineEdit>
#include <QTableWidget>

#include "register/Assets.h"
#include "register/Settings.h"
#include "testing/MainWindowFixture.h"

namespace fa {
namespace {

class ChangeLogDialogTest : public test::MainWindowFixture {
 protected:
  // Column c of every row the viewer shows.
  QStringList column(ChangeLogDialog* dialog, int c) {
    auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("记录列表"));
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) texts << table->item(row, c)->text();
    return texts;
  }
};

TEST_F(ChangeLogDialogTest, ShowsTheLogNewestFirstFiltersByNameAndExportsWhatItShows) {
  Register& reg = session.assetRegister;
  ASSERT_TRUE(
      addAsset(reg, {"电子设备", Date{2024, 1, 2}, std::nullopt, "扫描仪", "1", "1200", 1}).ok());
  ASSERT_TRUE(
      addAsset(reg, {"电子设备", Date{2024, 1, 2}, std::nullopt, "复印机", "1", "9000", 2}).ok());
  ASSERT_TRUE(deleteAssets(reg, "扫描仪").ok());

  ChangeLogDialog* dialog = window->showChangeLog();
  ASSERT_NE(nullptr, dialog);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ((QStringList{"删除", "添加", "添加"}), column(dialog, 1));
  EXPECT_EQ((QStringList{"扫描仪", "复印机", "扫描仪"}), column(dialog, 3));
  EXPECT_TRUE(column(dialog, 0).front().startsWith("2024-06-15 10:00:00"));

  dialog->findChild<QLineEdit*>(QStringLiteral("名称筛选"))->setText(QStringLiteral("扫描仪"));
  EXPECT_EQ((QStringList{"删除", "添加"}), column(dialog, 1));

  const std::string csv = dir.file("导出.csv");
  dialog->setSaveAsker([&] { return QString::fromStdString(csv); });
  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("导出CSV")), Qt::LeftButton);
  const std::string written = test::readFile(csv);
  EXPECT_TRUE(written.starts_with("\xEF\xBB\xBF时间,操作,对象,名称,内容\r\n"))
      << "led by the UTF-8 mark a spreadsheet needs: " << written;
  EXPECT_EQ(3, std::count(written.begin(), written.end(), '\n')) << "header and two entries";
  EXPECT_NE(std::string::npos, written.find(",删除,资产,扫描仪,")) << written;
  EXPECT_EQ(QString::fromStdString("操作记录已导出：" + csv), labelText("状态栏"));

  // A folder that does not exist: told, nothing written.
  const std::string nowhere = dir.file("没有的文件夹/导出.csv");
  dialog->setSaveAsker([&] { return QString::fromStdString(nowhere); });
  messages.shown.clear();
  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("导出CSV")), Qt::LeftButton);
  ASSERT_EQ(1u, messages.shown.size());
  EXPECT_TRUE(messages.shown.front().text.startsWith("无法保存导出的操作记录："));
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

// Every column readable: 时间, 操作, 对象 and a short 名称 whole, 内容 with the
// room left (most of the table), its dates as 2024-01-02; a long 名称 or
// 内容 shows whole on hover.
TEST_F(ChangeLogDialogTest, ColumnsAreReadableAndCutTextsShowWholeOnHover) {
  Register& reg = session.assetRegister;
  const std::string longName(40, 'N');
  ASSERT_TRUE(
      addAsset(reg, {"电子设备", Date{2024, 1, 2}, Date{2024, 2, 3}, longName, "1", "1200", 1})
          .ok());
  ChangeLogDialog* dialog = window->showChangeLog();
  ASSERT_NE(nullptr, dialog);
  auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("记录列表"));
  ASSERT_GE(table->rowCount(), 1);
  QTableWidgetItem* details = table->item(0, 4);
  EXPECT_TRUE(
      details->text().contains(QStringLiteral("入厂日期：2024-01-02；计提日期：2024-02-03")))
      << details->text().toStdString();
  EXPECT_EQ(details->text().split(QStringLiteral("；")).join('\n'), details->toolTip())
      << "a field a line";
  EXPECT_TRUE(details->toolTip().contains(QStringLiteral("\n入厂日期：2024-01-02\n")));
  QTableWidgetItem* name = table->item(0, 3);
  EXPECT_EQ(QString::fromStdString(longName), name->toolTip());

  const QFontMetrics metrics(table->font());
  for (int c = 0; c < 3; ++c) {
    const QString text = table->item(0, c)->text();
    EXPECT_GE(table->columnWidth(c), metrics.horizontalAdvance(text)) << text.toStdString();
  }
  EXPECT_LT(table->columnWidth(3), metrics.horizontalAdvance(name->text())) << "a long name is cut";
  const int others =
      table->columnWidth(0) + table->columnWidth(1) + table->columnWidth(2) + table->columnWidth(3);
  EXPECT_GT(table->columnWidth(4), others) << "内容 has most of the room";
  EXPECT_GE(table->columnViewportPosition(4) + table->columnWidth(4),
            table->viewport()->width() - 1)
      << "内容 reaches the table's edge";
}

}  // namespace
}  // namespace fa
