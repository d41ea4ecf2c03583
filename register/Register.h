#pragma once
// Register: the program's data, test.sdb, as one open connection with the
// options every operation shares. The operations themselves are free
// functions beside it (Assets.h, Settings.h, Backup.h, ...), each taking the
// Register and returning an Outcome; all SQL of the program lives in them and
// in store/.
//
// Not thread-safe: one thread uses a Register. Closing is explicit
// (compaction and backup need the file closed); reopen() reconnects with the
// same options.

#include <functional>
#include <string>

#include "register/DateText.h"
#include "register/Outcome.h"
#include "store/SqliteDB.h"

namespace fa {

// A moment of local time, to the second.
struct Moment {
  Date date;
  int hour = 0;
  int minute = 0;
  int second = 0;

  friend bool operator==(const Moment&, const Moment&) = default;
};

struct RegisterOptions {
  // How long an operation waits for another process's lock before it fails.
  int busyTimeoutMs = kBusyTimeoutMs;
  // The local time now: its date for the stored depreciation fields, the
  // moment itself for the change log. Empty: the system's clock.
  std::function<Moment()> now;
};

class Register {
 public:
  explicit Register(RegisterOptions options = {});
  Register(const Register&) = delete;
  Register& operator=(const Register&) = delete;

  // Opens the file at path (never creating it), closing any connection held;
  // ReadOnly for a reader that must not change the file (the tool's reports).
  Outcome open(const std::string& path, SqliteDB::Mode mode = SqliteDB::Mode::ReadWrite);
  // Reopens the file last opened, when it is closed.
  Outcome reopen();
  void close();
  bool isOpen() const { return m_db.isOpen(); }
  // The file last opened (also after close()).
  const std::string& path() const { return m_path; }

  const RegisterOptions& options() const { return m_options; }
  void setBusyTimeout(int milliseconds);
  Moment now() const;
  Date today() const { return now().date; }

  // The connection, for the operations and for the schedule's reads.
  SqliteDB& db() { return m_db; }
  const SqliteDB& db() const { return m_db; }

  // A failure of the last statement as an Outcome, with SQLite's reason.
  Outcome notWritten() const;
  Outcome notRead() const;

 private:
  RegisterOptions m_options;
  SqliteDB m_db;
  std::string m_path;
  SqliteDB::Mode m_mode = SqliteDB::Mode::ReadWrite;
};

}  // namespace fa
