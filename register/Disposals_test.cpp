#include "register/Disposals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "register/AssetRules.h"
#include "register/Assets.h"
#include "register/ChangeLog.h"
#include "register/Import.h"
#include "register/Register.h"
#include "register/ScheduleReads.h"
#include "store/DatabaseCheck.h"
#include "store/Schema.h"
#include "store/SqliteDB.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

const AssetFields kPrinter{"电子设备", Date{2010, 1, 10}, Date{2010, 1, 15}, "打印机", "2", "7200",
                           2};

// A new register holding 打印机 (received January 2010).
class DisposalsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ("", schema::createDatabase(dir.file("test.sdb"), {"123456", {}}).error);
    ASSERT_TRUE(reg.open(dir.file("test.sdb")).ok());
    ASSERT_TRUE(addAsset(reg, kPrinter).ok());
  }

  std::vector<Disposal> disposals() {
    std::vector<Disposal> all;
    EXPECT_TRUE(readDisposals(reg, all).ok());
    return all;
  }

  LogEntry lastEntry() {
    std::vector<LogEntry> entries;
    EXPECT_TRUE(readChangeLog(reg, {}, entries).ok());
    return entries.empty() ? LogEntry{} : entries.front();
  }

  test::TempDir dir;
  Register reg{RegisterOptions{kBusyTimeoutMs, [] { return Moment{{2012, 3, 1}, 8, 0, 0}; }}};
};

// Rows another tool left in 资产处置 count only when their asset exists and
// their month, way and proceeds can stand: the others change no figure and
// no list, are named, and an asset added under an orphan's name does not
// take its row over (the row goes, logged).
TEST_F(DisposalsTest, RowsThatCannotStandCountForNothing) {
  for (const char* name : {"车床", "台灯", "铣床"}) {
    AssetFields asset = kPrinter;
    asset.name = name;
    ASSERT_TRUE(addAsset(reg, asset).ok()) << name;
  }
  ASSERT_TRUE(reg.db().execute(
      "CREATE TABLE 资产处置 (固定资产名称 TEXT PRIMARY KEY, 处置月份 TEXT NOT NULL, "
      "处置方式 TEXT NOT NULL, 处置收入 TEXT NOT NULL, 备注 TEXT NOT NULL)"));
  ASSERT_TRUE(reg.db().execute(
      "INSERT INTO 资产处置 VALUES ('打印机', '000000', '出售', '', ''), "
      "('车床', '202413', '出售', '', ''), ('台灯', '垃圾', '报废', '', ''), "
      "('铣床', '201105', '偷走', 'abc', ''), ('扫描仪', '201105', '出售', '', '')"));
  const std::array<std::string, 6> names = {"电子设备", "电子设备", "生产设备",
                                            "生产设备", "运输设备", "运输设备"};
  const auto listed = [&] {
    AssetRows read = assetsUpTo(reg.db(), names, "20301231");
    int rows = 0;
    while (read.rows.next()) ++rows;
    return rows;
  };
  EXPECT_EQ(4, listed()) << "every asset is listed in every month";
  AssetRows year = assetsOfYear(reg.db(), names, [] {
    std::array<std::string, 12> ends;
    for (int m = 1; m <= 12; ++m)
      ends[m - 1] = "2030" + std::string(m < 10 ? "0" : "") + std::to_string(m) + "28";
    return ends;
  }());
  int lastMonths = 0;
  while (year.rows.next()) {
    int last = 0;
    year.rows.readField(year.lastMonthField + 1, last);
    lastMonths += last;
  }
  EXPECT_EQ(4 * 12, lastMonths) << "listed to the end of the year";
  EXPECT_TRUE(disposals().empty());
  TextTable list;
  ASSERT_TRUE(readAssetList(reg, list).ok());
  for (const TextTable::Row& row : list.rows) EXPECT_EQ("", row.cells.at(7)) << row.cells.at(3);

  std::vector<IgnoredDisposal> ignored;
  ASSERT_TRUE(ignoredDisposals(reg, ignored).ok());
  EXPECT_EQ(
      "资产处置中有 5 "
      "行不计入：“打印机”（处置月份“000000”不正确）；“车床”（处置月份“202413”不正确）；"
      "“台灯”（处置月份“垃圾”不正确）；“铣床”（处置方式“偷走”不正确）；“扫描仪”（没有这项资产）",
      ignoredDisposalsText(ignored));

  AssetFields scanner = kPrinter;
  scanner.name = "扫描仪";
  ASSERT_TRUE(addAsset(reg, scanner).ok());
  EXPECT_EQ(5, listed());
  std::vector<LogEntry> entries;
  ASSERT_TRUE(readChangeLog(reg, "扫描仪", entries).ok());
  ASSERT_EQ(2u, entries.size());
  EXPECT_EQ("删除", entries[1].action);
  EXPECT_EQ("资产处置", entries[1].object);
  EXPECT_EQ("处置月份：201105；处置方式：出售；处置收入：；备注：", entries[1].details);
  ASSERT_TRUE(ignoredDisposals(reg, ignored).ok());
  EXPECT_EQ(4u, ignored.size()) << "the row left behind went with the add";
}

