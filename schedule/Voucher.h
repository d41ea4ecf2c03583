#pragma once
// The month's depreciation voucher (记账凭证): the journal entry the
// accountant posts from the allocation table (折旧费用分配表) — debit the
// expense account of each department's share, credit 累计折旧 with the
// month's whole depreciation.
//
// One source: every amount is a cell of the allocation (MonthSummary.h), so
// the voucher agrees with the allocation table, and through it with the
// grids, to the cent. A department's share is its row's 合计 cell, 未分配's
// its own row's; the credit is the grand total. Departments that share an
// account (by the map, 未分配 included) each get a line of their own with the
// department as 辅助核算; an account of one department gets one line without.
// Lines of no amount are left out; a negative share (department amounts of
// another tool that exceed a line's 月折旧额) stays a negative debit, as a red
// entry would.
//
// Pure functions; no Qt.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/TextTable.h"
#include "register/DateText.h"
#include "register/LedgerAccounts.h"
#include "schedule/MonthSummary.h"
#include "store/Status.h"

namespace fa {

struct VoucherLine {
  LedgerAccount account;
  std::string auxiliary;  // 辅助核算: the department, where its account is shared
  std::int64_t debitCents = 0;
  std::int64_t creditCents = 0;
};

struct Voucher {
  Date date;     // 日期: the month's last day
  int number = 1;  // 凭证号
  std::string summary;  // 摘要: 计提2026年12月固定资产折旧
  std::vector<VoucherLine> lines;  // the debits in the departments' order, then the credit

  std::int64_t debitCents() const;
  std::int64_t creditCents() const;
};

inline constexpr std::string_view kVoucherWord = "记";  // 凭证字
inline constexpr int kMostVoucherNumber = 99999;

// 日期, 凭证字, 凭证号, 摘要, 科目代码, 科目名称, 辅助核算, 借方金额, 贷方金额.
const std::vector<std::string>& voucherCaptions();

// The voucher of the allocation's month under the accounts of `map`.
// Fails, with the sentence to show, when the month has no depreciation (no
// voucher to write) or when its debits and credits differ — which the
// allocation's own footing rules out, so it is never written unbalanced.
Status voucherOf(const Allocation& allocation, const AccountMap& map, int number,
                 Voucher& voucher);

// The voucher as a list under voucherCaptions(): the date as 2026-12-31, the
// amounts as the grids show them (1,234.50), the side without an amount
// empty. What the workbook, the CSV file and the tool's TSV write.
TextTable voucherTable(const Voucher& voucher);

// <Y>年<M>月份折旧凭证.xlsx: the name the window proposes.
std::string voucherFileName(const Date& month);

}  // namespace fa
