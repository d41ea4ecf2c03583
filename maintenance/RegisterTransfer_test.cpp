#include "maintenance/RegisterTransfer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "formats/SheetTable.h"
#include "maintenance/AssetPage.h"
#include "register/Assets.h"
#include "register/Disposals.h"
#include "register/Import.h"
#include "reports/ListWorkbook.h"
#include "testing/MainWindowFixture.h"

namespace fa {
namespace {

using test::readFile;
using test::writeFile;

const std::string kHeader =
    "资产类别,入厂日期,计提日期,固定资产名称,数量,原值,使用部门,处置月份,处置方式\r\n";

// The record page's 导出清单… and 导入… on the fixture's register (today 15
// June 2024), with the file dialog and the preview answered here.
class RegisterTransferTest : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::MainWindowFixture::SetUp());
    openPage(kRecordPage);
    transfer().setFileAsker([this](bool) { return QString::fromStdString(file); });
    transfer().setConfirmer([this](const ImportPreview& preview) {
      previews.push_back(preview);
      return confirm;
    });
  }

  RegisterTransfer& transfer() { return window->findChild<AssetPage*>()->transfer(); }
  void click(const char* button) { control<QPushButton>(button)->click(); }

  std::vector<std::string> names() {
    std::vector<std::string> all;
    EXPECT_TRUE(readAssetNames(session.assetRegister, all).ok());
    return all;
  }

  std::string file = dir.file("清单.csv");
  bool confirm = true;
  std::vector<ImportPreview> previews;
};

TEST_F(RegisterTransferTest, TheListGoesOutAndAssetsComeInAfterThePreview) {
  click("导出清单");
  const std::string list = readFile(file);
  EXPECT_EQ(
      0u,
      list.rfind("\xEF\xBB\xBF资产类别,入厂日期,计提日期,固定资产名称,数量,原值,使用部门,处置月份,"
                 "处置方式,处置收入,处置备注,使用年限,残值率,折旧方法,期初月份,期初累计折旧,"
                 "期初已提月数,一次性扣除,计税基础\r\n",
                 0))
      << list;
  EXPECT_NE(std::string::npos,
            list.find("电子设备,2024-03-01,2024-03-01,打印机,1,\"3,600.00\",办公室,,,,,5,10,"
                      "年限平均法,,,,否,\r\n"))
      << list;
  EXPECT_EQ("资产清单已导出：" + QString::fromStdString(file) + "（5 项资产）",
            labelText("状态栏"));

  writeFile(file, kHeader +
                      "电子设备,2024-02-01,2024-02-01,扫描仪,1,1200,财务部,,\r\n"
                      "生产设备,2020/5/5,2020/6/1,铣床,1,\"80,000.00\",生产部,2024-05,报废\r\n");
  click("导入");
  ASSERT_EQ(1u, previews.size());
  EXPECT_TRUE(previews[0].canImport);
  EXPECT_EQ("将导入 2 项资产，其中 1 项已处置。确定导入吗？", previews[0].heading);
  // Every field as it will be stored; of the optional ones, those an asset has.
  EXPECT_EQ((QStringList{"行", "资产类别", "入厂日期", "计提日期", "固定资产名称", "数量", "原值",
                         "使用部门", "处置月份", "处置方式"}),
            previews[0].columns);
  EXPECT_EQ((QList<QStringList>{{"2", "电子设备", "2024-02-01", "2024-02-01", "扫描仪", "1",
                                 "1,200.00", "财务部", "", ""},
                                {"3", "生产设备", "2020-05-05", "2020-06-01", "铣床", "1",
                                 "80,000.00", "生产部", "2024-05", "报废"}}),
            previews[0].rows);
  EXPECT_TRUE(previews[0].lines.isEmpty());
  EXPECT_EQ((std::vector<std::string>{"笔记本电脑", "打印机", "旧显示器", "车床", "货车", "扫描仪",
                                      "铣床"}),
            names());
  std::vector<Disposal> disposals;
  ASSERT_TRUE(readDisposals(session.assetRegister, disposals).ok());
  EXPECT_EQ((std::vector<Disposal>{{"铣床", {2024, 5, 1}, "报废", "", ""}}), disposals);
  EXPECT_EQ("已导入 2 项资产，其中 1 项已处置", labelText("状态栏"));
  EXPECT_TRUE(messages.shown.empty()) << shownTexts().join(" | ").toStdString();
}

