#pragma once
// The change log (table 操作记录): who changed what and when, for auditors.
//
// Every write of the program appends one entry in the same transaction as the
// change it records, so that after any interruption the file holds an entry
// exactly for each change it holds. A refusal or a store that changes nothing
// writes none. The program only appends: nothing changes or removes an entry.
//
// The table is made by the first entry; a file written before it existed, or
// by another tool, simply has none, and reading it gives an empty log. Texts
// are UTF-8 here and GBK in the file, as everywhere in the register.

#include <string>
#include <string_view>
#include <vector>

#include "register/Outcome.h"
#include "register/Register.h"
#include "store/EncodedRow.h"
#include "store/SqliteDB.h"

namespace fa {

class Register;

struct LogEntry {
  std::string time;     // 时间: local time to the second, 2024-06-15 10:00:00
  std::string action;   // 操作: 添加, 修改, 删除
  std::string object;   // 对象: 资产, 类别, 部门, 报表标题, 口令
  std::string name;     // 名称: the asset's or the category's name (after the change)
  std::string details;  // 内容: the fields, "原值：7200 → 8000；数量：2 → 3"

  bool operator==(const LogEntry&) const = default;
};

// A moment as the log stamps it: 2024-06-15 10:00:00.
std::string timeText(const Moment& m);

// One field of a change; `before` or `after` alone for what was added or removed.
struct FieldChange {
  std::string field;
  std::string before;
  std::string after;
};

// "原值：7200 → 8000；数量：2 → 3" for the fields whose values differ; empty when
// none does.
std::string describeChanges(const std::vector<FieldChange>& changes);
// "资产类别：电子设备；数量：2" for the fields of a row added (`after`) or removed
// (`before`).
std::string describeFields(const std::vector<FieldChange>& fields, bool removed);
// The fields of `after` (as describeFields takes them) with each `before`
// the value of the same field in `before` (the same fields in the same
// order): what changed between two states, for describeChanges.
std::vector<FieldChange> changesBetween(const std::vector<FieldChange>& before,
                                        std::vector<FieldChange> after);

// Appends an entry stamped with the register's clock, in the caller's write
// transaction; false when it cannot be written (the caller then does not
// commit, so the change and its entry stand or fall together).
bool appendLogEntry(Register& reg, const std::string& action, const std::string& object,
                    const std::string& name, const std::string& details);

// appendLogEntry for many entries in one transaction (an import logs every
// asset): the table is made and the insert prepared once, on the first.
class LogAppender {
 public:
  explicit LogAppender(Register& reg) : m_reg(reg) {}
  bool append(const std::string& action, const std::string& object, const std::string& name,
              const std::string& details);
  // An entry made by encode, perhaps on another thread; stamped here with the
  // register's clock (which adds its time to the row). Entries are inserted
  // a group at a time: the entry must stay unchanged until flush.
  bool append(EncodedRow& entry);
  // Inserts every entry appended and not yet inserted.
  bool flush() { return m_insert.flush(); }

  // The action, object, name and details of an entry in the file's encoding,
  // on any thread; false when a text has no GBK form.
  static bool encode(std::string_view action, std::string_view object, std::string_view name,
                     std::string_view details, EncodedRow& entry);

 private:
  Register& m_reg;
  GroupedInsert m_insert;
  // The time text of the last entry: a bulk write stamps thousands of
  // entries within the same second.
  std::string m_time;
  Moment m_timeOf;
};

// The entries as RFC 4180 CSV (UTF-8, CRLF) under the header line
// 时间,操作,对象,名称,内容: what the log viewer exports and `log --format csv` prints.
// With byteOrderMark (a file for a spreadsheet), led by the UTF-8 mark.
std::string logAsCsv(const std::vector<LogEntry>& entries, bool byteOrderMark = false);

// An entry's 内容 as a reader wants it: the 入厂日期 and 计提日期 an entry
// holds in their stored form (20261201) shown as 2026-12-01; everything else
// as it is.
std::string readableDetails(const std::string& details);

// The entries, newest first; of one name only when `name` is not empty.
Outcome readChangeLog(Register& reg, const std::string& name, std::vector<LogEntry>& entries);

}  // namespace fa
