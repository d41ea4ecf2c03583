#pragma once
// Transaction: one write transaction on an open SqliteDB, for writes that
// must land together or not at all.
//
// Construction begins it with the write lock taken at once (BEGIN IMMEDIATE),
// waiting out the connection's busy timeout while another process writes;
// begun() tells whether that worked. commit() makes the writes durable. A
// commit that fails (another process still reading when the busy timeout
// ends) rolls back at once: the connection never stays inside a transaction
// that nobody finishes, keeping the lock from every other process and showing
// its own reads writes that are not in the file. Destroyed without a
// successful commit, it rolls back. The SqliteDB must outlive it; reopening
// the connection in between ends the transaction (the old connection's close
// rolls it back).

namespace fa {

class SqliteDB;

class Transaction {
 public:
  explicit Transaction(SqliteDB& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  bool begun() const { return m_active; }
  // True when the writes are in the file; false (and rolled back) otherwise.
  bool commit();
  // Undoes the writes and lets go of the lock; nothing when not begun.
  void rollback();

 private:
  SqliteDB& m_db;
  bool m_active;
};

}  // namespace fa
