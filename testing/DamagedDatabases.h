#pragma once
// Test support: damaged and unexpected database files, each made from a
// healthy new database by one change, and a second process that holds a
// lock on a file.
//
// makeRegister() writes the healthy starting point (password "secret", a small
// register over the three categories); each Damage then spoils the file in
// one way. The cases that need a lock return a LockingProcess that keeps it
// until it is destroyed.

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/GbkCodec.h"
#include "store/Schema.h"
#include "store/SqliteDB.h"
#include "testing/TestDatabase.h"

namespace fa::test {

// Another process with a write transaction open on a database file: BEGIN
// IMMEDIATE and an uncommitted change (others may still read), or BEGIN
// EXCLUSIVE (others can neither read nor write). The transaction is rolled
// back when the object is destroyed.
class LockingProcess {
 public:
  enum class Kind { Write, Exclusive };

  LockingProcess(const std::string& path, Kind kind) {
    // SQL reaches the file as GBK; converted before the fork.
    const std::string begin = *gbk::fromUtf8(
        kind == Kind::Exclusive ? "BEGIN EXCLUSIVE"
                                : "BEGIN IMMEDIATE; UPDATE 部门 SET 部门名称 = 部门名称 || 'x'");
    int ready[2], hold[2];
    if (::pipe(ready) != 0 || ::pipe(hold) != 0) return;
    m_pid = ::fork();
    if (m_pid == 0) {
      ::close(ready[0]);
      ::close(hold[1]);
      sqlite3* db = nullptr;
      char ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                        sqlite3_exec(db, begin.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK
                    ? 1
                    : 0;
      (void)!::write(ready[1], &ok, 1);
      char byte;
      while (::read(hold[0], &byte, 1) > 0) {
      }
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    m_hold = hold[1];
    char ok = 0;
    m_active = m_pid > 0 && ::read(ready[0], &ok, 1) == 1 && ok == 1;
    ::close(ready[0]);
  }
  ~LockingProcess() {
    if (m_hold >= 0) ::close(m_hold);
    if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
  }
  LockingProcess(const LockingProcess&) = delete;
  LockingProcess& operator=(const LockingProcess&) = delete;

  bool active() const { return m_active; }

 private:
  pid_t m_pid = -1;
  int m_hold = -1;
  bool m_active = false;
};

// A database file that cannot be written for as long as the object lives:
// held by another process's write transaction (locked), or read-only.
// active() is false when the file could not be made so; a read-only file
// cannot be made on every file system, a lock always can.
class UnwritableFile {
 public:
  UnwritableFile(const std::string& path, bool locked) {
    if (locked) {
      m_lock = std::make_unique<LockingProcess>(path, LockingProcess::Kind::Write);
    } else {
      m_readOnly = std::make_unique<ReadOnlyFile>(path);
    }
  }

  bool active() const { return m_lock ? m_lock->active() : m_readOnly->active(); }
  // Writable again, before the object ends.
  void release() {
    m_lock.reset();
    m_readOnly.reset();
  }

 private:
  std::unique_ptr<LockingProcess> m_lock;
  std::unique_ptr<ReadOnlyFile> m_readOnly;
};

// Writes a healthy database at path: password "secret", a logo of picture
// bytes, and 600 assets over the three categories, so that 记录表 fills the
// last pages of the file.
inline bool makeRegister(const std::string& path) {
  // The logo's bytes are no GBK text, as a picture file's never are.
  const Bytes logo{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0xFF, 0x80, 0x00, 0xB5};
  if (!schema::createDatabase(path, {"secret", logo}).ok()) return false;
  SqliteDB db;
  if (!db.open(path) || !db.execute("BEGIN")) return false;
  const char* insert =
      "INSERT INTO 记录表 (资产类别, 入厂日期, 计提日期, 固定资产名称, 数量, 原值, 月折旧额, "
      "月折旧额2, 部门01) VALUES (?, '20100110', '20100115', ?, '1', '7200', 108.0, 108.0, 108.0)";
  const char* categories[] = {"电子设备", "生产设备", "运输设备"};
  for (int i = 0; i < 600; ++i) {
    if (!db.execute(insert, {std::string(categories[i % 3]), "资产" + std::to_string(i)})) {
      return false;
    }
  }
  return db.execute("COMMIT");
}

// One way of spoiling a healthy database. `apply` changes the file at path
// and may return a process that keeps a lock on it for the case's lifetime;
// false from `made` means the case cannot be made here (it is skipped).
struct Damage {
  const char* name;
  std::function<std::unique_ptr<LockingProcess>(const std::string& path, bool& made)> apply;
};

namespace damage {

// Runs statements (several, separated by ";") on the file, as another tool would.
inline bool run(const std::string& path, const char* statements) {
  sqlite3* db = nullptr;
  const bool ok =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
      sqlite3_exec(db, gbk::fromUtf8(statements)->c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

inline std::function<std::unique_ptr<LockingProcess>(const std::string&, bool&)> sql(
    const char* statements) {
  return [statements](const std::string& path, bool& made) {
    made = run(path, statements);
    return nullptr;
  };
}

inline std::unique_ptr<LockingProcess> notADatabase(const std::string& path, bool& made) {
  writeFile(path, "固定资产 register, but not an SQLite file\n");
  made = true;
  return nullptr;
}

inline std::unique_ptr<LockingProcess> truncated(const std::string& path, bool& made) {
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
  made = true;
  return nullptr;
}

// Overwrites the last pages, where the register's rows and indexes lie.
inline std::unique_ptr<LockingProcess> damagedPages(const std::string& path, bool& made) {
  std::string bytes = readFile(path);
  const std::size_t from = bytes.size() - 3 * 4096;
  for (std::size_t i = from; i < bytes.size() - 4096; ++i) bytes[i] = static_cast<char>(0xA5);
  writeFile(path, bytes);
  made = true;
  return nullptr;
}

inline std::unique_ptr<LockingProcess> locked(const std::string& path, bool& made,
                                              LockingProcess::Kind kind) {
  auto process = std::make_unique<LockingProcess>(path, kind);
  made = process->active();
  return process;
}

}  // namespace damage

// Every case, in one list for table-driven tests. The read-only case needs a
// ReadOnlyFile kept by the caller, so it is not in this list.
inline std::vector<Damage> damagedDatabases() {
  using damage::sql;
  return {
      {"not a database", damage::notADatabase},
      {"truncated to half", damage::truncated},
      {"damaged register pages", damage::damagedPages},
      {"locked by another process's write transaction",
       [](const std::string& p, bool& made) {
         return damage::locked(p, made, LockingProcess::Kind::Write);
       }},
      {"locked exclusively by another process",
       [](const std::string& p, bool& made) {
         return damage::locked(p, made, LockingProcess::Kind::Exclusive);
       }},
      {"类别 with two rows", sql("DELETE FROM 类别 WHERE _ROWID_ = 3")},
      {"类别 without rows", sql("DELETE FROM 类别")},
      {"部门 with four rows", sql("DELETE FROM 部门 WHERE _ROWID_ > 4")},
      {"公司名 without rows", sql("DELETE FROM 公司名")},
      {"密码 without rows", sql("DELETE FROM 密码")},
      {"记录表 with an extra last column", sql("ALTER TABLE 记录表 ADD COLUMN 备注 TEXT")},
      {"记录表 with an extra column before the departments",
       sql("CREATE TABLE t AS SELECT 资产类别, 入厂日期, 计提日期, 固定资产名称, 数量, 原值, "
           "'' AS 规格, 月折旧额, 月折旧额2, 已提折旧, 部门01, 部门02, 部门03, 部门04, 部门05, "
           "部门06, 净值 FROM 记录表; DROP TABLE 记录表; ALTER TABLE t RENAME TO 记录表")},
      {"记录表 without 月折旧额2", sql("ALTER TABLE 记录表 DROP COLUMN 月折旧额2")},
      // Tables of the names the program adds, made by another tool.
      {"资产处置 of another layout",
       sql("CREATE TABLE 资产处置 (固定资产名称 TEXT, 日期 TEXT, 方式 TEXT); "
           "INSERT INTO 资产处置 SELECT 固定资产名称, '2015-03', '卖' FROM 记录表 LIMIT 1")},
      {"操作记录 of another layout",
       sql("CREATE TABLE 操作记录 (时间 TEXT, 说明 TEXT); INSERT INTO 操作记录 VALUES ('x', 'y')")},
      {"资产折旧 of another layout",
       sql("CREATE TABLE 资产折旧 (固定资产名称 TEXT, 年限 INTEGER); "
           "INSERT INTO 资产折旧 SELECT 固定资产名称, 3 FROM 记录表 LIMIT 1")},
      {"结账月份 of another layout",
       sql("CREATE TABLE 结账月份 (月份 TEXT, 结账时间 TEXT, 说明 TEXT); "
           "INSERT INTO 结账月份 VALUES ('201009', '2010-10-01', '已结')")},
      {"资产税收 of another layout",
       sql("CREATE TABLE 资产税收 (固定资产名称 TEXT, 扣除 TEXT); "
           "INSERT INTO 资产税收 SELECT 固定资产名称, '是' FROM 记录表 LIMIT 1")},
      {"texts that are not valid GBK",
       sql("UPDATE 类别 SET 类别名称 = CAST(x'B5E7D7D3C9E8FF' AS TEXT) WHERE _ROWID_ = 1; "
           "UPDATE 部门 SET 部门名称 = CAST(x'B0ECB9AB' || x'FE' AS TEXT) WHERE _ROWID_ = 2; "
           "UPDATE 公司名 SET 标题 = CAST(x'C4B3C4B3B5' AS TEXT); "
           "UPDATE 记录表 SET 固定资产名称 = CAST(x'B5E7C4D4FF41' AS TEXT) WHERE _ROWID_ = 1")},
  };
}

}  // namespace fa::test
