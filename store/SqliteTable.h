#pragma once
// SqliteTable: a cursor over one table that reads and writes single rows by
// row id.
//
// It keeps a snapshot of the table's row ids in ascending order, refreshed
// only by open, reload and a successful post; positions count from 1 over that
// snapshot (0 before the first row, rows + 1 past the end). Writes gather
// pending fields and run as one INSERT or UPDATE with bound parameters.
// Failures leave destinations unchanged and return false; nothing is shown.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/Value.h"

struct sqlite3;

namespace fa {

class SqliteDB;

class SqliteTable {
 public:
  enum class Mode { Browse, Insert, Edit };

  SqliteTable() = default;
  SqliteTable(const SqliteTable&) = delete;
  SqliteTable& operator=(const SqliteTable&) = delete;

  // Binds the cursor to a table of an open connection: clears pending fields,
  // browse mode, position 0, loads column names and the row-id snapshot. When
  // the connection is closed or the table cannot be read, fails and leaves
  // the cursor as it was.
  bool open(const std::string& table, const SqliteDB& db);

  bool first();
  // 1 <= n <= rows: position n, true; n > rows: past the end; n <= 0: position 0.
  bool goTo(int n);
  int position() const { return m_position; }
  int rowCount() const { return static_cast<int>(m_rowIds.size()); }
  Mode mode() const { return m_mode; }
  const std::vector<std::string>& columnNames() const { return m_columnNames; }

  // Reads one field of the current row. No current row, an unknown field or a
  // row that no longer exists leave the destination unchanged.
  bool readField(const Field& field, std::string& text);
  bool readField(const Field& field, Bytes& bytes);
  bool readField(const Field& field, int& number);

  bool beginInsert();  // needs an open cursor
  bool beginEdit();    // needs a current row

  // Keeps a value for the next post. An empty text or empty bytes set nothing
  // and return false, so that column is left out. Unknown fields fail.
  bool setField(const Field& field, std::string_view text);
  bool setField(const Field& field, const char* text) { return setField(field, std::string_view(text)); }
  bool setField(const Field& field, const Bytes& bytes);
  bool setField(const Field& field, int number);
  bool setField(const Field& field, std::int64_t number);
  bool setField(const Field& field, double number);

  // Writes the pending fields: INSERT in insert mode, UPDATE of the current
  // row in edit mode. With nothing set, outside those modes, when a text has no
  // GBK form or when SQLite refuses, nothing is written and the result is
  // false. On success: browse mode, snapshot reloaded, position kept.
  bool post();

  bool reload();
  std::vector<std::string> readAll(bool withHeader = false);

 private:
  bool load(const std::shared_ptr<sqlite3>& connection, const std::string& table);
  std::optional<std::int64_t> currentRowId() const;
  bool setPending(const Field& field, Value value);
  template <typename T>
  bool readCurrent(const Field& field, T& destination);

  std::shared_ptr<sqlite3> m_connection;
  std::string m_table;
  std::vector<std::string> m_columnNames;
  std::vector<std::int64_t> m_rowIds;
  int m_position = 0;
  Mode m_mode = Mode::Browse;
  std::vector<std::optional<Value>> m_pending;
};

}  // namespace fa
