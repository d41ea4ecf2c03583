/*
 * Walks a table by a list of row ids fetched in advance and turns each field read into a query by
 * row id, so values come fresh from the database while the set of rows stays as last loaded. goTo
 * picks a place in the list, and currentRowId maps it to the id that reads and edits use. A write
 * goes beginInsert or beginEdit, then setField calls, then post, which builds one statement from
 * the set fields and reloads the list.
 */
#include "store/SqliteTable.h"

#include <sqlite3.h>

#include "store/SqliteDB.h"
#include "store/Statement.h"

namespace fa {

namespace {

constexpr size_t kMaxTableNameBytes = 1024;

}  // namespace

bool SqliteTable::load(const std::shared_ptr<sqlite3>& connection, const std::string& table) {
  if (!connection || table.empty() || table.size() > kMaxTableNameBytes) return false;
  const std::string quoted = quoteIdentifier(table);
  // LIMIT 0 gives the column names without reading a row, and does so for an empty table too.
  SqliteDataset names = detail::query(connection, "SELECT * FROM " + quoted + " LIMIT 0", {});
  if (!names.isValid()) return false;
  SqliteDataset ids =
      detail::query(connection, "SELECT _ROWID_ FROM " + quoted + " ORDER BY _ROWID_", {});
  if (!ids.isValid()) return false;
  std::vector<std::int64_t> rowIds;
  while (ids.next()) {
    std::int64_t id = 0;
    ids.readField(1, id);
    rowIds.push_back(id);
  }
  if (ids.failed()) return false;  // a damaged or locked table is no empty one
  // Members change only from here on, after both queries have succeeded, so a failed load leaves
  // the cursor as it was. reload passes m_connection and m_table themselves, which makes the last
  // two assignments self-assignments; both types allow that.
  m_columnNames = names.columnNames();
  m_rowIds = std::move(rowIds);
  m_connection = connection;
  m_table = table;
  return true;
}

bool SqliteTable::open(const std::string& table, const SqliteDB& db) {
  if (!load(db.connection(), table)) return false;
  m_pending.assign(m_columnNames.size(), std::nullopt);
  m_mode = Mode::Browse;
  m_position = 0;
  return true;
}

bool SqliteTable::reload() {
  if (!load(m_connection, m_table)) return false;
  // resize keeps values already set, unlike the assign in open. The position stays a plain number:
  // at position 3 over ids 1, 2, 3, 4, losing id 2 makes id 4 the current row.
  m_pending.resize(m_columnNames.size());
  return true;
}

bool SqliteTable::first() { return goTo(1); }

bool SqliteTable::goTo(int n) {
  if (n <= 0) {
    m_position = 0;
    return false;
  }
  if (n > rowCount()) {
    m_position = rowCount() + 1;
    return false;
  }
  m_position = n;
  return true;
}

std::optional<std::int64_t> SqliteTable::currentRowId() const {
  if (!m_connection || m_position < 1 || m_position > rowCount()) return std::nullopt;
  return m_rowIds[m_position - 1];
}

template <typename T>
bool SqliteTable::readCurrent(const Field& field, T& destination) {
  const std::optional<std::int64_t> rowId = currentRowId();
  const int index = fieldIndex(field, m_columnNames);
  if (!rowId || index < 0) return false;
  SqliteDataset row = detail::query(m_connection,
                                    "SELECT " + quoteIdentifier(m_columnNames[index]) + " FROM " +
                                        quoteIdentifier(m_table) + " WHERE _ROWID_ = ?",
                                    {*rowId});
  if (!row.next()) return false;  // the row no longer exists
  return row.readField(1, destination);
}

bool SqliteTable::readField(const Field& field, std::string& text) {
  return readCurrent(field, text);
}
bool SqliteTable::readField(const Field& field, Bytes& bytes) { return readCurrent(field, bytes); }
bool SqliteTable::readField(const Field& field, int& number) { return readCurrent(field, number); }

bool SqliteTable::beginInsert() {
  if (!m_connection) return false;
  m_pending.assign(m_columnNames.size(), std::nullopt);
  m_mode = Mode::Insert;
  return true;
}

bool SqliteTable::beginEdit() {
  if (!currentRowId()) return false;
  m_pending.assign(m_columnNames.size(), std::nullopt);
  m_mode = Mode::Edit;
  return true;
}

bool SqliteTable::setPending(const Field& field, Value value) {
  const int index = fieldIndex(field, m_columnNames);
  if (!m_connection || index < 0) return false;
  m_pending[index] = std::move(value);
  return true;
}

bool SqliteTable::setField(const Field& field, std::string_view text) {
  if (text.empty()) return false;
  return setPending(field, std::string(text));
}
bool SqliteTable::setField(const Field& field, const Bytes& bytes) {
  if (bytes.empty()) return false;
  return setPending(field, bytes);
}
bool SqliteTable::setField(const Field& field, int number) {
  return setPending(field, static_cast<std::int64_t>(number));
}
bool SqliteTable::setField(const Field& field, std::int64_t number) {
  return setPending(field, number);
}
bool SqliteTable::setField(const Field& field, double number) { return setPending(field, number); }

bool SqliteTable::post() {
  if (m_mode == Mode::Browse || !m_connection) return false;
  std::string columns, placeholders, assignments;
  std::vector<Value> params;
  // The three lists grow in step with params, so the n-th placeholder gets the n-th value. With
  // fields 0 and 2 of three set, an INSERT names two columns with ?,? and leaves column 1 to its
  // default.
  for (size_t i = 0; i < m_pending.size(); ++i) {
    if (!m_pending[i]) continue;
    const std::string name = quoteIdentifier(m_columnNames[i]);
    if (!params.empty()) {
      columns += ",";
      placeholders += ",";
      assignments += ",";
    }
    columns += name;
    placeholders += "?";
    assignments += name + "=?";
    params.push_back(*m_pending[i]);
  }
  if (params.empty()) return false;
  std::string sql;
  if (m_mode == Mode::Insert) {
    sql = "INSERT INTO " + quoteIdentifier(m_table) + "(" + columns + ") VALUES(" + placeholders +
          ")";
  } else {
    const std::optional<std::int64_t> rowId = currentRowId();
    if (!rowId) return false;
    sql = "UPDATE " + quoteIdentifier(m_table) + " SET " + assignments + " WHERE _ROWID_=?";
    // The row id comes last to match the placeholder after WHERE. It is looked up now, not in
    // beginEdit, so a goTo in between changes which row is updated.
    params.push_back(*rowId);
  }
  // A refusal keeps the mode and the pending fields, so the caller can replace a value and post
  // again.
  if (!detail::execute(m_connection, sql, params)) return false;
  m_mode = Mode::Browse;
  m_pending.assign(m_columnNames.size(), std::nullopt);
  // The write has already happened, so post returns true even when this reload fails.
  reload();
  return true;
}

std::vector<std::string> SqliteTable::readAll(bool withHeader) {
  if (!m_connection) return {};
  return detail::readAll(m_connection, m_table, withHeader);
}

}  // namespace fa
