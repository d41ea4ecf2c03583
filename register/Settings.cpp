#include "register/Settings.h"

#include "register/AssetPlans.h"
#include "register/ChangeLog.h"
#include "register/LedgerAccounts.h"
#include "register/Register.h"
#include "store/Schema.h"
#include "store/SqliteDB.h"
#include "store/SqliteTable.h"
#include "store/Transaction.h"

namespace fa {

namespace {

// The names the schedule's three grids list by definition: those of the
// delivered file's categories, in storage order.
bool isGridCategory(const std::string& name) {
  for (const schema::CategoryRow& row : schema::kDefaultCategories) {
    if (name == row.name) return true;
  }
  return false;
}

// The first column of every row of a query; unchanged on failure.
Outcome readColumn(Register& reg, std::string_view sql, std::vector<std::string>& texts) {
  SqliteDataset result = reg.db().query(sql);
  if (!result.isValid()) return reg.notRead();
  std::vector<std::string> read;
  while (result.next()) {
    std::string text;
    result.readField(1, text);
    read.push_back(std::move(text));
  }
  if (result.failed()) return reg.notRead();
  texts = std::move(read);
  return Outcome::done(static_cast<int>(texts.size()));
}

}  // namespace

Outcome categoryNames(Register& reg, std::vector<std::string>& names) {
  return readColumn(reg, "Select Distinct 类别名称 from 类别", names);
}

Outcome categoryYears(Register& reg, const std::string& category, std::string& years) {
  SqliteDataset result = reg.db().query("SELECT 有效期限 FROM 类别 WHERE 类别名称 = ?", {category});
  if (!result.isValid()) return reg.notRead();
  std::string read;
  const bool found = result.next() && result.readField("有效期限", read);
  if (!found && result.failed()) return reg.notRead();
  years = std::move(read);
  return Outcome::done(found ? 1 : 0);
}

Outcome storeCategoryWithin(Register& reg, const std::string& oldName, const std::string& newName,
                            const std::string& years, const std::vector<FieldChange>& more) {
  SqliteDB& db = reg.db();
  bool followRename = newName != oldName && !isGridCategory(oldName);
  if (followRename) {
    SqliteDataset same = db.query("SELECT count(*) FROM 类别 WHERE 类别名称 = ?", {oldName});
    int rows = 0;
    if (same.next()) same.readField(1, rows);
    followRename = rows == 1;
  }
  std::string oldYears;
  bool written = categoryYears(reg, oldName, oldYears).ok() &&
                 db.execute("UPDATE 类别 SET 有效期限 = ? WHERE 类别名称 = ?", {years, oldName});
  int followed = 0;
  if (written && followRename) {
    written = db.execute("UPDATE 记录表 SET 资产类别 = ? WHERE 资产类别 = ?", {newName, oldName});
    followed = db.changes();
  }
  written = written &&
            db.execute("UPDATE 类别 SET 类别名称 = ? WHERE 类别名称 = ?", {newName, oldName}) &&
            renameCategorySettings(reg, oldName, newName);
  if (!written) return reg.notWritten();
  std::vector<FieldChange> changes{{"类别名称", oldName, newName}, {"有效期限", oldYears, years}};
  changes.insert(changes.end(), more.begin(), more.end());
  std::string details = describeChanges(changes);
  if (followed > 0) details += "；" + std::to_string(followed) + " 项资产的资产类别随之更改";
  if (!details.empty() && !appendLogEntry(reg, "修改", "类别", newName, details)) {
    return reg.notWritten();
  }
  return Outcome::done();
}

Outcome storeCategory(Register& reg, const std::string& oldName, const std::string& newName,
                      const std::string& years) {
  Transaction transaction(reg.db());
  if (!transaction.begun()) return reg.notWritten();
  Outcome stored = storeCategoryWithin(reg, oldName, newName, years);
  if (!stored.ok()) return stored;
  if (!transaction.commit()) return reg.notWritten();
  return stored;
}

Outcome departmentNames(Register& reg, std::vector<std::string>& names) {
  return readColumn(
      reg, "SELECT * FROM " + quoteIdentifier(schema::kDepartments) + " ORDER BY _ROWID_", names);
}

Outcome storeDepartmentNames(Register& reg, const DepartmentNames& names) {
  SqliteDB& db = reg.db();
  SqliteTable table;
  if (!table.open(schema::kDepartments, db)) return reg.notWritten();
  // All six names or none: a store cut short leaves the old ones.
  Transaction transaction(db);
  bool written = transaction.begun();
  std::vector<std::string> before(kDepartmentNameCount);
  for (int n = 1; n <= kDepartmentNameCount && written; ++n) {
    if (table.goTo(n)) table.readField("部门名称", before[n - 1]);
  }
  // An account that a department takes by its name stays with it.
  std::vector<FieldChange> accounts;
  written = written && keepAccountsOfRenamed(reg, before, names, accounts);
  std::vector<FieldChange> changes;
  for (int n = 1; n <= kDepartmentNameCount && written; ++n) {
    // An empty name sets nothing, and then there is nothing to write.
    const bool set = table.goTo(n) && table.beginEdit() && table.setField("部门名称", names[n - 1]);
    written = !set || table.post();
    if (set) changes.push_back({"部门0" + std::to_string(n), before[n - 1], names[n - 1]});
  }
  if (!written) return reg.notWritten();
  changes.insert(changes.end(), accounts.begin(), accounts.end());
  const std::string details = describeChanges(changes);
  if (!details.empty() && !appendLogEntry(reg, "修改", "部门", {}, details)) {
    return reg.notWritten();
  }
  if (!transaction.commit()) return reg.notWritten();
  return Outcome::done(kDepartmentNameCount);
}

Outcome headingTitle(Register& reg, std::string& title) {
  SqliteTable table;
  if (!table.open(schema::kHeading, reg.db())) return reg.notRead();
  std::string read;
  if (table.first() && !table.readField("标题", read)) return reg.notRead();
  title = std::move(read);
  return Outcome::done();
}

Outcome headingLogo(Register& reg, Bytes& logo) {
  SqliteDataset result = reg.db().query("Select Distinct 标志 from 公司名");
  if (!result.isValid()) return reg.notRead();
  // With no row the read gives no bytes.
  const bool found = result.next();
  if (!found && result.failed()) return reg.notRead();
  Bytes read;
  result.readField("标志", read);
  logo = std::move(read);
  return Outcome::done(found ? 1 : 0);
}

Outcome storeHeading(Register& reg, const std::string& title, const Bytes& logo,
                     ReportHeading& stored) {
  SqliteTable table;
  if (!table.open(schema::kHeading, reg.db()) || !table.first()) return reg.notRead();
  ReportHeading before;
  table.readField("标题", before.title);
  table.readField("标志", before.logo);
  Transaction transaction(reg.db());
  bool written = transaction.begun() && table.beginEdit();
  if (written) {
    // An empty text or empty bytes are left out: that field keeps its value,
    // and with neither set there is nothing to write.
    bool set = table.setField("标题", title);
    if (!logo.empty()) set = table.setField("标志", logo) || set;
    written = !set || table.post();
  }
  if (written) {
    std::string details =
        describeChanges({{"标题", before.title, title.empty() ? before.title : title}});
    if (!logo.empty() && logo != before.logo) {
      details += (details.empty() ? "" : "；") + std::string("标志：已更换（") +
                 std::to_string(logo.size()) + " 字节）";
    }
    written = details.empty() || appendLogEntry(reg, "修改", "报表标题", {}, details);
  }
  written = written && transaction.commit();
  if (!written) transaction.rollback();
  const Outcome outcome = written ? Outcome::done(1) : reg.notWritten();
  // What is stored now, whatever the write did.
  table.reload();
  ReportHeading read;
  table.readField("标题", read.title);
  table.readField("标志", read.logo);
  stored = std::move(read);
  return outcome;
}

Outcome storedPassword(Register& reg, Bytes& enciphered) {
  SqliteTable table;
  if (!table.open(schema::kPassword, reg.db())) return reg.notRead();
  table.first();
  table.readField("口令", enciphered);
  return Outcome::done();
}

Outcome storePassword(Register& reg, const Bytes& enciphered) {
  SqliteTable table;
  Transaction transaction(reg.db());
  // Only that it changed: the log never holds a password, not even enciphered.
  const bool written = transaction.begun() && table.open(schema::kPassword, reg.db()) &&
                       table.first() && table.beginEdit() && table.setField("口令", enciphered) &&
                       table.post() && appendLogEntry(reg, "修改", "口令", {}, "口令已修改") &&
                       transaction.commit();
  if (!written) return reg.notWritten();
  return Outcome::done(1);
}

}  // namespace fa
