#pragma once

#include <string>
#include <vector>

namespace fa {

// voucher --db PATH --month YYYY-MM [--number N] [--format tsv|csv] [--xlsx
// FILE]: the month's depreciation voucher (schedule/Voucher.h) from the
// register at PATH, opened read-only, printed as UTF-8 under the header line
// 日期, 凭证字, 凭证号, 摘要, 科目代码, 科目名称, 辅助核算, 借方金额, 贷方金额 (amounts
// as the grids show them); --xlsx also writes it as a workbook (the module of
// summary). A month without depreciation writes and prints nothing and says
// so. Bad arguments, an unreadable register, a file that cannot be replaced:
// one Chinese line on standard error, exit status 2, nothing written.
int runVoucherCommand(const std::vector<std::string>& args);

// accounts --db PATH: prints the ledger accounts (register/LedgerAccounts.h)
// as TSV after the header line 部门 TAB 科目代码 TAB 科目名称: the six
// departments, 未分配, then 贷方 (the credit account).
// accounts --db PATH --department NAME [--code CODE] [--title TITLE]: stores
// the debit account of the department of that name (or of 未分配), what is
// not given kept; accounts --db PATH --credit CODE [--title TITLE]: the
// credit account. Each store is logged; a bad code or title, an unknown or
// ambiguous department: one Chinese line, exit status 2, nothing written.
int runAccountsCommand(const std::vector<std::string>& args);

}  // namespace fa
