/*
 * Judges a database at two levels. checkFile() opens a read-only connection of its own from a path
 * and sums up SQLite's answers as one FileState. checkLayout() works on a connection that is
 * already open and collects LayoutProblems, going on after each so that one run reports them
 * together. The basic tables must exist, while the added ones are checked only if present. The
 * describe() functions turn either result into text for the user.
 */
#include "store/DatabaseCheck.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <string_view>

#include "store/Schema.h"
#include "store/Statement.h"

namespace fa {

namespace {

// U+FFFD in UTF-8. checkRows() takes its presence in a text read from a row as the sign of bytes
// that are not GBK.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

FileState stateOf(int rc) {
  // Extended codes keep the primary one in the low byte: SQLITE_BUSY_SNAPSHOT, 517 or 0x205,
  // becomes 5, SQLITE_BUSY.
  switch (rc & 0xFF) {  // primary code of an extended one
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
      return FileState::Healthy;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return FileState::Locked;
    case SQLITE_NOTADB:
      return FileState::NotADatabase;
    default:
      return FileState::Damaged;
  }
}

// Checks that a small table can be read and has enough rows, and that the
// named text columns hold GBK in every row (blobs such as the logo are bytes,
// not texts, and are left alone).
void checkRows(const SqliteDB& db, const char* table, int expected,
               std::initializer_list<const char*> textColumns,
               std::vector<LayoutProblem>& problems) {
  // The fixed order gives a damaged row the same number on each run. The table name is quoted into
  // the text because SQLite cannot bind identifiers.
  SqliteDataset rows = detail::query(
      db.connection(), "SELECT * FROM " + quoteIdentifier(table) + " ORDER BY _ROWID_", {});
  std::vector<int> texts;
  for (const char* column : textColumns) {
    // indexOf counts from 0 and is negative for an absent column, while readField counts from 1.
    if (const int index = rows.indexOf(column); index >= 0) texts.push_back(index + 1);
  }
  int found = 0;
  std::vector<int> damagedRows;
  while (rows.next()) {
    ++found;
    // Stops at the first damaged text, so a row is reported once however many of its columns are
    // bad.
    const bool damaged = std::any_of(texts.begin(), texts.end(), [&](int column) {
      std::string text;
      rows.readField(column, text);
      return text.find(kReplacementCharacter) != std::string::npos;
    });
    if (damaged) damagedRows.push_back(found);
  }
  // Tested after the loop because a read can also break off midway. The count and the rows
  // gathered so far then mean nothing and are dropped.
  if (!rows.isValid() || rows.failed()) {
    problems.push_back({LayoutProblem::Kind::MissingTable, table, {}, 0, 0});
    return;
  }
  if (found < expected) {
    problems.push_back({LayoutProblem::Kind::TooFewRows, table, {}, expected, found});
  }
  for (const int row : damagedRows) {
    // found holds a row number here, counted from 1 in rowid order; for TooFewRows it holds the
    // number of rows.
    problems.push_back({LayoutProblem::Kind::UnreadableText, table, {}, 0, row});
  }
}

void checkAssetColumns(const SqliteDB& db, std::vector<LayoutProblem>& problems) {
  // LIMIT 0 yields the column names without reading an asset.
  SqliteDataset columns = detail::query(
      db.connection(), "SELECT * FROM " + quoteIdentifier(schema::kAssets) + " LIMIT 0", {});
  if (!columns.isValid()) {
    problems.push_back({LayoutProblem::Kind::MissingTable, schema::kAssets, {}, 0, 0});
    return;
  }
  const std::vector<std::string>& names = columns.columnNames();
  // The table must reach at least to the last department column. With columns 10 to 15, as
  // describe() words it, that is fewer than 10 + 6 - 1 = 15 columns.
  bool misplaced = names.size() < schema::kFirstDepartmentColumn + schema::kDepartmentCount - 1u;
  for (const char* column : schema::kAssetColumns) {
    const std::string_view name = column;
    const auto position = std::find(names.begin(), names.end(), name);
    const bool department = name.starts_with("部门");
    if (department) continue;  // addressed by position only
    if (position == names.end()) {
      problems.push_back({LayoutProblem::Kind::MissingColumn, schema::kAssets, column, 0, 0});
      continue;
    }
    // Position counted from 1. A named column sitting among the department positions, say at 12,
    // means the departments are not where the code addresses them.
    const int at = static_cast<int>(position - names.begin()) + 1;
    if (at >= schema::kFirstDepartmentColumn &&
        at < schema::kFirstDepartmentColumn + schema::kDepartmentCount) {
      misplaced = true;
    }
  }
  // Reported once, whether the table is too short, several columns intrude, or both.
  if (misplaced) {
    problems.push_back({LayoutProblem::Kind::MisplacedDepartments, schema::kAssets, {}, 0, 0});
  }
}

}  // namespace

FileState checkFile(const std::string& path, int busyTimeoutMs) {
  struct stat info;
  // Asked first because a failed open is reported as NotADatabase, which would be misleading for a
  // path that leads nowhere.
  if (::stat(path.c_str(), &info) != 0) return FileState::Missing;
  sqlite3* handle = nullptr;
  const int openRc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
  // SQLite can hand back a handle even when the open fails, and it must be closed then too.
  const std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(handle, sqlite3_close_v2);
  if (openRc != SQLITE_OK) return FileState::NotADatabase;
  // A lock held longer than this comes back as SQLITE_BUSY and so as Locked.
  sqlite3_busy_timeout(handle, busyTimeoutMs);
  sqlite3_extended_result_codes(handle, 1);
  sqlite3_stmt* raw = nullptr;
  // SQLite reads the file only when first needed, so contents that are no database show up here or
  // in the step, not at the open.
  int rc = sqlite3_prepare_v2(handle, "PRAGMA quick_check", -1, &raw, nullptr);
  // Declared after connection and therefore destroyed before it, so the statement is finalized
  // first.
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
  if (rc != SQLITE_OK) return stateOf(rc);
  bool clean = true;
  // A sound file gives the single row "ok"; otherwise the rows describe defects. The loop runs on
  // to the end because the last rc is needed below.
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    clean = clean && text != nullptr && std::string_view(text) == "ok";
  }
  // An error that cut the check short outranks the rows seen until then, so a lock met halfway is
  // Locked and not Damaged.
  if (rc != SQLITE_DONE) return stateOf(rc);
  return clean ? FileState::Healthy : FileState::Damaged;
}

