#include "store/Transaction.h"

#include "store/SqliteDB.h"

namespace fa {

Transaction::Transaction(SqliteDB& db) : m_db(db), m_active(db.execute("BEGIN IMMEDIATE")) {}

Transaction::~Transaction() { rollback(); }

bool Transaction::commit() {
  if (!m_active) return false;
  if (m_db.execute("COMMIT")) {
    m_active = false;
    return true;
  }
  rollback();
  return false;
}

void Transaction::rollback() {
  if (!m_active) return;
  m_db.execute("ROLLBACK");
  m_active = false;
}

}  // namespace fa
