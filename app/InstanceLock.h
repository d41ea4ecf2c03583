#pragma once
// Single instance while logging in: a lock file named after the executable's
// file name, in the user's runtime directory (or the temporary directory).
//
// Held from the login window's creation until it is destroyed. A lock left by
// a process that no longer runs does not block.

#include <QLockFile>
#include <QString>
#include <memory>

namespace fa {

class InstanceLock {
 public:
  // name: the executable's file name; an empty name takes no lock.
  explicit InstanceLock(const QString& name);
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // False when another running copy holds the lock.
  bool acquire();
  void release();
  QString path() const { return m_path; }

 private:
  QString m_path;
  std::unique_ptr<QLockFile> m_lock;
};

}  // namespace fa
