#include "register/ChangeLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "register/Assets.h"
#include "register/Register.h"
#include "register/Settings.h"
#include "store/DatabaseCheck.h"
#include "store/Schema.h"
#include "store/SqliteDB.h"
#include "testing/DamagedDatabases.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

const AssetFields kPrinter{"电子设备", Date{2010, 1, 10}, Date{2010, 1, 15}, "打印机", "2", "7200",
                           2};

// A new register whose clock stands at 17 September 2010, 09:30:05.
class ChangeLogTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ("", schema::createDatabase(dir.file("test.sdb"), {"123456", {}}).error);
    ASSERT_TRUE(reg.open(dir.file("test.sdb")).ok());
  }

  std::vector<LogEntry> log(const std::string& name = {}) {
    std::vector<LogEntry> entries;
    EXPECT_TRUE(readChangeLog(reg, name, entries).ok());
    return entries;
  }

  test::TempDir dir;
  Register reg{RegisterOptions{kBusyTimeoutMs, [] { return Moment{{2010, 9, 17}, 9, 30, 5}; }}};
};

TEST_F(ChangeLogTest, EveryWriteLeavesOneEntryWithTheFieldsItChanged) {
  ASSERT_TRUE(addAsset(reg, kPrinter).ok());
  const struct {
    const char* what;
    std::function<Outcome()> write;
    LogEntry entry;
  } cases[] = {
      {"add",
       [&] {
         return addAsset(reg,
                         {"生产设备", Date{2011, 3, 1}, std::nullopt, "车床", "1", "50000", 4});
       },
       {"2010-09-17 09:30:05", "添加", "资产", "车床",
        "资产类别：生产设备；入厂日期：20110301；计提日期：；固定资产名称：车床；数量：1；原值：500"
        "00；"
        "使用部门：生产部；使用年限：10；残值率：10%；折旧方法：年限平均法"}},
      {"modify",
       [&] {
         AssetFields changed = kPrinter;
         changed.cost = "8000";
         changed.name = "激光打印机";
         return modifyAsset(reg, "打印机", changed);
       },
       {"2010-09-17 09:30:05", "修改", "资产", "激光打印机",
        "固定资产名称：打印机 → 激光打印机；原值：7200 → 8000；月折旧额：108.0 → 120.0；月折旧额2："
        "108.0 → 120.0；已提折旧：864.0 → 960.0；净值：6336.0 → 7040.0；财务部折旧额：108.0 → "
        "120.0"}},
      {"delete",
       [&] { return deleteAssets(reg, "车床"); },
       {"2010-09-17 09:30:05", "删除", "资产", "车床",
        "资产类别：生产设备；入厂日期：20110301；计提日期：；固定资产名称：车床；数量：1；原值：500"
        "00"}},
      {"category",
       [&] { return storeCategory(reg, "运输设备", "车辆", "8"); },
       {"2010-09-17 09:30:05", "修改", "类别", "车辆",
        "类别名称：运输设备 → 车辆；有效期限：5 → 8"}},
      {"departments",
       [&] {
         return storeDepartmentNames(reg, {"总经办", "财务部", "", "", "", "后勤处"});
       },
       {"2010-09-17 09:30:05", "修改", "部门", "",
        "部门01：办公室 → 总经办；部门06：后勤部 → 后勤处"}},
      {"heading",
       [&] {
         ReportHeading stored;
         return storeHeading(reg, "新公司", {0x89, 'P', 'N', 'G'}, stored);
       },
       {"2010-09-17 09:30:05", "修改", "报表标题", "",
        "标题：某某电子有限公司 → 新公司；标志：已更换（4 字节）"}},
      {"password",
       [&] {
         return storePassword(reg, {1, 2, 3});
       },
       {"2010-09-17 09:30:05", "修改", "口令", "", "口令已修改"}},
  };
  std::size_t entries = log().size();
  for (const auto& c : cases) {
    ASSERT_TRUE(c.write().ok()) << c.what;
    const std::vector<LogEntry> after = log();
    ASSERT_EQ(entries + 1, after.size()) << c.what;
    EXPECT_EQ(c.entry, after.front()) << c.what << ": " << after.front().details;
    entries = after.size();
  }
}

// The stored dates of 入厂日期 and 计提日期 read as 2026-12-01; every other
// text, an eight-digit amount or a note that looks like a date among them,
// stays as it is.
TEST(ReadableDetails, ShowsTheStoredDatesOfAnEntryAsDates) {
  const struct {
    const char* details;
    const char* readable;
  } cases[] = {
      {"资产类别：电子设备；入厂日期：20261201；计提日期：；数量：2",
       "资产类别：电子设备；入厂日期：2026-12-01；计提日期：；数量：2"},
      {"入厂日期：20261201 → 20261205；计提日期： → 20270101",
       "入厂日期：2026-12-01 → 2026-12-05；计提日期： → 2027-01-01"},
      {"原值：20261201 → 20261202", "原值：20261201 → 20261202"},
      {"备注：入厂日期20261201", "备注：入厂日期20261201"},
      {"入厂日期：20260231；计提日期：2026120", "入厂日期：20260231；计提日期：2026120"},
      {"", ""},
      {"；；", "；；"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.readable, readableDetails(c.details)) << c.details;
  }
}