TEST_F(RegisterTransferTest, AWorkbookGoesOutAndComesIn) {
  file = dir.file("清单.xlsx");
  click("导出清单");
  TextTable listed, expected;
  ASSERT_EQ("", readSheetTable(readFile(file), listed).error);
  ASSERT_TRUE(readAssetList(session.assetRegister, expected).ok());
  EXPECT_EQ(expected.header, listed.header);
  ASSERT_EQ(5u, listed.rows.size());
  EXPECT_EQ((std::vector<std::string>{"电子设备", "2024-03-01", "2024-03-01", "打印机", "1", "3600",
                                      "办公室", "", "", "", "", "5", "10", "年限平均法", "", "", "",
                                      "否"}),
            listed.rows[1].cells)
      << "a row ends at its last cell that holds a value";

  TextTable added;
  added.header = expected.header;
  added.rows = {
      {2,
       {"电子设备", "2024-02-01", "2024-03-01", "扫描仪", "1", "1200", "财务部", "", "", "", ""}}};
  file = dir.file("新增.xlsx");
  ASSERT_TRUE(writeListWorkbook(file, added).ok());
  click("导入");
  ASSERT_EQ(1u, previews.size());
  EXPECT_EQ((QList<QStringList>{{"2", "电子设备", "2024-02-01", "2024-03-01", "扫描仪", "1",
                                 "1,200.00", "财务部"}}),
            previews[0].rows);
  EXPECT_EQ("扫描仪", names().back());
}

// An asset's own plan, opening balance, disposal and tax settings show as
// they will be stored, and the window's preview lists them in a table, the
// amounts to the right, before anything is stored.
TEST_F(RegisterTransferTest, ThePreviewShowsEveryFieldAsItWillBeStored) {
  writeFile(file,
            "资产类别,入厂日期,计提日期,固定资产名称,数量,原值,使用部门,处置月份,处置方式,处置收入,"
            "处置备注,使用年限,残值率,折旧方法,期初月份,期初累计折旧,期初已提月数,一次性扣除,"
            "计税基础\r\n"
            "生产设备,2020年5月5日,2020.6.1,铣床,2,45760.5,生产部,2024-5,出售,\"1,200.50\",旧换新,"
            "8,5,年限平均法,2021-01,\"3000\",7,否,40000\r\n");
  const std::string before = readFile(dir.file("test.sdb"));
  confirm = false;
  click("导入");
  ASSERT_EQ(1u, previews.size());
  const ImportPreview preview = previews[0];
  EXPECT_EQ((QStringList{"行",       "资产类别",     "入厂日期",     "计提日期",   "固定资产名称",
                         "数量",     "原值",         "使用部门",     "处置月份",   "处置方式",
                         "处置收入", "处置备注",     "使用年限",     "残值率",     "折旧方法",
                         "期初月份", "期初累计折旧", "期初已提月数", "一次性扣除", "计税基础"}),
            preview.columns);
  EXPECT_EQ(
      (QList<QStringList>{{"2",        "生产设备",  "2020-05-05", "2020-06-01", "铣床",
                           "2",        "45,760.50", "生产部",     "2024-05",    "出售",
                           "1,200.50", "旧换新",    "8",          "5",          "年限平均法",
                           "2021-01",  "3,000.00",  "7",          "否",         "40,000.00"}}),
      preview.rows);
  EXPECT_TRUE(readFile(dir.file("test.sdb")) == before) << "declined: nothing stored";

  // The window's own dialog shows the table whole; 取消 stores nothing.
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(nullptr, dialog);
    auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("导入列表"));
    ASSERT_NE(nullptr, table);
    shown = true;
    ASSERT_EQ(preview.columns.size(), table->columnCount());
    ASSERT_EQ(1, table->rowCount());
    for (int c = 0; c < table->columnCount(); ++c) {
      SCOPED_TRACE(preview.columns[c].toStdString());
      EXPECT_EQ(preview.columns[c], table->horizontalHeaderItem(c)->text());
      EXPECT_EQ(preview.rows[0][c], table->item(0, c)->text());
      EXPECT_GE(table->columnWidth(c), table->fontMetrics().horizontalAdvance(preview.rows[0][c]))
          << "shown whole";
    }
    EXPECT_TRUE(table->item(0, 6)->textAlignment() & Qt::AlignRight) << "原值 to the right";
    EXPECT_TRUE(table->item(0, 4)->textAlignment() & Qt::AlignLeft) << "名称 to the left";
    dialog->reject();
  });
  EXPECT_FALSE(showImportPreview(window.get(), preview));
  EXPECT_TRUE(shown);
}

