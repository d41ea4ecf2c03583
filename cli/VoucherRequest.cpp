/*
 * Turns the arguments of the voucher command into a request, makes that month's voucher from the
 * register and prints it. parseVoucherRequest comes first, as loadVoucher relies on the path,
 * month and number it has checked, and printVoucher takes what loadVoucher fills. A step that
 * fails returns its Status at once.
 */
#include "cli/VoucherRequest.h"

#include <map>

#include "cli/CommandArguments.h"
#include "cli/CommandHelp.h"
#include "cli/SummaryRequest.h"
#include "formats/CsvTable.h"
#include "register/LedgerAccounts.h"
#include "register/Register.h"
#include "store/AtomicFile.h"

namespace fa {

std::string voucherUsage() { return usageOf("voucher"); }

namespace {

Status readVoucherArguments(const std::vector<std::string>& args, VoucherRequest& request) {
  // An option left out keeps the value given here, so the number is 1 and the format tsv; an empty
  // --db or --month is what the checks below take for missing.
  std::map<std::string, std::string> options{
      {"--db", ""}, {"--month", ""}, {"--number", "1"}, {"--format", "tsv"}, {"--xlsx", ""}};
  if (Status status = readOptions(args, options); !status.ok()) return status;
  request.db = options["--db"];
  if (request.db.empty()) return Status::failure("缺少 --db PATH");
  const std::string& month = options["--month"];
  if (month.empty()) return Status::failure("缺少 --month YYYY-MM");
  const std::optional<Date> parsed = parseMonth(month);
  if (!parsed) return Status::failure(badMonthText(month));
  request.month = *parsed;
  const std::string& number = options["--number"];
  const std::optional<int> read = wholeNumber(number, 1, kMostVoucherNumber);
  if (!read) {
    return Status::failure("凭证号“" + number + "”不正确，应为 1 至 " +
                           std::to_string(kMostVoucherNumber) + " 的整数");
  }
  request.number = *read;
  const std::string& format = options["--format"];
  if (format != "tsv" && format != "csv") return Status::failure(badFormatText(format, "tsv 或 csv"));
  request.csv = format == "csv";
  request.xlsx = options["--xlsx"];
  return Status::success();
}

}  // namespace

Status parseVoucherRequest(const std::vector<std::string>& args, VoucherRequest& request) {
  // Only a failure of the arguments gets the usage added; one from the workbook check below is
  // passed on as it stands.
  if (const Status status = readVoucherArguments(args, request); !status.ok()) {
    return Status::failure(status.error + "（用法：" + voucherUsage() + "）");
  }
  if (!request.xlsx.empty()) return checkReplaceable(request.xlsx);
  return Status::success();
}

Status loadVoucher(const VoucherRequest& request, Voucher& voucher,
                   std::vector<std::string>& warnings) {
  Register reg;
  if (Status status = openForReading(request.db, "voucher", reg); !status.ok()) return status;
  AccountMap accounts;
  // The reader's own error is replaced by a text that names the accounts and the register's path.
  if (!readAccountMap(reg, accounts).ok()) {
    return Status::failure(unreadableText("折旧科目", request.db));
  }
  Allocation allocation;
  if (Status read = loadAllocation(reg, request.db, request.month, allocation); !read.ok()) {
    return read;
  }
  if (Status made = voucherOf(allocation, accounts, request.number, voucher); !made.ok()) {
    return made;
  }
  // Copied only once the voucher is made, so a failure above leaves the caller's warnings as they
  // were.
  warnings = allocation.warnings;
  return Status::success();
}

Status printVoucher(const Voucher& voucher, const std::vector<std::string>& warnings, bool csv) {
  const TextTable table = voucherTable(voucher);
  return printWithWarnings("voucher", warnings, csv ? csvOfTable(table) : tsvOfTable(table));
}

}  // namespace fa
