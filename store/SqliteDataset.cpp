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

void SqliteDataset::appendText(int index, std::string& out) {
  if (!m_onRow || index < 0 || index >= static_cast<int>(m_columnNames.size())) return;
  sqlite3_stmt* statement = m_statement.get();
  // Numbers are read as numbers and written out here: SQLite would otherwise
  // convert each into a text of its own inside the statement.
  char number[kNumberTextCapacity];
  switch (sqlite3_column_type(statement, index)) {
    case SQLITE_NULL:
      return;
    case SQLITE_INTEGER:
      out.append(number, integerText(sqlite3_column_int64(statement, index), number));
      return;
    case SQLITE_FLOAT:
      out.append(number, realText(sqlite3_column_double(statement, index), number));
      return;
    default: {
      const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
      const int size = sqlite3_column_bytes(statement, index);
      if (bytes != nullptr) gbk::appendUtf8(std::string_view(bytes, size), out);
      return;
    }
  }
}

bool SqliteDataset::storedText(int index, std::string_view& bytes) {
  if (!m_onRow || index < 0 || index >= static_cast<int>(m_columnNames.size())) return false;
  sqlite3_stmt* statement = m_statement.get();
  if (sqlite3_column_type(statement, index) != SQLITE_TEXT) return false;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
  bytes = std::string_view(text ? text : "", sqlite3_column_bytes(statement, index));
  return true;
}

bool SqliteDataset::readField(const Field& field, std::string& text) {
  const int i = column(field);
  if (i < 0) return false;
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
  if (data != nullptr) bytes.assign(data, data + size);
  return true;
}

bool SqliteDataset::readField(const Field& field, int& number) {
  const int i = column(field);
  if (i < 0) return false;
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
  m_statement.reset();
  m_connection.reset();
  m_columnNames.clear();
  m_count = 0;
  m_onRow = false;
  m_failed = false;
  return had;
}

}  // namespace fa