// Another tool's table named 资产处置 is named with what it lacks; the
// register reads as without disposals, and every write that needs the table
// is refused in those words, the file unchanged.
TEST_F(DisposalsTest, AForeignTableOfThatNameIsNamedAndNeverWritten) {
  ASSERT_TRUE(reg.db().execute("CREATE TABLE 资产处置 (名称 TEXT, 月份 TEXT)"));
  ASSERT_TRUE(reg.db().execute("INSERT INTO 资产处置 VALUES ('打印机', '201105')"));
  const std::vector<LayoutProblem> problems = checkLayout(reg.db());
  ASSERT_FALSE(problems.empty());
  EXPECT_EQ("表“资产处置”缺少“固定资产名称”列", describe(problems.front()));

  const std::array<std::string, 6> names = {"电子设备", "电子设备", "生产设备",
                                            "生产设备", "运输设备", "运输设备"};
  AssetRows read = assetsUpTo(reg.db(), names, "20301231");
  EXPECT_TRUE(read.rows.next()) << "the register reads, its asset listed";
  EXPECT_TRUE(disposals().empty());
  TextTable list;
  EXPECT_TRUE(readAssetList(reg, list).ok());

  const std::string before = test::readFile(dir.file("test.sdb"));
  AssetFields renamed = kPrinter;
  renamed.name = "新打印机";
  const struct {
    const char* what;
    Outcome outcome;
  } writes[] = {
      {"dispose", disposeAsset(reg, {"打印机", {2011, 5, 1}, "出售", "", ""})},
      {"undo", undoDisposal(reg, "打印机")},
      {"rename", modifyAsset(reg, "打印机", renamed)},
      {"delete", deleteAssets(reg, "打印机")},
      {"import a disposal",
       addAssets(reg, {renamed}, "导入", nullptr, {{"新打印机", {2011, 5, 1}, "出售", "", ""}})},
  };
  for (const auto& w : writes) {
    EXPECT_EQ(Outcome::Failure::NotWritten, w.outcome.failure) << w.what;
    EXPECT_EQ("“资产处置”表缺少“固定资产名称”列，不是本程序的处置表", w.outcome.detail) << w.what;
  }
  EXPECT_TRUE(test::readFile(dir.file("test.sdb")) == before);
}

