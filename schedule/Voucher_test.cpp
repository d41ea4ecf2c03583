#include "schedule/Voucher.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "register/Amount.h"
#include "register/DepreciationPlan.h"
#include "register/Register.h"
#include "testing/TestDatabase.h"
#include "testing/TestRegister.h"

namespace fa {
namespace {

// The delivered departments under the default accounts: 生产部 and 销售部 each
// an account of their own, the other four and 未分配 sharing 管理费用.
AccountMap defaultMap() {
  AccountMap map;
  map.names = {"办公室", "财务部", "技术部", "生产部", "销售部", "后勤部", "未分配"};
  for (int place = 0; place < kDebitAccountCount; ++place) {
    map.debit[place] = defaultDebitAccount(place == kUnassignedAccount ? "" : map.names[place]);
  }
  map.credit = defaultCreditAccount();
  return map;
}

// An allocation whose 合计 column holds these shares (departments 1 to 6,
// 未分配) and whose grand total is their sum plus `gap`.
Allocation allocationOf(const Date& month, const std::vector<double>& shares, double gap = 0) {
  Allocation a;
  a.month = month;
  double total = gap;
  for (std::size_t row = 0; row < shares.size(); ++row) {
    a.cells[row][kAllocationTotalColumn] = shares[row];
    total += shares[row];
  }
  a.cells[kAllocationTotalRow][kAllocationTotalColumn] = amountTextValue(total);
  return a;
}

TEST(Voucher, EachShareLandsOnItsAccountAndTheCreditTakesTheWhole) {
  Voucher voucher;
  ASSERT_TRUE(voucherOf(allocationOf({2024, 2, 1}, {112.5, 0, 540, 2475.25, 300, 0, 216.01}),
                        defaultMap(), 7, voucher)
                  .ok());
  const TextTable table = voucherTable(voucher);
  EXPECT_EQ(voucherCaptions(), table.header);
  const std::vector<std::vector<std::string>> want = {
      {"2024-02-29", "记", "7", "计提2024年2月固定资产折旧", "6602", "管理费用", "办公室", "112.50", ""},
      {"2024-02-29", "记", "7", "计提2024年2月固定资产折旧", "6602", "管理费用", "技术部", "540.00", ""},
      {"2024-02-29", "记", "7", "计提2024年2月固定资产折旧", "6602", "管理费用", "未分配", "216.01", ""},
      {"2024-02-29", "记", "7", "计提2024年2月固定资产折旧", "5101", "制造费用", "", "2,475.25", ""},
      {"2024-02-29", "记", "7", "计提2024年2月固定资产折旧", "6601", "销售费用", "", "300.00", ""},
      {"2024-02-29", "记", "7", "计提2024年2月固定资产折旧", "1602", "累计折旧", "", "", "3,643.76"},
  };
  ASSERT_EQ(want.size(), table.rows.size());
  for (std::size_t r = 0; r < want.size(); ++r) EXPECT_EQ(want[r], table.rows[r].cells) << r;
}

TEST(Voucher, DepartmentsSharingAnAccountOnlyByTheMapAreNamed) {
  AccountMap map = defaultMap();
  // 生产部 and 后勤部 both on 5101; 管理费用 then serves four places.
  map.debit[5] = {"5101", "制造费用"};
  Voucher voucher;
  ASSERT_TRUE(voucherOf(allocationOf({2026, 12, 1}, {0, 0, 0, 100, 0, 50, 0}), map, 1, voucher).ok());
  ASSERT_EQ(3u, voucher.lines.size());
  EXPECT_EQ("生产部", voucher.lines[0].auxiliary);
  EXPECT_EQ("后勤部", voucher.lines[1].auxiliary);
  EXPECT_EQ(15'000, voucher.lines[2].creditCents);
  EXPECT_EQ((Date{2026, 12, 31}), voucher.date);
}

TEST(Voucher, AMonthWithoutDepreciationOrOutOfBalanceIsNeverMade) {
  const struct {
    Allocation allocation;
    const char* said;
  } cases[] = {
      {allocationOf({2026, 12, 1}, {0, 0, 0, 0, 0, 0, 0}), "2026年12月没有计提折旧，不生成凭证。"},
      {allocationOf({2026, 12, 1}, {100, 0, 0, 0, 0, 0, 0}, 0.01),
       "2026年12月的凭证借贷不平衡（借方 100.00，贷方 100.01），未生成凭证，请核对折旧费用分配表。"},
  };
  for (const auto& c : cases) {
    Voucher voucher;
    voucher.number = 42;
    const Status made = voucherOf(c.allocation, defaultMap(), 1, voucher);
    EXPECT_EQ(c.said, made.error);
    EXPECT_EQ(42, voucher.number);  // left as it was
    EXPECT_TRUE(voucher.lines.empty());
  }
}

// Random registers, some lines without department amounts: the voucher's
// debits and credit are the grand total's 月折旧额, and each department's
// debit is what its column carries over every asset line of the grids.
TEST(Voucher, OnRandomRegistersTheVoucherIsTheSchedulesMonth) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    test::TempDir dir;
    SqliteDB db;
    ASSERT_NO_FATAL_FAILURE(test::createRegister(dir.file("test.sdb"), db));
    std::mt19937 random(seed);
    const char* categories[] = {"电子设备", "生产设备", "运输设备"};
    const int years[] = {5, 10, 5};
    for (int a = 0; a < 40; ++a) {
      const int g = static_cast<int>(random() % 3);
      const int year = 2015 + static_cast<int>(random() % 10);
      const int month = 1 + static_cast<int>(random() % 12);
      char date[9];
      std::snprintf(date, sizeof date, "%04d%02d01", year, month);
      const std::string cost = std::to_string(100 + random() % 900'000) + "." +
                               std::to_string(10 + random() % 90);
      ASSERT_NO_FATAL_FAILURE(test::addAsset(
          db, {categories[g], "资产" + std::to_string(a), "1", date, date, cost, years[g],
               1 + static_cast<int>(random() % 6)}));
      if (random() % 5 == 0) {
        ASSERT_TRUE(db.execute("UPDATE 记录表 SET 部门01 = NULL, 部门02 = NULL, 部门03 = NULL, "
                               "部门04 = NULL, 部门05 = NULL, 部门06 = NULL WHERE 固定资产名称 = ?",
                               {"资产" + std::to_string(a)}));
      }
    }
    Schedule schedule(db);
    schedule.recompute({2025, 6, 1}, kNoCategoryChosen);
    std::array<std::int64_t, kDebitAccountCount> carried{};
    for (int g = 0; g < kScheduleGridCount; ++g) {
      for (int r = 0; r < schedule.grid(g).rowCount(); ++r) {
        if (schedule.rowKind(g, r) != RowKind::AssetLine) continue;
        std::int64_t departments = 0;
        for (int k = 0; k < kDepartmentCount; ++k) {
          const std::int64_t cents =
              centsOf(amountOfText(schedule.grid(g).textView(r, col::kFirstDepartment + k)));
          carried[k] += cents;
          departments += cents;
        }
        carried[kUnassignedAccount] +=
            centsOf(amountOfText(schedule.grid(g).textView(r, col::kMonthly))) - departments;
      }
    }
    const int grand = schedule.rowKinds(0).find(RowKind::GrandTotal);
    ASSERT_GE(grand, 0);
    const std::int64_t total = centsOf(amountOfText(schedule.grid(0).textView(grand, col::kMonthly)));

    const AccountMap map = defaultMap();
    Voucher voucher;
    ASSERT_TRUE(voucherOf(fa::allocationOf(schedule), map, 1, voucher).ok()) << seed;
    EXPECT_EQ(total, voucher.debitCents()) << seed;
    EXPECT_EQ(total, voucher.creditCents()) << seed;
    for (int place = 0; place < kDebitAccountCount; ++place) {
      std::int64_t debited = 0;
      for (const VoucherLine& line : voucher.lines) {
        const bool named = line.auxiliary.empty() || line.auxiliary == map.names[place];
        if (line.account == map.debit[place] && named) debited += line.debitCents;
      }
      EXPECT_EQ(carried[place], debited) << "seed " << seed << ", " << map.names[place];
    }
  }
}

}  // namespace
}  // namespace fa
