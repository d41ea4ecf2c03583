#include "register/Disposals.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "register/Amount.h"
#include "register/AssetRules.h"
#include "register/ChangeLog.h"
#include "register/ClosedMonths.h"
#include "register/Register.h"
#include "store/DatabaseCheck.h"
#include "store/GbkCodec.h"
#include "store/SqliteDB.h"
#include "store/SqliteDataset.h"
#include "store/Transaction.h"

namespace fa {

namespace {

constexpr const char* kCreateDisposals =
    "CREATE TABLE IF NOT EXISTS 资产处置 (固定资产名称 TEXT PRIMARY KEY, 处置月份 TEXT NOT NULL, "
    "处置方式 TEXT NOT NULL, 处置收入 TEXT NOT NULL, 备注 TEXT NOT NULL)";

// The row of a disposal replaces the one its asset had; the values follow.
constexpr const char* kInsertDisposal =
    "INSERT OR REPLACE INTO 资产处置 (固定资产名称, 处置月份, 处置方式, 处置收入, 备注)";

// The month of a stored key; one that no valid date has (0/0) when the key is
// no real month.
Date monthOfKey(const std::string& key) { return monthOfStoredText(key).value_or(Date{0, 0, 0}); }

// Why a stored row's month, way or proceeds cannot stand; empty when they can.
std::string storedRowFault(const std::string& month, const std::string& way,
                           const std::string& proceeds) {
  if (!isValidDate(monthOfKey(month))) return "处置月份“" + month + "”不正确";
  if (std::find(kDisposalWays.begin(), kDisposalWays.end(), way) == kDisposalWays.end()) {
    return "处置方式“" + way + "”不正确";
  }
  if (!proceeds.empty() && !isProceeds(proceeds)) return "处置收入“" + proceeds + "”不是金额";
  return {};
}

// The insert of disposal rows, each replacing the one its asset had; the
// table is made by the first disposal. Not valid when either fails.
GroupedInsert disposalInsert(SqliteDB& db) {
  if (!db.execute(kCreateDisposals)) return {};
  return GroupedInsert(db, kInsertDisposal, 5);
}

// The disposal's row in the order kInsertDisposal names its columns.
bool encodeRow(const Disposal& disposal, EncodedRow& row) {
  row.clear();
  return row.addText(disposal.name) && row.addText(storedMonthText(disposal.month)) &&
         row.addText(disposal.way) && row.addText(disposal.proceeds) && row.addText(disposal.note);
}

bool storeRow(SqliteDB& db, const Disposal& disposal) {
  GroupedInsert insert = disposalInsert(db);
  EncodedRow row;
  return insert.isValid() && encodeRow(disposal, row) && insert.add(row) && insert.flush();
}

}  // namespace

std::string foreignDisposalsTable(SqliteDB& db) {
  const std::vector<LayoutProblem> problems = checkAddedTable(db, "资产处置");
  if (problems.empty()) return {};
  const LayoutProblem& first = problems.front();
  if (first.kind == LayoutProblem::Kind::MissingColumn) {
    return "“资产处置”表缺少“" + first.column + "”列，不是本程序的处置表";
  }
  return "“资产处置”表无法读取";
}

bool isProceeds(const std::string& text) { return typedAmount(text).has_value(); }

namespace {

// A disposal row of the table, in the column order of kColumns.
constexpr const char* kColumns = "固定资产名称, 处置月份, 处置方式, 处置收入, 备注";

// The row as a disposal; false when it cannot stand (storedRowFault).
bool disposalOfRow(SqliteDataset& row, Disposal& d) {
  std::string month;
  row.readField(1, d.name);
  row.readField(2, month);
  row.readField(3, d.way);
  row.readField(4, d.proceeds);
  row.readField(5, d.note);
  d.month = monthOfKey(month);
  return storedRowFault(month, d.way, d.proceeds).empty();
}

// The disposals of the query (all when name is empty, else of that asset).
Outcome readRows(SqliteDB& db, const std::string& name, std::vector<Disposal>& disposals) {
  const auto notRead = [&db] { return Outcome::failed(Outcome::Failure::NotRead, db.errorText()); };
  const std::optional<bool> kept = db.hasTable("资产处置");
  if (!kept) return notRead();
  std::vector<Disposal> read;
  // Another tool's table holds no disposals of ours.
  if (*kept && foreignDisposalsTable(db).empty()) {
    // A row counts only beside its asset (IgnoredDisposal).
    const std::string select = std::string("SELECT ") + kColumns +
                               " FROM 资产处置 WHERE EXISTS (SELECT 1 FROM 记录表 WHERE "
                               "记录表.固定资产名称 = 资产处置.固定资产名称)";
    SqliteDataset result =
        name.empty() ? db.query(select) : db.query(select + " AND 固定资产名称 = ?", {name});
    if (!result.isValid()) return notRead();
    while (result.next()) {
      Disposal d;
      if (disposalOfRow(result, d)) read.push_back(std::move(d));
    }
    if (result.failed()) return notRead();
  }
  disposals = std::move(read);
  return Outcome::done(static_cast<int>(disposals.size()));
}

std::vector<FieldChange> loggedFields(const Disposal& d) {
  return {{"处置月份", {}, monthWords(d.month)},
          {"处置方式", {}, d.way},
          {"处置收入", {}, d.proceeds},
          {"备注", {}, d.note}};
}

}  // namespace

std::string disposalFault(const Disposal& disposal) {
  if (std::find(kDisposalWays.begin(), kDisposalWays.end(), disposal.way) == kDisposalWays.end()) {
    return "处置方式“" + disposal.way + "”不正确，应为出售、报废、毁损、捐赠、调出、盘亏或其他";
  }
  if (!isValidDate(disposal.month)) return "处置月份不正确";
  if (!disposal.proceeds.empty() && !isProceeds(disposal.proceeds)) {
    return "处置收入“" + disposal.proceeds + "”不是金额，应如 1,200.50";
  }
  // (A character the file cannot hold is told by the write that fails.)
  if (const std::optional<FieldFault> fault = textFault(disposal.note, kMaxNoteChars);
      fault && *fault != FieldFault::NotStorable) {
    return "备注" + textFaultReason(*fault, kMaxNoteChars);
  }
  return {};
}

std::string disposalText(const Disposal& disposal) {
  return monthWords(disposal.month) + disposal.way;
}

Outcome disposeAsset(Register& reg, const Disposal& disposal) {
  if (const std::string fault = disposalFault(disposal); !fault.empty()) {
    return Outcome::failed(Outcome::Failure::BadDisposal, fault);
  }
  SqliteDB& db = reg.db();
  Transaction transaction(db);
  if (!transaction.begun()) return reg.notWritten();
  if (const std::string foreign = foreignDisposalsTable(db); !foreign.empty()) {
    return Outcome::failed(Outcome::Failure::NotWritten, foreign);
  }
  SqliteDataset assets =
      db.query("SELECT 入厂日期 FROM 记录表 WHERE 固定资产名称 = ?", {disposal.name});
  std::vector<std::string> received;
  while (assets.next()) {
    std::string text;
    assets.readField(1, text);
    received.push_back(text);
  }
  if (!assets.isValid() || assets.failed()) return reg.notRead();
  if (received.empty()) return Outcome::failed(Outcome::Failure::AssetGone, disposal.name);
  if (received.size() > 1) {
    return Outcome::failed(Outcome::Failure::NameNotUnique, disposal.name,
                           static_cast<int>(received.size()));
  }
  const Date receipt = dateOfText(received.front());
  if (receipt != kUnreadableDate &&
      Date{disposal.month.year, disposal.month.month, 1} < Date{receipt.year, receipt.month, 1}) {
    return Outcome::failed(Outcome::Failure::BadDisposal, kBeforeReceiptText);
  }
  Disposal before;
  const Outcome had = readDisposal(reg, disposal.name, before);
  if (!had.ok()) return had;
  // A closed month keeps the disposals it was closed with.
  const std::optional<ClosedPeriod> lastClosed = lastClosedPeriod(db);
  for (const Date& month :
       had.rows == 0 ? std::vector{disposal.month} : std::vector{disposal.month, before.month}) {
    if (const std::string fault = closedDisposalFault(lastClosed, month); !fault.empty()) {
      return Outcome::failed(Outcome::Failure::MonthClosed, fault);
    }
  }
  if (had.rows == 0) {
    DisposalWriter writer(reg);
    if (!writer.add(disposal) || !writer.flush()) return reg.notWritten();
  } else {
    if (!storeRow(db, disposal)) return reg.notWritten();
    const std::string details =
        describeChanges(changesBetween(loggedFields(before), loggedFields(disposal)));
    if (!details.empty() && !appendLogEntry(reg, "修改", "资产处置", disposal.name, details)) {
      return reg.notWritten();
    }
  }
  if (!transaction.commit()) return reg.notWritten();
  return Outcome::done(1);
}

Outcome undoDisposal(Register& reg, const std::string& name) {
  SqliteDB& db = reg.db();
  Transaction transaction(db);
  if (!transaction.begun()) return reg.notWritten();
  if (const std::string foreign = foreignDisposalsTable(db); !foreign.empty()) {
    return Outcome::failed(Outcome::Failure::NotWritten, foreign);
  }
  Disposal before;
  const Outcome had = readDisposal(reg, name, before);
  if (!had.ok()) return had;
  if (had.rows == 0) return Outcome::failed(Outcome::Failure::AssetGone, name);
  if (const std::string fault = closedDisposalFault(db, before.month); !fault.empty()) {
    return Outcome::failed(Outcome::Failure::MonthClosed, fault);
  }
  if (!db.execute("DELETE FROM 资产处置 WHERE 固定资产名称 = ?", {name}) ||
      !appendLogEntry(reg, "撤销处置", "资产", name, describeFields(loggedFields(before), false))) {
    return reg.notWritten();
  }
  if (!transaction.commit()) return reg.notWritten();
  return Outcome::done(1);
}

Outcome readDisposals(Register& reg, std::vector<Disposal>& disposals) {
  return readRows(reg.db(), {}, disposals);
}

Outcome readDisposal(Register& reg, const std::string& name, Disposal& disposal) {
  if (name.empty()) return Outcome::done(0);
  std::vector<Disposal> found;
  const Outcome read = readRows(reg.db(), name, found);
  if (!read.ok() || found.empty()) return read;
  disposal = std::move(found.front());
  return Outcome::done(1);
}

bool renameDisposal(Register& reg, const std::string& from, const std::string& to) {
  const std::optional<bool> kept = reg.db().hasTable("资产处置");
  return kept &&
         (!*kept || reg.db().execute("UPDATE 资产处置 SET 固定资产名称 = ? WHERE 固定资产名称 = ?",
                                     {to, from}));
}

Outcome ignoredDisposals(Register& reg, std::vector<IgnoredDisposal>& ignored) {
  SqliteDB& db = reg.db();
  const std::optional<bool> kept = db.hasTable("资产处置");
  if (!kept) return reg.notRead();
  std::vector<IgnoredDisposal> found;
  if (*kept && foreignDisposalsTable(db).empty()) {
    SqliteDataset rows = db.query(
        "SELECT 固定资产名称, CAST(处置月份 AS TEXT), 处置方式, 处置收入, EXISTS (SELECT 1 FROM "
        "记录表 WHERE 记录表.固定资产名称 = 资产处置.固定资产名称) FROM 资产处置 ORDER BY _ROWID_");
    if (!rows.isValid()) return reg.notRead();
    while (rows.next()) {
      std::string name, month, way, proceeds;
      int exists = 0;
      rows.readField(1, name);
      rows.readField(2, month);
      rows.readField(3, way);
      rows.readField(4, proceeds);
      rows.readField(5, exists);
      std::string reason = exists ? storedRowFault(month, way, proceeds) : "没有这项资产";
      if (!reason.empty()) found.push_back({std::move(name), std::move(reason)});
    }
    if (rows.failed()) return reg.notRead();
  }
  ignored = std::move(found);
  return Outcome::done(static_cast<int>(ignored.size()));
}

std::string ignoredDisposalsText(const std::vector<IgnoredDisposal>& ignored) {
  std::string text = "资产处置中有 " + std::to_string(ignored.size()) + " 行不计入：";
  for (std::size_t i = 0; i < ignored.size(); ++i) {
    if (i > 0) text += "；";
    text += "“" + ignored[i].name + "”（" + ignored[i].reason + "）";
  }
  return text;
}

namespace {

void disposalCounts(sqlite3_context* context, int, sqlite3_value** values) {
  const auto text = [&](int i) {
    const unsigned char* bytes = sqlite3_value_text(values[i]);
    return bytes == nullptr ? std::string() : gbk::toUtf8(reinterpret_cast<const char*>(bytes));
  };
  sqlite3_result_int(context, storedRowFault(text(0), text(1), text(2)).empty() ? 1 : 0);
}

}  // namespace

bool addDisposalCheck(SqliteDB& db) {
  return db.connection() != nullptr &&
         sqlite3_create_function_v2(db.connection().get(), "fa_disposal_counts", 3,
                                    SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, disposalCounts,
                                    nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool removeOrphanDisposals(Register& reg, const std::function<bool(const std::string&)>& isAdded) {
  SqliteDB& db = reg.db();
  const std::optional<bool> kept = db.hasTable("资产处置");
  if (!kept) return false;
  // Another tool's table counts for nothing: nothing in it to take over.
  if (!*kept || !foreignDisposalsTable(db).empty()) return true;
  struct Orphan {
    std::string name, month, way, proceeds, note;
  };
  std::vector<Orphan> orphans;
  {
    SqliteDataset rows = db.query(
        "SELECT 固定资产名称, CAST(处置月份 AS TEXT), 处置方式, 处置收入, 备注 FROM 资产处置 "
        "WHERE NOT EXISTS (SELECT 1 FROM 记录表 WHERE 记录表.固定资产名称 = "
        "资产处置.固定资产名称)");
    if (!rows.isValid()) return false;
    while (rows.next()) {
      Orphan o;
      rows.readField(1, o.name);
      rows.readField(2, o.month);
      rows.readField(3, o.way);
      rows.readField(4, o.proceeds);
      rows.readField(5, o.note);
      if (isAdded(o.name)) orphans.push_back(std::move(o));
    }
    if (rows.failed()) return false;
  }
  for (const Orphan& o : orphans) {
    const std::vector<FieldChange> fields = {{"处置月份", o.month, {}},
                                             {"处置方式", o.way, {}},
                                             {"处置收入", o.proceeds, {}},
                                             {"备注", o.note, {}}};
    if (!db.execute("DELETE FROM 资产处置 WHERE 固定资产名称 = ?", {o.name}) ||
        !appendLogEntry(reg, "删除", "资产处置", o.name, describeFields(fields, true))) {
      return false;
    }
  }
  return true;
}

bool DisposalWriter::add(const Disposal& disposal) {
  if (!m_insert.isValid() && !(m_insert = disposalInsert(m_reg.db())).isValid()) return false;
  if (m_held == kHeld && !flush()) return false;
  if (m_held == m_rows.size()) {
    m_rows.emplace_back();
    m_entries.emplace_back();
  }
  EncodedRow& row = m_rows[m_held];
  EncodedRow& entry = m_entries[m_held];
  if (!encodeRow(disposal, row) ||
      !LogAppender::encode("处置", "资产", disposal.name,
                           describeFields(loggedFields(disposal), false), entry)) {
    return false;
  }
  ++m_held;
  return m_insert.add(row) && m_log.append(entry);
}

bool DisposalWriter::flush() {
  m_held = 0;
  return m_insert.flush() && m_log.flush();
}

bool removeDisposal(Register& reg, const std::string& name) {
  const std::optional<bool> kept = reg.db().hasTable("资产处置");
  return kept &&
         (!*kept || reg.db().execute("DELETE FROM 资产处置 WHERE 固定资产名称 = ?", {name}));
}

}  // namespace fa
