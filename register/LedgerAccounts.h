#pragma once
// The ledger accounts the month's depreciation is posted to (折旧科目): for
// each of the six departments the expense account its share is debited to,
// one for 未分配 (what no department column carries), and the account
// credited with the whole month (累计折旧).
//
// They live in table 折旧科目 (位置 INTEGER PRIMARY KEY, 科目代码, 科目名称),
// made by the first store: 位置 0 the credit account, 1 to 6 the departments
// in the order of table 部门, 7 未分配. Keyed by the department's place, an
// account stays with its department when the department is renamed. A place
// without a row takes its default: a department named 生产部 5101 制造费用,
// 销售部 6601 销售费用, every other department and 未分配 6602 管理费用; the
// credit 1602 累计折旧. Because a default follows the name, renaming a
// department whose account is its default keeps that account
// (storeDepartmentNames stores it for the place in the same transaction).
//
// A file without the table, or with another tool's table of that name (the
// database check names it), reads as the defaults; a store into another
// tool's table is refused, the file left as it was. Every store appends its
// change-log entry (对象 科目) in the same transaction; reads fill their
// destination only on success.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "register/Outcome.h"
#include "register/Settings.h"

namespace fa {

class Register;

struct LedgerAccount {
  std::string code;   // 科目代码: digits only
  std::string title;  // 科目名称

  friend bool operator==(const LedgerAccount&, const LedgerAccount&) = default;
};

// The places of the debit accounts: the six departments, then 未分配.
inline constexpr int kUnassignedAccount = kDepartmentNameCount;
inline constexpr int kDebitAccountCount = kDepartmentNameCount + 1;

struct AccountMap {
  // The name each debit account is listed under: the department's name (as
  // table 部门 holds it), then 未分配.
  std::array<std::string, kDebitAccountCount> names;
  std::array<LedgerAccount, kDebitAccountCount> debit;
  LedgerAccount credit;

  friend bool operator==(const AccountMap&, const AccountMap&) = default;
};

// The debit account a department of that name takes while it has none of its
// own (see above), and the credit account's default.
LedgerAccount defaultDebitAccount(std::string_view department);
LedgerAccount defaultCreditAccount();

// What is wrong with an account, in Chinese ("科目代码只能由数字组成！"): a code
// empty, not digits or longer than 20; a title empty, over 40 characters,
// holding a control character or a character the file cannot hold. Empty
// when nothing is.
std::string accountFault(const LedgerAccount& account);

// The map as it stands: every place's row, else its default. NotRead when the
// departments cannot be read (a file with fewer than six gives the missing
// ones empty names).
Outcome readAccountMap(Register& reg, AccountMap& map);

// Stores the debit account of a place (0 to 5 a department, kUnassignedAccount
// 未分配) or, with place -1, the credit account; logged under the
// department's name (未分配, 贷方). BadPlan (the accountFault) for a bad
// account. Done with rows 0 when it is the account already (nothing written).
Outcome storeAccount(Register& reg, int place, const LedgerAccount& account);

// Stores every account of `map` that differs from what is stored, in one
// transaction, one change-log entry each (the page's store). `map.names` are
// not written. BadPlan, naming the account, when one is bad: then nothing is
// written. Done with the number of accounts changed.
Outcome storeAccountMap(Register& reg, const AccountMap& map);

// Within storeDepartmentNames's transaction, before the names are written:
// a department whose account is the default of its old name and that is
// renamed to a name with another default gets the old account stored for its
// place. The pieces to add to the renaming's change-log entry go to
// `changes`. False when a write fails.
bool keepAccountsOfRenamed(Register& reg, const std::vector<std::string>& before,
                           const DepartmentNames& after, std::vector<FieldChange>& changes);

}  // namespace fa
