#pragma once
// SqliteDB: one connection to an SQLite database file whose texts are GBK.
//
// Every SQL text, bound text, column name and result text is UTF-8 on this
// side and GBK in the file. Values always travel as bound parameters.
// Failures are reported by a false result, an empty result or an unchanged
// destination; nothing here ever shows a message. Not thread-safe: one thread
// uses a connection and the datasets and tables made from it.
//
// Reopening while a dataset or table of the previous connection is still open
// is fine: they keep that connection alive until they are closed or replaced.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/EncodedRow.h"
#include "store/SqliteDataset.h"
#include "store/Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace fa {

class SqliteDB;

// A shared SQLite handle; closed when the last owner lets go.
using Connection = std::shared_ptr<sqlite3>;

// How long a statement waits for another process's lock before failing.
inline constexpr int kBusyTimeoutMs = 5000;

// A statement prepared once and run many times with new parameters: a bulk
// write pays SQLite's parsing once instead of once a row. Keeps its
// connection alive; one thread uses it, as the connection.
class SqliteStatement {
 public:
  SqliteStatement() = default;
  SqliteStatement(SqliteStatement&&) noexcept = default;
  SqliteStatement& operator=(SqliteStatement&&) noexcept = default;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  ~SqliteStatement();

  bool isValid() const { return m_statement != nullptr; }
  // Runs the statement to its end with the row's values, bound where they
  // lie; false as SqliteDB::execute, or when it was never prepared.
  bool run(const EncodedRow& row);
  // The values of the rows one after another, for a statement of many rows.
  bool run(std::span<const EncodedRow* const> rows);

 private:
  friend class SqliteDB;
  SqliteStatement(Connection connection, sqlite3_stmt* statement);

  Connection m_connection;
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> m_statement{nullptr, nullptr};
};

// Rows inserted a group at a time: one INSERT of many rows costs SQLite far
// less than as many INSERTs of one. Rows keep their order. A row is bound
// where it lies, so it must stay unchanged until it has been inserted (by the
// add that fills the group, or by flush). One thread uses it, as the connection.
class GroupedInsert {
 public:
  GroupedInsert() = default;
  // `head` is "INSERT INTO t (a, b)"; every row has `width` values.
  GroupedInsert(SqliteDB& db, const std::string& head, int width);

  bool isValid() const { return m_single.isValid(); }
  // Adds a row; inserts the group when it is full. False when that fails.
  bool add(const EncodedRow& row);
  // Inserts the rows added and not yet inserted.
  bool flush();

  // The rows of one group: a row added is inserted, at the latest, by the
  // add of the kRows-th row after it.
  static constexpr int kRows = 32;

 private:
  SqliteDB* m_db = nullptr;
  std::string m_groupSql;   // prepared when the first group is full
  SqliteStatement m_single;
  SqliteStatement m_group;
  std::vector<const EncodedRow*> m_waiting;
};

class SqliteDB {
 public:
  enum class Mode { ReadWrite, ReadOnly };

  SqliteDB() = default;
  SqliteDB(const SqliteDB&) = delete;
  SqliteDB& operator=(const SqliteDB&) = delete;

  // Closes the connection held, then opens path. Without createIfMissing a
  // missing file fails and is not created. A failed open leaves the object
  // closed. A file that is not a database fails here, not at the first query.
  // A write that a crash cut short is undone on opening, also for ReadOnly
  // (which then opens the file for writing for that moment, when it can).
  bool open(const std::string& path, bool createIfMissing = false, Mode mode = Mode::ReadWrite);
  bool close();
  // How long statements wait for another process's lock, from now on and for
  // later opens (kBusyTimeoutMs until set).
  void setBusyTimeout(int milliseconds);
  // SQLite's words for the last failure on this connection ("database is
  // locked", "attempt to write a readonly database"), in UTF-8, for a reason
  // shown to the user; empty of meaning after a success. A failed statement
  // that a successful one (the ROLLBACK undoing it) followed is still told.
  std::string errorText() const;
  bool isOpen() const { return m_connection != nullptr; }
  const std::string& path() const { return m_path; }

  // Runs one statement with the given parameters. False when closed, when the
  // text is empty, when a text has no GBK form or when SQLite reports an error.
  bool execute(std::string_view sql, const std::vector<Value>& params = {});
  // Rows inserted, updated or deleted by the last such statement that
  // completed on this connection (a failed one leaves the count of the one
  // before); 0 when closed.
  int changes() const;

  // A stamp that differs whenever the data may have changed since it was
  // taken: a commit by another connection (PRAGMA data_version), a write of
  // this one (its total changes), or a new open. For a reader that keeps
  // figures until the file changes; nothing when closed or unreadable.
  struct ChangeStamp {
    std::int64_t opens = 0;
    std::int64_t others = 0;
    std::int64_t own = 0;
    friend bool operator==(const ChangeStamp&, const ChangeStamp&) = default;
  };
  std::optional<ChangeStamp> changeStamp();

  // Prepares a statement to run many times; not valid when the connection is
  // closed or SQLite rejects the text.
  SqliteStatement prepare(std::string_view sql);

  // Prepares a query. When the connection is closed or the statement is
  // rejected, the dataset has no statement: 0 rows, every step reports no row
  // and every read leaves its destination unchanged.
  SqliteDataset query(std::string_view sql, const std::vector<Value>& params = {});

  // Whether the database holds a table of that name; nothing when its schema
  // cannot be read (closed, locked past the wait, damaged).
  std::optional<bool> hasTable(std::string_view name);

  // A text with a blank or ";" is run as SQL, anything else is a table name
  // read in row-id order. Rows come back flattened row by row; NULL gives the
  // empty text; withHeader puts the column names in front. No rows or an
  // error give an empty list.
  std::vector<std::string> readAll(std::string_view tableOrSql, bool withHeader = false);

  // The declared type and collating sequence of a table's column, as SQLite
  // reports them (UTF-8; an undeclared type is empty, the default collation
  // "BINARY"). False, with both left alone, when there is no such column.
  bool columnDeclaration(std::string_view table, std::string_view column, std::string& type,
                         std::string& collation);

  // Compacts the database ("VACUUM").
  bool vacuum();

  // The handle itself, for the table cursor and datasets; null when closed.
  const Connection& connection() const { return m_connection; }

 private:
  Connection m_connection;
  std::string m_path;
  int m_busyTimeoutMs = kBusyTimeoutMs;
  std::string m_failure;     // SQLite's words for the last statement execute() saw fail
  std::int64_t m_opens = 0;  // successful opens of this object, for changeStamp
};

// Quotes an identifier for SQL ("name" with inner quotes doubled).
std::string quoteIdentifier(std::string_view name);

}  // namespace fa
