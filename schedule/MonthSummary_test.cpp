#include "schedule/MonthSummary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "register/Amount.h"
#include "store/Schema.h"
#include "testing/TestDatabase.h"
#include "testing/TestRegister.h"

namespace fa {
namespace {

// A register whose schedule of March 2015 has department amounts in every
// category, an asset without any department amount, marked lines (one at its
// month cap, one not started), an asset of no grid's category and, after
// the rename of 生产设备 to 机械设备, assets under both names.
class MonthSummaryTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::createRegister(m_dir.file("test.sdb"), m_db));
    const test::StoredAsset assets[] = {
        {"电子设备", "笔记本电脑", "2", "20130110", "20130115", "14400", 5, 2},
        {"电子设备", "服务器", "1", "20100105", "20100115", "36000", 5, 3},  // at its cap
        {"电子设备", "扫描仪", "1", "20140105", "20140115", "6000", 5, 1},   // no department
        {"电子设备", "投影仪", "1", "20150301", "20150301", "4800", 5, 1},   // starts now
        {"生产设备", "数控机床", "1", "20120110", "20120115", "180000", 10, 4},
        {"机械设备", "冲床", "1", "20140210", "20140215", "96000", 10, 6},
        {"运输设备", "货车", "1", "20131201", "20131201", "150000", 5, 5},
        {"运输设备", "叉车", "1", "20140601", "20140601", "33333.33", 5, 5},
        {"其他设备", "空调", "3", "20140101", "20140101", "9000", 5, 2},
    };
    for (const auto& a : assets) ASSERT_NO_FATAL_FAILURE(test::addAsset(m_db, a));
    ASSERT_TRUE(m_db.execute("UPDATE 类别 SET 类别名称 = '机械设备' WHERE 类别名称 = '生产设备'"));
    ASSERT_TRUE(m_db.execute(
        "UPDATE 记录表 SET 部门01 = NULL, 部门02 = NULL, 部门03 = NULL, 部门04 = NULL, "
        "部门05 = NULL, 部门06 = NULL WHERE 固定资产名称 = '扫描仪'"));
  }

  Allocation allocate(Schedule& schedule) {
    schedule.recompute({2015, 3, 1}, kNoCategoryChosen);
    return allocationOf(schedule);
  }

  test::TempDir m_dir;
  SqliteDB m_db;
};

int rowOfName(const Schedule& s, int g, std::string_view name) {
  for (int r = 0; r < s.grid(g).rowCount(); ++r) {
    if (s.rowKind(g, r) == RowKind::AssetLine && s.grid(g).textView(r, col::kName) == name) {
      return r;
    }
  }
  return -1;
}

TEST_F(MonthSummaryTest, CellsAreTheGridsTotals) {
  Schedule schedule(m_db);
  const Allocation a = allocate(schedule);
  EXPECT_EQ((std::array<std::string, 3>{"电子设备", "机械设备", "运输设备"}), a.categories);
  EXPECT_EQ(schedule.departments().at(0), a.rowLabels[0]);
  EXPECT_EQ("未分配", a.rowLabels[kUnassignedRow]);
  EXPECT_EQ("合计", a.rowLabels[kAllocationTotalRow]);
  // The own total row of each grid, the grand total for the 合计 column.
  for (int column = 0; column < kAllocationColumns; ++column) {
    const int g = column < kScheduleGridCount ? column : 0;
    const RowKind kind = column < kScheduleGridCount ? RowKind::OwnTotal : RowKind::GrandTotal;
    const int r = schedule.rowKinds(g).find(kind);
    ASSERT_GE(r, 0);
    for (int k = 0; k < kDepartmentCount; ++k) {
      EXPECT_EQ(schedule.grid(g).text(r, col::kFirstDepartment + k), amountText(a.cells[k][column]))
          << "column " << column << " department " << k;
    }
    EXPECT_EQ(schedule.grid(g).text(r, col::kMonthly),
              amountText(a.cells[kAllocationTotalRow][column]))
        << "column " << column;
  }
  // 未分配: the monthly amount of the line without departments, only in its grid.
  const int scanner = rowOfName(schedule, 0, "扫描仪");
  ASSERT_GE(scanner, 0);
  const std::string scannerMonthly = schedule.grid(0).text(scanner, col::kMonthly);
  EXPECT_NE("0.00", scannerMonthly);
  const struct {
    int column;
    std::string want;
  } unassigned[] = {{0, scannerMonthly}, {1, "0.00"}, {2, "0.00"}, {3, scannerMonthly}};
  for (const auto& c : unassigned) {
    EXPECT_EQ(c.want, amountText(a.cells[kUnassignedRow][c.column])) << "column " << c.column;
  }
  // Both names of the renamed category count, the other category nowhere.
  EXPECT_GE(rowOfName(schedule, 1, "冲床"), 0);
  EXPECT_GE(rowOfName(schedule, 1, "数控机床"), 0);
  EXPECT_TRUE(a.warnings.empty()) << a.warnings.front();
}

TEST_F(MonthSummaryTest, DepartmentAmountsThatMissTheMonthlyAmountAreWarnedOf) {
  // Another tool's file: the truck's department column does not carry its
  // monthly amount, the forklift's has a second department beside it.
  const struct {
    const char* update;
    std::string warned;  // the category named in the warning
    std::string gap;     // 月折旧额 less the department amounts
  } cases[] = {
      {"UPDATE 记录表 SET 部门05 = 部门05 - 100 WHERE 固定资产名称 = '货车'", "运输设备", "100.00"},
      {"UPDATE 记录表 SET 部门01 = 300 WHERE 固定资产名称 = '叉车'", "运输设备", "-300.00"},
      {"UPDATE 记录表 SET 部门03 = 12.5 WHERE 固定资产名称 = '冲床'", "机械设备", "-12.50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.update);
    test::TempDir dir;
    SqliteDB db;
    ASSERT_NO_FATAL_FAILURE(test::createRegister(dir.file("test.sdb"), db));
    ASSERT_TRUE(db.execute("ATTACH ? AS model", {m_dir.file("test.sdb")}));
    ASSERT_TRUE(db.execute("DELETE FROM 记录表"));
    ASSERT_TRUE(db.execute("INSERT INTO 记录表 SELECT * FROM model.记录表"));
    ASSERT_TRUE(db.execute("DELETE FROM 类别"));
    ASSERT_TRUE(db.execute("INSERT INTO 类别 SELECT * FROM model.类别"));
    ASSERT_TRUE(db.execute("DETACH model"));
    ASSERT_TRUE(db.execute(c.update));
    Schedule schedule(db);
    const Allocation a = allocate(schedule);
    ASSERT_EQ(1u, a.warnings.size());
    EXPECT_NE(std::string::npos, a.warnings[0].find(c.warned)) << a.warnings[0];
    EXPECT_NE(std::string::npos, a.warnings[0].find("相差 " + c.gap)) << a.warnings[0];
  }
}

}  // namespace
}  // namespace fa
