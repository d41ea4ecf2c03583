#pragma once
// One copy of the program per register: a lock file named after the
// executable's file name and the register (registerLockName), in the user's
// runtime directory (or the temporary directory).
//
// Held from the login window's start until the main window on that register
// closes; the login window moves it when the user picks another register. Only a lock
// of another running copy of this program blocks: a lock left by a process
// that no longer runs, or a file at the lock's place that is no lock at all
// (empty, unreadable, written by something else), is replaced. When no lock
// can be made (a directory in the way, a folder that is read-only or full),
// the program starts without one: a second copy is then not detected, which
// is better than a program that never starts.

#include <QLockFile>
#include <QString>
#include <memory>

namespace fa {

class InstanceLock {
 public:
  // name: the executable's file name; an empty name takes no lock.
  explicit InstanceLock(const QString& name);
  // The same lock file kept in `directory` instead of the runtime directory.
  InstanceLock(const QString& name, const QString& directory);
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // False only when another running copy holds the lock; true when this
  // one took it, and when it could not be made (see above).
  bool acquire();
  void release();
  // True while this one holds the lock file.
  bool held() const { return m_lock != nullptr; }
  QString path() const { return m_path; }

 private:
  QString m_path;
  std::unique_ptr<QLockFile> m_lock;
};

// The name of the lock on one register: the executable's file name and a
// digest of the register's absolute path (links resolved), so that two
// registers can be open at once and the same one only once. An empty
// programName gives an empty name (no lock).
QString registerLockName(const QString& programName, const QString& databasePath);

}  // namespace fa
