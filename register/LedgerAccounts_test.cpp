#include "register/LedgerAccounts.h"

#include <gtest/gtest.h>

#include "register/ChangeLog.h"
#include "register/Register.h"
#include "store/DatabaseCheck.h"
#include "store/Schema.h"
#include "testing/DamagedDatabases.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

// A delivered file: 办公室, 财务部, 技术部, 生产部, 销售部, 后勤部.
class LedgerAccountsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ("", schema::createDatabase(m_dir.file("test.sdb"), {"123456", {}}).error);
    ASSERT_TRUE(m_reg.open(m_dir.file("test.sdb")).ok());
  }

  AccountMap map() {
    AccountMap read;
    EXPECT_TRUE(readAccountMap(m_reg, read).ok());
    return read;
  }
  std::vector<LogEntry> log() {
    std::vector<LogEntry> entries;
    EXPECT_TRUE(readChangeLog(m_reg, {}, entries).ok());
    return entries;
  }
  bool hasTable() { return m_reg.db().hasTable("折旧科目").value_or(true); }

  test::TempDir m_dir;
  Register m_reg;
};

TEST_F(LedgerAccountsTest, AFileWithoutTheTableReadsTheDefaultsByDepartment) {
  const AccountMap read = map();
  const LedgerAccount manage{"6602", "管理费用"};
  const AccountMap want{{"办公室", "财务部", "技术部", "生产部", "销售部", "后勤部", "未分配"},
                        {manage, manage, manage, LedgerAccount{"5101", "制造费用"},
                         LedgerAccount{"6601", "销售费用"}, manage, manage},
                        {"1602", "累计折旧"}};
  EXPECT_EQ(want, read);
  EXPECT_FALSE(hasTable());
}

TEST_F(LedgerAccountsTest, AStoreIsKeptByPlaceAndLoggedAndTheSameStoreWritesNothing) {
  ASSERT_EQ(1, storeAccount(m_reg, 0, {"660201", "管理费用-折旧"}).rows);
  ASSERT_EQ(1, storeAccount(m_reg, -1, {"1602", "累计折旧-设备"}).rows);
  EXPECT_EQ(0, storeAccount(m_reg, 0, {"660201", "管理费用-折旧"}).rows);
  const AccountMap read = map();
  EXPECT_EQ((LedgerAccount{"660201", "管理费用-折旧"}), read.debit[0]);
  EXPECT_EQ((LedgerAccount{"6602", "管理费用"}), read.debit[1]);
  EXPECT_EQ((LedgerAccount{"1602", "累计折旧-设备"}), read.credit);
  const std::vector<LogEntry> entries = log();
  ASSERT_EQ(2u, entries.size());
  EXPECT_EQ("贷方", entries[0].name);
  EXPECT_EQ("科目名称：累计折旧 → 累计折旧-设备", entries[0].details);
  EXPECT_EQ("科目", entries[1].object);
  EXPECT_EQ("办公室", entries[1].name);
  EXPECT_EQ("科目代码：6602 → 660201；科目名称：管理费用 → 管理费用-折旧", entries[1].details);
}

TEST_F(LedgerAccountsTest, ABadAccountIsRefusedInWordsAndWritesNothing) {
  const struct {
    LedgerAccount account;
    const char* said;
  } cases[] = {
      {{"", "制造费用"}, "生产部的科目代码不能为空！"},
      {{"51O1", "制造费用"}, "生产部的科目代码只能由数字组成！"},
      {{"-5101", "制造费用"}, "生产部的科目代码只能由数字组成！"},
      {{"５１０１", "制造费用"}, "生产部的科目代码只能由数字组成！"},
      {{std::string(21, '1'), "制造费用"}, "生产部的科目代码不能超过 20 位！"},
      {{"5101", ""}, "生产部的科目名称不能为空！"},
      {{"5101", "制造\t费用"}, "生产部的科目名称含有控制字符（如换行、制表符），无法保存！"},
      {{"5101", std::string(41, 'x')}, "生产部的科目名称超过 40 个字符！"},
  };
  for (const auto& c : cases) {
    const Outcome stored = storeAccount(m_reg, 3, c.account);
    EXPECT_EQ(Outcome::Failure::BadPlan, stored.failure) << c.said;
    EXPECT_EQ(c.said, stored.detail);
  }
  EXPECT_FALSE(hasTable());
  EXPECT_TRUE(log().empty());
}

TEST_F(LedgerAccountsTest, AnAccountStaysWithItsDepartmentWhenItIsRenamed) {
  ASSERT_TRUE(storeAccount(m_reg, 1, {"6603", "财务费用"}).ok());
  // 生产部 takes 5101 by its name, 办公室 6602 by its name; 财务部 has its own.
  ASSERT_TRUE(
      storeDepartmentNames(m_reg, {"生产部", "财务中心", "技术部", "一车间", "销售部", "后勤部"})
          .ok());
  const AccountMap read = map();
  EXPECT_EQ("一车间", read.names[3]);
  EXPECT_EQ((LedgerAccount{"6602", "管理费用"}), read.debit[0]);
  EXPECT_EQ((LedgerAccount{"6603", "财务费用"}), read.debit[1]);
  EXPECT_EQ((LedgerAccount{"6602", "管理费用"}), read.debit[2]);
  EXPECT_EQ((LedgerAccount{"5101", "制造费用"}), read.debit[3]);
  const std::vector<LogEntry> entries = log();
  ASSERT_EQ(2u, entries.size());
  EXPECT_EQ("部门01：办公室 → 生产部；部门02：财务部 → 财务中心；部门04：生产部 → 一车间；"
            "部门01科目： → 6602 管理费用；部门04科目： → 5101 制造费用",
            entries[0].details);
}

TEST_F(LedgerAccountsTest, AnotherToolsTableIsReadAsTheDefaultsAndNeverWritten) {
  m_reg.close();
  ASSERT_TRUE(test::damage::run(m_dir.file("test.sdb"),
                                "CREATE TABLE 折旧科目 (部门 TEXT, 科目 TEXT); "
                                "INSERT INTO 折旧科目 VALUES ('生产部', '5001')"));
  ASSERT_TRUE(m_reg.open(m_dir.file("test.sdb")).ok());
  EXPECT_EQ((LedgerAccount{"5101", "制造费用"}), map().debit[3]);
  EXPECT_EQ(3u, checkAddedTable(m_reg.db(), "折旧科目").size());  // none of its columns
  EXPECT_EQ(Outcome::Failure::NotWritten, storeAccount(m_reg, 3, {"5001", "生产成本"}).failure);
  // A rename leaves it as it is.
  ASSERT_TRUE(storeDepartmentNames(m_reg, {"", "", "", "一车间", "", ""}).ok());
  const std::vector<LogEntry> entries = log();
  ASSERT_EQ(1u, entries.size());
  EXPECT_EQ("部门04：生产部 → 一车间", entries[0].details);
}

}  // namespace
}  // namespace fa