std::vector<LayoutProblem> checkAddedTable(const SqliteDB& db, std::string_view table) {
  // The columns each added table is read and written by.
  static const std::map<std::string_view, std::vector<const char*>> kColumns = {
      {"资产处置", {"固定资产名称", "处置月份", "处置方式", "处置收入", "备注"}},
      {"操作记录", {"编号", "时间", "操作", "对象", "名称", "内容"}},
      {"资产折旧", {"固定资产名称", "使用年限", "残值率", "折旧方法"}},
      {"资产期初", {"固定资产名称", "期初月份", "期初累计折旧", "期初已提月数"}},
      {"类别折旧", {"类别名称", "残值率", "折旧方法"}},
      {"结账月份", {"月份", "结账时间", "部门", "类别", "合计"}},
      {"类别税收", {"类别名称", "税收分类", "税收年限", "税收方法", "税收残值率"}},
      {"资产税收", {"固定资产名称", "一次性扣除", "计税基础"}},
      {"折旧科目", {"位置", "科目代码", "科目名称"}},
      {"结账明细", {"月份",  "表格",     "行",     "资产",     "固定资产名称", "数量",
                    "原值",  "已提折旧", "净值",   "月折旧额", "部门1",        "部门2",
                    "部门3", "部门4",    "部门5",  "部门6",    "计提日期",     "月折旧额2",
                    "标记",  "使用年限", "残值率", "折旧方法"}},
  };
  std::vector<LayoutProblem> problems;
  const auto known = kColumns.find(table);
  // A name without an entry above yields no problems, just like a table that does not exist. A new
  // added table therefore needs an entry here and its name in checkLayout()'s list.
  if (known == kColumns.end()) return problems;
  SqliteDataset found = detail::query(
      db.connection(), "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?",
      {std::string(table)});
  int tables = 0;
  if (!found.next() || !found.readField(1, tables) || tables == 0) return problems;
  // The table is known to exist by now, so a failure here means it cannot be read.
  SqliteDataset columns =
      detail::query(db.connection(), "SELECT * FROM " + quoteIdentifier(table) + " LIMIT 0", {});
  if (!columns.isValid()) {
    problems.push_back({LayoutProblem::Kind::MissingTable, std::string(table), {}, 0, 0});
    return problems;
  }
  const std::vector<std::string>& names = columns.columnNames();
  for (const char* column : known->second) {
    // Compared by name alone: further columns and a different order are accepted.
    if (std::find(names.begin(), names.end(), std::string_view(column)) == names.end()) {
      problems.push_back({LayoutProblem::Kind::MissingColumn, std::string(table), column, 0, 0});
    }
  }
  return problems;
}

std::vector<LayoutProblem> checkLayout(const SqliteDB& db) {
  std::vector<LayoutProblem> problems;
  checkAssetColumns(db, problems);
  checkRows(db, schema::kCategories, 3, {"类别名称", "有效期限"}, problems);
  checkRows(db, schema::kHeading, 1, {"标题"}, problems);
  // No text columns are named, so only the presence of a row is checked.
  checkRows(db, schema::kPassword, 1, {}, problems);
  checkRows(db, schema::kDepartments, schema::kDepartmentCount, {"部门名称"}, problems);
  // Each name must be spelled as its key in kColumns, or its check finds nothing to compare.
  for (const char* added : {"资产处置", "操作记录", "资产折旧", "资产期初", "类别折旧", "结账月份",
                            "结账明细", "类别税收", "资产税收", "折旧科目"}) {
    for (LayoutProblem& problem : checkAddedTable(db, added))
      problems.push_back(std::move(problem));
  }
  return problems;
}

std::string describe(const LayoutProblem& problem) {
  const std::string table = "表“" + problem.table + "”";
  switch (problem.kind) {
    case LayoutProblem::Kind::MissingTable:
      return table + "缺失或无法读取";
    case LayoutProblem::Kind::TooFewRows:
      return table + "只有 " + std::to_string(problem.found) + " 行，应有 " +
             std::to_string(problem.expected) + " 行";
    case LayoutProblem::Kind::MissingColumn:
      return table + "缺少“" + problem.column + "”列";
    case LayoutProblem::Kind::MisplacedDepartments:
      return table + "的第 10 至 15 列不是六个部门的列";
    case LayoutProblem::Kind::UnreadableText:
      return table + "第 " + std::to_string(problem.found) + " 行：有文字不是有效的 GBK 编码";
  }
  // Reached only by a value outside the enum. Without a default case, compilers can warn when a
  // new kind is not handled.
  return table;
}

std::string describe(FileState state) {
  switch (state) {
    case FileState::Healthy:
      return "完好";
    case FileState::Missing:
      return "不存在";
    case FileState::NotADatabase:
      return "不是 SQLite 数据库";
    case FileState::Damaged:
      return "已损坏";
    case FileState::Locked:
      return "正被另一个程序使用，请稍后再试";
  }
  return "无法读取";
}

}  // namespace fa