TEST_F(ChangeLogTest, RefusalsAndStoresOfTheSameValuesLeaveNoEntry) {
  ASSERT_TRUE(addAsset(reg, kPrinter).ok());
  const std::size_t entries = log().size();
  const struct {
    const char* what;
    std::function<Outcome()> write;
  } cases[] = {
      {"duplicate name", [&] { return addAsset(reg, kPrinter); }},
      {"category without years",
       [&] {
         AssetFields unknown = kPrinter;
         unknown.category = "无此类别";
         unknown.name = "新资产";
         return addAsset(reg, unknown);
       }},
      {"modify of a deleted asset", [&] { return modifyAsset(reg, "没有的资产", kPrinter); }},
      {"delete of a deleted asset", [&] { return deleteAssets(reg, "没有的资产"); }},
      {"same values", [&] { return modifyAsset(reg, "打印机", kPrinter); }},
      {"same category", [&] { return storeCategory(reg, "电子设备", "电子设备", "5"); }},
      {"no department typed", [&] { return storeDepartmentNames(reg, {}); }},
  };
  for (const auto& c : cases) {
    c.write();
    EXPECT_EQ(entries, log().size()) << c.what;
  }
}

// Another tool's table named 操作记录 is named with what it lacks, and a
// write, which must log itself there, is refused naming it; the file is
// unchanged.
TEST_F(ChangeLogTest, AForeignTableOfThatNameIsNamedAndRefusesTheWrites) {
  ASSERT_TRUE(reg.db().execute("CREATE TABLE 操作记录 (日期 TEXT, 说明 TEXT)"));
  const std::vector<LayoutProblem> problems = checkLayout(reg.db());
  ASSERT_FALSE(problems.empty());
  EXPECT_EQ("表“操作记录”缺少“编号”列", describe(problems.front()));
  const std::string before = test::readFile(dir.file("test.sdb"));
  const Outcome added =
      addAsset(reg, {"电子设备", Date{2010, 1, 10}, Date{2010, 1, 15}, "扫描仪", "1", "100", 1});
  EXPECT_EQ(Outcome::Failure::NotWritten, added.failure);
  EXPECT_NE(std::string::npos, added.detail.find("操作记录")) << added.detail;
  std::vector<LogEntry> entries;
  EXPECT_FALSE(readChangeLog(reg, {}, entries).ok());
  EXPECT_TRUE(test::readFile(dir.file("test.sdb")) == before);
}

TEST_F(ChangeLogTest, AWriteThatFailsLeavesNeitherTheChangeNorItsEntry) {
  ASSERT_TRUE(addAsset(reg, kPrinter).ok());
  const std::size_t entries = log().size();
  reg.setBusyTimeout(100);
  test::UnwritableFile lock(dir.file("test.sdb"), true);
  ASSERT_TRUE(lock.active());
  EXPECT_FALSE(deleteAssets(reg, "打印机").ok());
  EXPECT_FALSE(storePassword(reg, {9}).ok());
  lock.release();
  EXPECT_EQ(entries, log().size());
  EXPECT_EQ(1, log("打印机").size()) << "the add alone";
}

TEST_F(ChangeLogTest, AFileWithoutTheLogReadsEmptyAndTheLogKeepsItsOrderThroughACompaction) {
  EXPECT_TRUE(log().empty());
  for (const char* name : {"甲", "乙", "丙"}) {
    AssetFields asset = kPrinter;
    asset.name = name;
    ASSERT_TRUE(addAsset(reg, asset).ok());
  }
  ASSERT_TRUE(deleteAssets(reg, "乙").ok());
  ASSERT_TRUE(reg.db().vacuum());
  std::vector<std::string> order;
  for (const LogEntry& e : log()) order.push_back(e.action + e.name);
  EXPECT_EQ((std::vector<std::string>{"删除乙", "添加丙", "添加乙", "添加甲"}), order);
  ASSERT_EQ(2u, log("乙").size());
  EXPECT_EQ("删除", log("乙").front().action);
  EXPECT_TRUE(checkLayout(reg.db()).empty()) << "the database check accepts the log";
  EXPECT_EQ(FileState::Healthy, checkFile(dir.file("test.sdb")));
}

}  // namespace
}  // namespace fa
