/*
 * Runs SQL on a GBK database file for callers that speak UTF-8. Query, execute and prepare share
 * one path: the SQL is encoded, prepared and bound, and then either stepped to its end here or
 * handed on as a dataset or reusable statement. Those hold a share of the connection, so closing
 * or reopening a SqliteDB drops only its own share. Bulk writes go through GroupedInsert, which
 * feeds rows by address to two prepared statements, one for a full group and one for the
 * remainder.
 */
#include "store/SqliteDB.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include "store/GbkCodec.h"
#include "store/Statement.h"

namespace fa {

namespace {

// True for whatever stat can see, a directory included; whether it is a database is settled by the
// opening itself.
bool fileExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// Opens path with SQLite and reads its schema, which tells a database from
// any other file at once (SQLite opens lazily). The result code of the first
// failure, or SQLITE_OK with the connection in `opened`.
int openAndCheck(const std::string& path, int flags, int busyTimeoutMs, Connection& opened) {
  sqlite3* handle = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
  // Wrapped before rc is looked at, because sqlite3_open_v2 usually gives a handle even when it
  // fails, and that handle must be closed too.
  Connection connection(handle, [](sqlite3* db) { sqlite3_close_v2(db); });
  if (rc != SQLITE_OK) return rc;
  // Set before the first read, so that the schema check below already waits for another process's
  // lock.
  sqlite3_busy_timeout(handle, busyTimeoutMs);
  // SQLITE_READONLY_ROLLBACK is an extended code. Without this call the check would return plain
  // SQLITE_READONLY and SqliteDB::open could not recognise a leftover journal.
  sqlite3_extended_result_codes(handle, 1);
  const int check =
      sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (check == SQLITE_OK) opened = std::move(connection);
  return check;
}

// Binds parameters 1..n; false when a text has no GBK form or SQLite refuses.
bool bindAll(sqlite3_stmt* statement, const std::vector<Value>& params) {
  for (size_t i = 0; i < params.size(); ++i) {
    // SQLite numbers parameters from 1, so params[0] goes to index 1.
    const int index = static_cast<int>(i) + 1;
    int rc = SQLITE_OK;
    const Value& value = params[i];
    if (std::holds_alternative<std::monostate>(value)) {
      rc = sqlite3_bind_null(statement, index);
    } else if (const auto* number = std::get_if<std::int64_t>(&value)) {
      rc = sqlite3_bind_int64(statement, index, *number);
    } else if (const auto* real = std::get_if<double>(&value)) {
      rc = sqlite3_bind_double(statement, index, *real);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
      std::optional<std::string> bytes = gbk::fromUtf8(*text);
      if (!bytes) return false;
      // The encoded text dies at the end of this branch, long before the statement is stepped, so
      // SQLite has to take its own copy.
      rc = sqlite3_bind_text(statement, index, bytes->data(), static_cast<int>(bytes->size()),
                             SQLITE_TRANSIENT);
    } else if (const auto* blob = std::get_if<Bytes>(&value)) {
      // Blob bytes go in unconverted. They are copied because a dataset is stepped after query has
      // returned, when the caller's params may be gone.
      rc = sqlite3_bind_blob(statement, index, blob->data(), static_cast<int>(blob->size()),
                             SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) return false;
  }
  return true;
}

}  // namespace

namespace detail {

namespace {

// A prepared statement with its parameters bound, or null.
sqlite3_stmt* prepareStatement(sqlite3* db, std::string_view sql,
                               const std::vector<Value>& params) {
  if (db == nullptr || sql.empty()) return nullptr;
  std::optional<std::string> text = gbk::fromUtf8(sql);
  if (!text) return nullptr;
  sqlite3_stmt* statement = nullptr;
  // SQLite accepts a text of only blanks or comments but yields no statement, hence the null check
  // beside the result code. With no tail pointer asked for, only the first statement of the text
  // is run.
  if (sqlite3_prepare_v2(db, text->data(), static_cast<int>(text->size()), &statement, nullptr) !=
          SQLITE_OK ||
      statement == nullptr) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  // More values than placeholders make a bind fail and the statement is given up; placeholders
  // without a value stay NULL.
  if (!bindAll(statement, params)) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  return statement;
}

}  // namespace

SqliteDataset query(const std::shared_ptr<sqlite3>& connection, std::string_view sql,
                    const std::vector<Value>& params) {
  sqlite3_stmt* statement = prepareStatement(connection.get(), sql, params);
  if (statement == nullptr) return SqliteDataset();
  return SqliteDataset(connection, statement);
}

bool execute(const std::shared_ptr<sqlite3>& connection, std::string_view sql,
             const std::vector<Value>& params) {
  sqlite3_stmt* statement = prepareStatement(connection.get(), sql, params);
  if (statement == nullptr) return false;
  int rc;
  do {
    rc = sqlite3_step(statement);
  } while (rc == SQLITE_ROW);
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE;
}

}  // namespace detail

// Doubling the inner quotes keeps them part of the name: a"b becomes "a""b". Working byte by byte
// is sound on UTF-8, where no byte of a multi-byte character equals the quote.
std::string quoteIdentifier(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  quoted += '"';
  return quoted;
}

bool SqliteDB::open(const std::string& path, bool createIfMissing, Mode mode) {
  close();
  if (!createIfMissing && !fileExists(path)) return false;
  int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  // One thread uses a connection (see the header): SQLite's own mutex around
  // every call on it would guard nothing and cost a lock per column read.
  flags |= SQLITE_OPEN_NOMUTEX;
  // A read-only open never gets the create flag, so with createIfMissing a missing file still
  // fails, in SQLite instead of at the check above.
  if (createIfMissing && mode == Mode::ReadWrite) flags |= SQLITE_OPEN_CREATE;
  Connection connection;
  int rc = openAndCheck(path, flags, m_busyTimeoutMs, connection);
  if (rc == SQLITE_READONLY_ROLLBACK) {
    // A process died inside a write and left its journal. A read-only
    // connection cannot undo that write; a read-write one does so on opening
    // (as any later opening would), bringing back the last committed state.
    Connection recovering;
    if (openAndCheck(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, m_busyTimeoutMs,
                     recovering) == SQLITE_OK) {
      // The rollback happened during the check's schema read, so this connection has done its
      // work. It is closed and the path opened again with the caller's flags, so that a read-only
      // request ends read-only. If recovery fails, rc keeps the first error and the open fails.
      recovering.reset();
      rc = openAndCheck(path, flags, m_busyTimeoutMs, connection);
    }
  }
  if (rc != SQLITE_OK) return false;
  m_connection = std::move(connection);
  m_path = path;
  // Counts successful opens only and is not reset by close, so stamps taken before and after a
  // reopen differ.
  ++m_opens;
  return true;
}

void SqliteDB::setBusyTimeout(int milliseconds) {
  // Remembered even while closed, because open hands it to the next connection.
  m_busyTimeoutMs = milliseconds;
  if (m_connection) sqlite3_busy_timeout(m_connection.get(), milliseconds);
}

// A failed query is not recorded in m_failure; its reason comes straight from SQLite and lasts
// until the next call on the connection replaces it.
std::string SqliteDB::errorText() const {
  if (!m_connection) return "the database is not open";
  // A rollback after a failed statement succeeds and leaves SQLite's own text
  // at "not an error": the failure it undid is the reason to give.
  if (sqlite3_errcode(m_connection.get()) == SQLITE_OK && !m_failure.empty()) return m_failure;
  // SQLite names tables and columns in the file's GBK.
  return gbk::toUtf8(sqlite3_errmsg(m_connection.get()));
}

bool SqliteDB::close() {
  const bool wasOpen = m_connection != nullptr;
  // Only this object's share goes. The SQLite handle stays open while a dataset, table or
  // statement still holds it.
  m_connection.reset();
  m_path.clear();
  m_failure.clear();
  return wasOpen;
}

bool SqliteDB::execute(std::string_view sql, const std::vector<Value>& params) {
  if (detail::execute(m_connection, sql, params)) return true;
  if (m_connection && sqlite3_errcode(m_connection.get()) != SQLITE_OK) {
    // Copied at once, since the ROLLBACK that usually follows would replace SQLite's own text.
    m_failure = gbk::toUtf8(sqlite3_errmsg(m_connection.get()));
  }
  return false;
}

// The connection is declared before the statement, so on destruction the statement is finalized
// first and the connection released after it.
SqliteStatement::SqliteStatement(Connection connection, sqlite3_stmt* statement)
    : m_connection(std::move(connection)), m_statement(statement, &sqlite3_finalize) {}

SqliteStatement::~SqliteStatement() = default;

bool SqliteStatement::run(const EncodedRow& row) {
  const EncodedRow* one[] = {&row};
  return run(one);
}

bool SqliteStatement::run(std::span<const EncodedRow* const> rows) {
  sqlite3_stmt* statement = m_statement.get();
  if (statement == nullptr) return false;
  // SQLite refuses to bind to a statement that has been stepped and not reset. Clearing makes
  // parameters that the rows do not reach NULL instead of values from an earlier run.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  bool bound = true;
  // Runs on across the rows: with three values a row, the second row starts at parameter 4. After
  // a failed bind the remaining rows are passed over and nothing is stepped.
  int index = 0;
  for (const EncodedRow* row : rows) {
    for (std::size_t i = 0; bound && i < row->m_values.size(); ++i) {
      const EncodedRow::Slot& value = row->m_values[i];
      ++index;
      int rc = SQLITE_OK;
      switch (value.kind) {
        case EncodedRow::Slot::Null:
          rc = sqlite3_bind_null(statement, index);
          break;
        case EncodedRow::Slot::Real:
          rc = sqlite3_bind_double(statement, index, value.real);
          break;
        case EncodedRow::Slot::Text:
          // SQLITE_STATIC makes no copy: SQLite reads the row's own buffer while stepping, so the
          // row must not change or die before the bindings are cleared below.
          rc = sqlite3_bind_text(statement, index, row->m_bytes.data() + value.offset,
                                 static_cast<int>(value.length), SQLITE_STATIC);
          break;
      }
      bound = rc == SQLITE_OK;
    }
  }
  bool done = bound;
  if (done) {
    int rc;
    do {
      rc = sqlite3_step(statement);
    } while (rc == SQLITE_ROW);
    done = rc == SQLITE_DONE;
  }
  // The rows are not kept beyond the run: their bindings go with it.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return done;
}

// Builds both texts from one row pattern. With width 2 the single statement ends in VALUES(?,?),
// and the loop then appends 31 more such groups for 32 rows and 64 parameters. The single one is
// prepared here, so a wrong head shows at once in isValid.
GroupedInsert::GroupedInsert(SqliteDB& db, const std::string& head, int width) : m_db(&db) {
  std::string values = "(";
  for (int v = 0; v < width; ++v) values += v == 0 ? "?" : ",?";
  values += ")";
  m_groupSql = head + " VALUES" + values;
  m_single = db.prepare(m_groupSql);
  for (int r = 1; r < kRows; ++r) m_groupSql += "," + values;
  m_waiting.reserve(kRows);
}

// Keeps only the row's address. The first 31 adds report true without touching the database; the
// 32nd inserts them all. The list is emptied even when that fails, so the rows of a failed group
// are not tried again.
bool GroupedInsert::add(const EncodedRow& row) {
  m_waiting.push_back(&row);
  if (m_waiting.size() < kRows) return true;
  // Prepared on first need, so a write of fewer than 32 rows never pays for parsing the long text.
  if (!m_group.isValid()) m_group = m_db->prepare(m_groupSql);
  const bool inserted = m_group.run(m_waiting);
  m_waiting.clear();
  return inserted;
}

// Inserts the remainder row by row: of 70 rows, two groups take 64 and this takes 6. After the
// first failure the rest are dropped, while rows already inserted stay unless the caller's
// transaction undoes them.
bool GroupedInsert::flush() {
  bool inserted = true;
  for (const EncodedRow* row : m_waiting) inserted = inserted && m_single.run(*row);
  m_waiting.clear();
  return inserted;
}

SqliteStatement SqliteDB::prepare(std::string_view sql) {
  sqlite3_stmt* statement = detail::prepareStatement(m_connection.get(), sql, {});
  if (statement == nullptr) return {};
  return SqliteStatement(m_connection, statement);
}

int SqliteDB::changes() const { return m_connection ? sqlite3_changes(m_connection.get()) : 0; }

std::optional<SqliteDB::ChangeStamp> SqliteDB::changeStamp() {
  if (!m_connection) return std::nullopt;
  SqliteDataset version = query("PRAGMA data_version");
  std::int64_t others = 0;
  if (!version.next() || !version.readField(1, others)) return std::nullopt;
  // The last two figures belong to one connection and may repeat after a reopen; the count of
  // opens tells such stamps apart.
  return ChangeStamp{m_opens, others, sqlite3_total_changes64(m_connection.get())};
}

SqliteDataset SqliteDB::query(std::string_view sql, const std::vector<Value>& params) {
  return detail::query(m_connection, sql, params);
}

std::vector<std::string> SqliteDB::readAll(std::string_view tableOrSql, bool withHeader) {
  return detail::readAll(m_connection, tableOrSql, withHeader);
}

std::vector<std::string> detail::readAll(const std::shared_ptr<sqlite3>& connection,
                                         std::string_view tableOrSql, bool withHeader) {
  std::string sql;
  if (tableOrSql.find_first_of(" ;") != std::string_view::npos) {
    sql = tableOrSql;
  } else {
    sql = "SELECT * FROM " + quoteIdentifier(tableOrSql) + " ORDER BY _ROWID_";
  }
  SqliteDataset result = query(connection, sql, {});
  std::vector<std::string> items;
  if (!result.isValid()) return items;
  const int width = static_cast<int>(result.columnNames().size());
  bool any = false;
  while (result.next()) {
    // The header waits for the first row, so an empty result stays an empty list even with
    // withHeader.
    if (!any && withHeader) items = result.columnNames();
    any = true;
    for (int column = 1; column <= width; ++column) {
      // A fresh text for each field: a value that could not be read adds an empty item, and each
      // row keeps its full width.
      std::string text;
      result.readField(column, text);
      items.push_back(std::move(text));
    }
  }
  if (!any || result.failed()) items.clear();  // an error midway gives no partial list
  return items;
}

bool SqliteDB::columnDeclaration(std::string_view table, std::string_view column, std::string& type,
                                 std::string& collation) {
  const std::optional<std::string> gbkTable = gbk::fromUtf8(table);
  const std::optional<std::string> gbkColumn = gbk::fromUtf8(column);
  if (!m_connection || !gbkTable || !gbkColumn) return false;
  const char* declared = nullptr;
  const char* sequence = nullptr;
  // Both results point into memory owned by SQLite, so they are converted below before another
  // call can change them. The declared type is null for a column without one.
  if (sqlite3_table_column_metadata(m_connection.get(), "main", gbkTable->c_str(),
                                    gbkColumn->c_str(), &declared, &sequence, nullptr, nullptr,
                                    nullptr) != SQLITE_OK) {
    return false;
  }
  type = gbk::toUtf8(declared ? declared : "");
  collation = gbk::toUtf8(sequence ? sequence : "");
  return true;
}

// SQLite refuses to VACUUM inside an open transaction, so this then returns false.
bool SqliteDB::vacuum() { return execute("VACUUM"); }

std::optional<bool> SqliteDB::hasTable(std::string_view name) {
  SqliteDataset found = query(
      "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {std::string(name)});
  int tables = 0;
  // count(*) gives one row even when nothing matches, so a missing row means that the schema could
  // not be read, not that the table is absent.
  if (!found.next() || !found.readField(1, tables)) return std::nullopt;
  return tables > 0;
}

}  // namespace fa