TEST_F(DisposalsTest, FaultsAreFoundBeforeTheFileIsTouched) {
  const struct {
    Disposal disposal;
    bool fault;
  } cases[] = {
      {{"打印机", {2011, 5, 1}, "出售", "1,200.50", "旧机"}, false},
      {{"打印机", {2011, 5, 1}, "其他", "", ""}, false},
      {{"打印机", {2011, 5, 1}, "报废", "1200", ""}, false},
      {{"打印机", {2011, 5, 1}, "报废", "12,345,678.9", ""}, false},
      {{"打印机", {2011, 5, 1}, "卖掉", "", ""}, true},
      {{"打印机", {2011, 5, 1}, "", "", ""}, true},
      {{"打印机", {2011, 13, 1}, "出售", "", ""}, true},
      {{"打印机", {2011, 5, 1}, "出售", "abc", ""}, true},
      {{"打印机", {2011, 5, 1}, "出售", "-5", ""}, true},
      {{"打印机", {2011, 5, 1}, "出售", "1.234", ""}, true},
      {{"打印机", {2011, 5, 1}, "出售", "1,20", ""}, true},
      {{"打印机", {2011, 5, 1}, "出售", ",200", ""}, true},
      // The rule of every typed amount (typedAmount), the cost's too.
      {{"打印机", {2011, 5, 1}, "出售", "12.", ""}, false},
      {{"打印机", {2011, 5, 1}, "出售", "1234567890123", ""}, true},
      // The note is a free text of the record page's rules: one line, not too long.
      {{"打印机", {2011, 5, 1}, "出售", "", "旧\t机"}, true},
      {{"打印机", {2011, 5, 1}, "出售", "", "旧机\r\n"}, true},
      {{"打印机", {2011, 5, 1}, "出售", "", std::string(kMaxNoteChars, 'x')}, false},
      {{"打印机", {2011, 5, 1}, "出售", "", std::string(kMaxNoteChars + 1, 'x')}, true},
  };
  for (const auto& c : cases) {
    const std::string fault = disposalFault(c.disposal);
    EXPECT_EQ(c.fault, !fault.empty()) << c.disposal.way << " " << c.disposal.proceeds;
    if (c.fault) {
      EXPECT_EQ(Outcome::Failure::BadDisposal, disposeAsset(reg, c.disposal).failure);
    }
  }
  EXPECT_TRUE(disposals().empty());
}

TEST_F(DisposalsTest, RefusalsLeaveNoDisposalAndNoEntry) {
  const LogEntry before = lastEntry();
  const struct {
    const char* what;
    Disposal disposal;
    Outcome::Failure failure;
  } cases[] = {
      {"no such asset", {"扫描仪", {2011, 5, 1}, "出售", "", ""}, Outcome::Failure::AssetGone},
      {"before it was received",
       {"打印机", {2009, 12, 1}, "报废", "", ""},
       Outcome::Failure::BadDisposal},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.failure, disposeAsset(reg, c.disposal).failure) << c.what;
  }
  EXPECT_EQ(Outcome::Failure::AssetGone, undoDisposal(reg, "打印机").failure);
  EXPECT_TRUE(disposals().empty());
  EXPECT_EQ(before, lastEntry());
}

TEST_F(DisposalsTest, ADisposalFollowsRenamesSurvivesCompactionAndGoesWithItsAsset) {
  const Disposal sold{"打印机", {2011, 5, 1}, "出售", "1,200.50", "旧机"};
  ASSERT_TRUE(disposeAsset(reg, sold).ok());
  EXPECT_EQ((std::vector<Disposal>{sold}), disposals());
  EXPECT_EQ((LogEntry{"2012-03-01 08:00:00", "处置", "资产", "打印机",
                      "处置月份：2011年5月；处置方式：出售；处置收入：1,200.50；备注：旧机"}),
            lastEntry());
  EXPECT_EQ("2011年5月出售", disposalText(sold));

  // Disposed again: the disposal changes, and the log says how.
  Disposal scrapped = sold;
  scrapped.way = "报废";
  scrapped.proceeds = "";
  ASSERT_TRUE(disposeAsset(reg, scrapped).ok());
  EXPECT_EQ((std::vector<Disposal>{scrapped}), disposals());
  EXPECT_EQ("处置方式：出售 → 报废；处置收入：1,200.50 → ", lastEntry().details);

  AssetFields renamed = kPrinter;
  renamed.name = "激光打印机";
  ASSERT_TRUE(modifyAsset(reg, "打印机", renamed).ok());
  ASSERT_TRUE(reg.db().vacuum());
  Disposal followed = scrapped;
  followed.name = "激光打印机";
  EXPECT_EQ((std::vector<Disposal>{followed}), disposals());

  ASSERT_TRUE(undoDisposal(reg, "激光打印机").ok());
  EXPECT_TRUE(disposals().empty());
  EXPECT_EQ("撤销处置", lastEntry().action);

  ASSERT_TRUE(disposeAsset(reg, followed).ok());
  ASSERT_TRUE(deleteAssets(reg, "激光打印机").ok());
  EXPECT_TRUE(disposals().empty()) << "the disposal goes with the asset";
  // A new asset of the old name starts without one.
  ASSERT_TRUE(addAsset(reg, renamed).ok());
  EXPECT_TRUE(disposals().empty());
}

}  // namespace
}  // namespace fa
