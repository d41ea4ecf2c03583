/*
 * Steps through one prepared statement and hands out the current row's fields as text, bytes or
 * numbers, turning stored GBK into UTF-8 where text is read. next() moves the statement and sets
 * m_onRow, which the reads consult before they ask SQLite for a value. Fields are resolved to an
 * index against the column names cached by the constructor. A false from next() can mean the end
 * or an error, so a loop over it needs a look at failed() afterwards.
 */
#include "store/SqliteDataset.h"

#include <sqlite3.h>

#include "store/GbkCodec.h"
#include "store/SqliteText.h"

namespace fa {

void SqliteDataset::StatementDeleter::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SqliteDataset::SqliteDataset(std::shared_ptr<sqlite3> connection, sqlite3_stmt* statement)
    : m_connection(std::move(connection)), m_statement(statement) {
  const int columns = sqlite3_column_count(statement);
  m_columnNames.reserve(columns);
  for (int i = 0; i < columns; ++i) {
    const char* name = sqlite3_column_name(statement, i);
    // Converted once here, so that lookups by name work on UTF-8 names. A null name, which SQLite
    // returns when memory runs out, still takes a slot, so index i keeps meaning result column i.
    m_columnNames.push_back(gbk::toUtf8(name ? name : ""));
  }
}

SqliteDataset::~SqliteDataset() = default;

bool SqliteDataset::rewind() {
  m_onRow = false;
  m_count = 0;
  if (!m_statement) return false;
  sqlite3_stmt* statement = m_statement.get();
  sqlite3_reset(statement);
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) ++m_count;
  // Leaves the statement before row 1 for the following next(). Success is judged by rc from the
  // loop: three rows and SQLITE_DONE give count 3 and true, while a lock met after two rows gives
  // count 2, false and failed() true.
  sqlite3_reset(statement);
  m_failed = rc != SQLITE_DONE;
  return !m_failed;
}

bool SqliteDataset::next() {
  if (!m_statement) return false;
  const int rc = sqlite3_step(m_statement.get());
  m_onRow = rc == SQLITE_ROW;
  m_failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
  return m_onRow;
}

int SqliteDataset::indexOf(const Field& field) const {
  return m_statement ? fieldIndex(field, m_columnNames) : -1;
}

int SqliteDataset::column(const Field& field) const { return indexOf(field); }

// The field's value in the current row, or null without a row or for an
// index outside the result. The row's values are read through the value
// interfaces, which spare each read the statement's checks: the connection
// is used by one thread at a time (it is opened without its own mutex), and
// the value lives until the next step like a column read's result.
sqlite3_value* SqliteDataset::rowValue(int index) const {
  if (!m_onRow || index < 0 || index >= static_cast<int>(m_columnNames.size())) return nullptr;
  return sqlite3_column_value(m_statement.get(), index);
}

void SqliteDataset::appendText(int index, std::string& out) {
  sqlite3_value* value = rowValue(index);
  if (value == nullptr) return;
  // Numbers are read as numbers and written out here: SQLite would otherwise
  // convert each into a text of its own inside the statement.
  char number[kNumberTextCapacity];
  switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
      return;
    case SQLITE_INTEGER:
      out.append(number, integerText(sqlite3_value_int64(value), number));
      return;
    case SQLITE_FLOAT:
      out.append(number, realText(sqlite3_value_double(value), number));
      return;
    default: {
      // TEXT and BLOB both end here. The text call comes before the size call because it may
      // convert the value, and the size has to describe the converted bytes.
      const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
      const int size = sqlite3_value_bytes(value);
      if (bytes != nullptr) gbk::appendUtf8(std::string_view(bytes, size), out);
      return;
    }
  }
}

bool SqliteDataset::storedText(int index, std::string_view& bytes) {
  sqlite3_value* value = rowValue(index);
  if (value == nullptr || sqlite3_value_type(value) != SQLITE_TEXT) return false;
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  bytes = std::string_view(text ? text : "", sqlite3_value_bytes(value));
  return true;
}

// Sets the kind and just the member that belongs to it. A struct reused after an Integer keeps its
// old integer when the next value is Null, so callers must look at kind first.
bool SqliteDataset::storedValue(int index, StoredValue& stored) {
  sqlite3_value* value = rowValue(index);
  if (value == nullptr) return false;
  switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
      stored.kind = StoredValue::Kind::Null;
      return true;
    case SQLITE_INTEGER:
      stored.kind = StoredValue::Kind::Integer;
      stored.integer = sqlite3_value_int64(value);
      return true;
    case SQLITE_FLOAT:
      stored.kind = StoredValue::Kind::Real;
      stored.real = sqlite3_value_double(value);
      return true;
    default: {
      stored.kind = StoredValue::Kind::Text;
      const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
      const int size = sqlite3_value_bytes(value);
      stored.bytes = bytes != nullptr ? std::string_view(bytes, size) : std::string_view();
      return true;
    }
  }
}

bool SqliteDataset::readField(const Field& field, std::string& text) {
  const int i = column(field);
  if (i < 0) return false;
  // Clearing first covers the case without a row: appendText then adds nothing, and the caller
  // gets an empty text and true.
  text.clear();
  appendText(i, text);
  return true;
}

bool SqliteDataset::readField(const Field& field, Bytes& bytes) {
  const int i = column(field);
  if (i < 0) return false;
  bytes.clear();
  if (!m_onRow) return true;
  const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_statement.get(), i));
  const int size = sqlite3_column_bytes(m_statement.get(), i);
  // SQLite returns a null pointer for a zero-length BLOB as well as for NULL, so both leave the
  // bytes empty.
  if (data != nullptr) bytes.assign(data, data + size);
  return true;
}

bool SqliteDataset::readField(const Field& field, int& number) {
  const int i = column(field);
  if (i < 0) return false;
  // A stored NULL reads as 0 too. sqlite3_column_int keeps the low 32 bits of a wider integer, so
  // 4294967297 arrives as 1; the 64-bit overload gives it whole.
  number = m_onRow ? sqlite3_column_int(m_statement.get(), i) : 0;
  return true;
}

bool SqliteDataset::readField(const Field& field, std::int64_t& number) {
  const int i = column(field);
  if (i < 0) return false;
  number = m_onRow ? sqlite3_column_int64(m_statement.get(), i) : 0;
  return true;
}

bool SqliteDataset::readField(const Field& field, double& number) {
  const int i = column(field);
  if (i < 0) return false;
  number = m_onRow ? sqlite3_column_double(m_statement.get(), i) : 0.0;
  return true;
}

bool SqliteDataset::close() {
  const bool had = m_statement != nullptr;
  // The statement goes before the connection, since SQLite does not fully close a database that
  // still has unfinalised statements. A second close finds no statement and returns false.
  m_statement.reset();
  m_connection.reset();
  m_columnNames.clear();
  m_count = 0;
  m_onRow = false;
  m_failed = false;
  return had;
}

}  // namespace fa