TEST_F(RegisterTransferTest, NothingIsStoredWithoutAYesOrWhileAnyRowHasAProblem) {
  const std::string before = readFile(dir.file("test.sdb"));
  const struct {
    const char* what;
    std::string csv;
    bool confirm;
    bool canImport;
    QString heading;
    QStringList lines;
    int rows;
  } cases[] = {
      {"declined",
       kHeader + "电子设备,2024-02-01,2024-03-01,扫描仪,1,1200,财务部,,\r\n",
       false,
       true,
       "将导入 1 项资产。确定导入吗？",
       {},
       1},
      {"problems",
       kHeader + "电子设备,2024-02-30,2024-03-01,扫描仪,1,1200,财务部,,\r\n"
                 "电子设备,2024-02-01,2024-03-01,打印机,1,1,财务部,,\r\n",
       true,
       false,
       "文件中有 2 处问题，未导入任何资产：",
       {"第 2 行，入厂日期：没有 2024-02-30 这一天",
        "第 3 行，固定资产名称：登记簿中已有同名的资产"},
       0},
      {"header only", kHeader, true, false, "文件中没有要导入的资产。", {}, 0},
  };
  for (const auto& c : cases) {
    previews.clear();
    confirm = c.confirm;
    writeFile(file, c.csv);
    click("导入");
    ASSERT_EQ(1u, previews.size()) << c.what;
    EXPECT_EQ(c.canImport, previews[0].canImport) << c.what;
    EXPECT_EQ(c.heading, previews[0].heading) << c.what;
    EXPECT_EQ(c.lines, previews[0].lines) << c.what;
    EXPECT_EQ(c.rows, previews[0].rows.size()) << c.what;
    EXPECT_TRUE(readFile(dir.file("test.sdb")) == before) << c.what;
  }
}

TEST_F(RegisterTransferTest, AFileThatCannotBeReadIsToldAndChangesNothing) {
  const std::string before = readFile(dir.file("test.sdb"));
  const struct {
    std::string bytes;
    QString told;
  } cases[] = {
      {"\xFF\xFE\x00\x41", "文件的编码无法识别：既不是 UTF-8，也不是 GBK"},
      // A list beyond the limits: the window tells the reader's sentence.
      {kHeader + std::string(64, ',') + "x\r\n",
       "文件超出了清单的限度（最多 1000000 行、64 列，每个单元格最多 4096 字节）：第 2 行超过 64 "
       "列"},
  };
  for (const auto& c : cases) {
    messages.shown.clear();
    writeFile(file, c.bytes);
    click("导入");
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(QStringList{"无法导入“" + QString::fromStdString(file) + "”：" + c.told + "。"},
              shownTexts());
    EXPECT_TRUE(readFile(dir.file("test.sdb")) == before);
  }
}

}  // namespace
}  // namespace fa
