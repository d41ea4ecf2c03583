#pragma once
// SqliteDataset: the result of one query, read forward row by row.
//
// Made by SqliteDB::query. Move-only; owns its prepared statement and keeps
// the connection it came from alive. A failed query yields a dataset without
// a statement: count 0, next false, reads leave their destination unchanged.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/Value.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace fa {

class SqliteDataset {
 public:
  SqliteDataset() = default;
  SqliteDataset(std::shared_ptr<sqlite3> connection, sqlite3_stmt* statement);
  SqliteDataset(SqliteDataset&&) noexcept = default;
  SqliteDataset& operator=(SqliteDataset&&) noexcept = default;
  SqliteDataset(const SqliteDataset&) = delete;
  SqliteDataset& operator=(const SqliteDataset&) = delete;
  ~SqliteDataset();

  bool isValid() const { return m_statement != nullptr; }

  // Counts the rows by stepping through all of them, then stands before the
  // first row again. False for a failed query.
  bool rewind();
  // Steps once; the first call after rewind (or after the query) lands on row 1.
  bool next();
  // The count found by the last rewind; 0 before any rewind.
  int count() const { return m_count; }
  bool onRow() const { return m_onRow; }
  // True when the last step stopped on an error (a damaged file, another
  // process's lock) instead of at the end: the rows seen so far are not all.
  bool failed() const { return m_failed; }

  // Column names of the result, UTF-8.
  const std::vector<std::string>& columnNames() const { return m_columnNames; }

  // Reads a field of the current row. With no current row the destination
  // receives the empty value of its kind; for an unknown field or a failed
  // query it is left unchanged. Text reads give SQLite's own text form of the
  // value (a REAL gives 15 significant digits, see SqliteText.h); NULL gives
  // the empty text.
  bool readField(const Field& field, std::string& text);
  bool readField(const Field& field, Bytes& bytes);
  bool readField(const Field& field, int& number);
  bool readField(const Field& field, std::int64_t& number);
  bool readField(const Field& field, double& number);

  // The index (from 0) of a field in this result, or -1; lets hot loops look
  // a name up once and read by position afterwards.
  int indexOf(const Field& field) const;

  // For hot loops: appends the text readField gives for the field at `index`
  // (from indexOf) of the current row to `out`, so that a row's texts can
  // share one buffer. Appends nothing without a current row or for an index
  // outside the result.
  void appendText(int index, std::string& out);
  // The bytes of the field at `index` of the current row as stored (GBK),
  // when it holds a TEXT value; false for any other kind of value.
  bool storedText(int index, std::string_view& bytes);

  // For hot loops that take a number as a number: the field at `index` of
  // the current row as stored, from which appendText makes its text (a
  // BLOB counts as its bytes, as there). The bytes stay valid until the next
  // step. False, with `value` unchanged, without a current row or for an
  // index outside the result.
  struct StoredValue {
    enum class Kind : std::uint8_t { Null, Integer, Real, Text };
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view bytes;  // GBK
  };
  bool storedValue(int index, StoredValue& value);

  // Finalises the statement and empties the object.
  bool close();

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  int column(const Field& field) const;
  sqlite3_value* rowValue(int index) const;

  std::shared_ptr<sqlite3> m_connection;
  std::unique_ptr<sqlite3_stmt, StatementDeleter> m_statement;
  std::vector<std::string> m_columnNames;
  int m_count = 0;
  bool m_onRow = false;
  bool m_failed = false;
};

}  // namespace fa
