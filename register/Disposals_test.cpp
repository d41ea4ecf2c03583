#include "register/Disposals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "register/AssetRules.h"
#include "register/Assets.h"
#include "register/ChangeLog.h"
#include "register/Register.h"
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
