#include "schedule/Voucher.h"

#include <map>

#include "register/Amount.h"
#include "register/DepreciationPlan.h"

namespace fa {

namespace {

std::string centsText(std::int64_t cents) { return amountText(static_cast<double>(cents) / 100); }

// A place's share of the month: its row's 合计 cell.
std::int64_t shareOf(const Allocation& allocation, int place) {
  const int row = place == kUnassignedAccount ? kUnassignedRow : place;
  return centsOf(allocation.cells[row][kAllocationTotalColumn]);
}

}  // namespace

std::int64_t Voucher::debitCents() const {
  std::int64_t sum = 0;
  for (const VoucherLine& line : lines) sum += line.debitCents;
  return sum;
}

std::int64_t Voucher::creditCents() const {
  std::int64_t sum = 0;
  for (const VoucherLine& line : lines) sum += line.creditCents;
  return sum;
}

const std::vector<std::string>& voucherCaptions() {
  static const std::vector<std::string> kCaptions = {
      "日期",     "凭证字",   "凭证号",   "摘要",    "科目代码",
      "科目名称", "辅助核算", "借方金额", "贷方金额"};
  return kCaptions;
}

Status voucherOf(const Allocation& allocation, const AccountMap& map, int number,
                 Voucher& voucher) {
  const std::int64_t total =
      centsOf(allocation.cells[kAllocationTotalRow][kAllocationTotalColumn]);
  const std::string month = monthWords(allocation.month);
  if (total == 0) return Status::failure(month + "没有计提折旧，不生成凭证。");

  // How many places each account serves: a shared one names the department.
  std::map<std::string, int> places;
  for (const LedgerAccount& account : map.debit) ++places[account.code];

  Voucher made;
  made.date = lastDayOfMonth(allocation.month);
  made.number = number;
  made.summary = "计提" + month + "固定资产折旧";
  // Each account's lines together, in the order its first place comes.
  std::vector<std::string> order;
  std::map<std::string, std::vector<VoucherLine>> byAccount;
  for (int place = 0; place < kDebitAccountCount; ++place) {
    const std::int64_t share = shareOf(allocation, place);
    if (share == 0) continue;
    const LedgerAccount& account = map.debit[place];
    std::vector<VoucherLine>& lines = byAccount[account.code];
    if (lines.empty()) order.push_back(account.code);
    if (places[account.code] > 1 || lines.empty()) {
      lines.push_back({account, places[account.code] > 1 ? map.names[place] : std::string(), share,
                       0});
    } else {
      lines.back().debitCents += share;
    }
  }
  for (const std::string& code : order) {
    for (VoucherLine& line : byAccount[code]) made.lines.push_back(std::move(line));
  }
  made.lines.push_back({map.credit, {}, 0, total});
  if (made.debitCents() != made.creditCents()) {
    return Status::failure(month + "的凭证借贷不平衡（借方 " + centsText(made.debitCents()) +
                           "，贷方 " + centsText(made.creditCents()) +
                           "），未生成凭证，请核对折旧费用分配表。");
  }
  voucher = std::move(made);
  return Status::success();
}

TextTable voucherTable(const Voucher& voucher) {
  TextTable table;
  table.header = voucherCaptions();
  const std::string date = dashedDateText(voucher.date);
  int line = 1;
  for (const VoucherLine& entry : voucher.lines) {
    table.rows.push_back(
        {++line,
         {date, std::string(kVoucherWord), std::to_string(voucher.number), voucher.summary,
          entry.account.code, entry.account.title, entry.auxiliary,
          entry.creditCents == 0 ? centsText(entry.debitCents) : std::string(),
          entry.creditCents == 0 ? std::string() : centsText(entry.creditCents)}});
  }
  return table;
}

std::string voucherFileName(const Date& month) {
  return std::to_string(month.year) + "年" + std::to_string(month.month) + "月份折旧凭证.xlsx";
}

}  // namespace fa
