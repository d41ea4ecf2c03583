#include "register/LedgerAccounts.h"

#include <algorithm>
#include <map>
#include <optional>

#include "register/AssetRules.h"
#include "register/ChangeLog.h"
#include "register/Register.h"
#include "store/DatabaseCheck.h"
#include "store/SqliteDB.h"
#include "store/SqliteDataset.h"
#include "store/Transaction.h"

namespace fa {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS 折旧科目 (位置 INTEGER PRIMARY KEY, 科目代码 TEXT NOT NULL, "
    "科目名称 TEXT NOT NULL)";

// 位置 of the credit account; a debit account's is its place + 1.
constexpr int kCreditRow = 0;
int rowOfPlace(int place) { return place < 0 ? kCreditRow : place + 1; }

constexpr std::size_t kMostCodeDigits = 20;
constexpr std::size_t kMostTitleChars = 40;
constexpr std::string_view kUnassignedName = "未分配";
constexpr std::string_view kCreditName = "贷方";

bool ownTable(SqliteDB& db) {
  return db.hasTable("折旧科目").value_or(false) && checkAddedTable(db, "折旧科目").empty();
}

// The stored rows by 位置; none when the table cannot be read. A row whose
// account is not one a store would take counts as no row.
std::optional<std::map<int, LedgerAccount>> storedRows(SqliteDB& db) {
  std::map<int, LedgerAccount> rows;
  if (!ownTable(db)) return rows;
  SqliteDataset result = db.query("SELECT 位置, 科目代码, 科目名称 FROM 折旧科目");
  if (!result.isValid()) return std::nullopt;
  while (result.next()) {
    int row = -1;
    LedgerAccount account;
    result.readField(1, row);
    result.readField(2, account.code);
    result.readField(3, account.title);
    if (row >= 0 && row <= kDebitAccountCount && accountFault(account).empty()) {
      rows[row] = std::move(account);
    }
  }
  if (result.failed()) return std::nullopt;
  return rows;
}

std::string accountText(const LedgerAccount& account) {
  return account.code + " " + account.title;
}

std::string placeName(const AccountMap& map, int place) {
  return place < 0 ? std::string(kCreditName) : map.names[place];
}

const LedgerAccount& accountAt(const AccountMap& map, int place) {
  return place < 0 ? map.credit : map.debit[place];
}

// Writes one place's account and its entry, in the caller's transaction.
bool writeAccount(Register& reg, const AccountMap& before, int place,
                  const LedgerAccount& account) {
  const LedgerAccount& old = accountAt(before, place);
  const std::string details = describeChanges(
      {{"科目代码", old.code, account.code}, {"科目名称", old.title, account.title}});
  SqliteDB& db = reg.db();
  return db.execute(kCreateTable) &&
         db.execute("INSERT OR REPLACE INTO 折旧科目 (位置, 科目代码, 科目名称) VALUES (?, ?, ?)",
                    {rowOfPlace(place), account.code, account.title}) &&
         appendLogEntry(reg, "修改", "科目", placeName(before, place), details);
}

Outcome refusal(const AccountMap& map, int place, const std::string& fault) {
  return Outcome::failed(Outcome::Failure::BadPlan, placeName(map, place) + "的" + fault);
}

}  // namespace

LedgerAccount defaultDebitAccount(std::string_view department) {
  if (department == "生产部") return {"5101", "制造费用"};
  if (department == "销售部") return {"6601", "销售费用"};
  return {"6602", "管理费用"};
}

LedgerAccount defaultCreditAccount() { return {"1602", "累计折旧"}; }

std::string accountFault(const LedgerAccount& account) {
  if (account.code.empty()) return "科目代码不能为空！";
  if (!std::all_of(account.code.begin(), account.code.end(),
                   [](char c) { return c >= '0' && c <= '9'; })) {
    return "科目代码只能由数字组成！";
  }
  if (account.code.size() > kMostCodeDigits) {
    return "科目代码不能超过 " + std::to_string(kMostCodeDigits) + " 位！";
  }
  if (account.title.empty()) return "科目名称不能为空！";
  if (const std::optional<FieldFault> fault = textFault(account.title, kMostTitleChars)) {
    return "科目名称" + textFaultReason(*fault, kMostTitleChars) + "！";
  }
  return {};
}

Outcome readAccountMap(Register& reg, AccountMap& map) {
  std::vector<std::string> departments;
  if (!departmentNames(reg, departments).ok()) return reg.notRead();
  const std::optional<std::map<int, LedgerAccount>> rows = storedRows(reg.db());
  if (!rows) return reg.notRead();
  AccountMap read;
  for (int place = 0; place < kDebitAccountCount; ++place) {
    read.names[place] = place == kUnassignedAccount ? std::string(kUnassignedName)
                        : place < static_cast<int>(departments.size()) ? departments[place]
                                                                        : std::string();
    const auto stored = rows->find(rowOfPlace(place));
    read.debit[place] = stored != rows->end() ? stored->second
                        : place == kUnassignedAccount
                            ? defaultDebitAccount(kUnassignedName)
                            : defaultDebitAccount(read.names[place]);
  }
  const auto credit = rows->find(kCreditRow);
  read.credit = credit != rows->end() ? credit->second : defaultCreditAccount();
  map = std::move(read);
  return Outcome::done(static_cast<int>(rows->size()));
}

Outcome storeAccount(Register& reg, int place, const LedgerAccount& account) {
  AccountMap map;
  if (Outcome read = readAccountMap(reg, map); !read.ok()) return read;
  if (place < 0) {
    map.credit = account;
  } else {
    map.debit.at(place) = account;
  }
  return storeAccountMap(reg, map);
}

Outcome storeAccountMap(Register& reg, const AccountMap& map) {
  for (int place = -1; place < kDebitAccountCount; ++place) {
    if (const std::string fault = accountFault(accountAt(map, place)); !fault.empty()) {
      return refusal(map, place, fault);
    }
  }
  Transaction transaction(reg.db());
  if (!transaction.begun()) return reg.notWritten();
  AccountMap before;
  if (Outcome read = readAccountMap(reg, before); !read.ok()) return read;
  int changed = 0;
  for (int place = -1; place < kDebitAccountCount; ++place) {
    const LedgerAccount& account = accountAt(map, place);
    if (account == accountAt(before, place)) continue;
    if (!writeAccount(reg, before, place, account)) return reg.notWritten();
    ++changed;
  }
  if (changed > 0 && !transaction.commit()) return reg.notWritten();
  return Outcome::done(changed);
}

bool keepAccountsOfRenamed(Register& reg, const std::vector<std::string>& before,
                           const DepartmentNames& after, std::vector<FieldChange>& changes) {
  SqliteDB& db = reg.db();
  const std::optional<std::map<int, LedgerAccount>> rows = storedRows(db);
  if (!rows) return false;
  // Another tool's table keeps what it holds: the accounts then read as the
  // defaults, whichever the names.
  if (db.hasTable("折旧科目").value_or(false) && !ownTable(db)) return true;
  for (int place = 0; place < kDepartmentNameCount && place < static_cast<int>(before.size());
       ++place) {
    const std::string& renamed = after[place];
    if (before[place].empty() || renamed.empty() || renamed == before[place] ||
        rows->contains(rowOfPlace(place))) {
      continue;
    }
    const LedgerAccount kept = defaultDebitAccount(before[place]);
    if (kept == defaultDebitAccount(renamed)) continue;
    if (!db.execute(kCreateTable) ||
        !db.execute("INSERT INTO 折旧科目 (位置, 科目代码, 科目名称) VALUES (?, ?, ?)",
                    {rowOfPlace(place), kept.code, kept.title})) {
      return false;
    }
    changes.push_back({"部门0" + std::to_string(place + 1) + "科目", {}, accountText(kept)});
  }
  return true;
}

}  // namespace fa
