#include "app/InstanceLock.h"

#include <signal.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>

namespace fa {

namespace {

QString runtimeDirectory() {
  const QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return directory.isEmpty() ? QDir::tempPath() : directory;
}

bool processRuns(qint64 pid) {
  // EPERM: the process exists but belongs to another user.
  return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// True when the existing lock file names a process that runs now and that
// wrote it as this program. tryLock has already replaced the lock of a process
// that ended; it keeps whatever it cannot read as a lock (an empty or garbled
// file, a directory) and a lock naming a running process, whichever program
// wrote it.
bool heldByRunningCopy(const QLockFile& lock) {
  qint64 pid = 0;
  QString hostName;
  QString application;
  if (!lock.getLockInfo(&pid, &hostName, &application)) return false;
  return application == QCoreApplication::applicationName() && processRuns(pid);
}

}  // namespace

InstanceLock::InstanceLock(const QString& name)
    : InstanceLock(name, name.isEmpty() ? QString() : runtimeDirectory()) {}

InstanceLock::InstanceLock(const QString& name, const QString& directory) {
  if (name.isEmpty()) return;
  m_path = directory + QLatin1Char('/') + name + QStringLiteral(".lock");
}

bool InstanceLock::acquire() {
  if (m_path.isEmpty()) return true;
  auto lock = std::make_unique<QLockFile>(m_path);
  // Only a lock of a dead process is stale, however old a live one is.
  lock->setStaleLockTime(0);
  bool taken = lock->tryLock(0);
  if (!taken && lock->error() == QLockFile::LockFailedError) {
    if (heldByRunningCopy(*lock)) return false;
    // Not a lock of a running copy: replace it. Removing fails for a
    // directory, and for the lock of a copy that started meanwhile.
    lock->removeStaleLockFile();
    taken = lock->tryLock(0);
    if (!taken && lock->error() == QLockFile::LockFailedError && heldByRunningCopy(*lock)) {
      return false;
    }
  }
  if (taken) m_lock = std::move(lock);
  return true;
}

void InstanceLock::release() { m_lock.reset(); }

QString registerLockName(const QString& programName, const QString& databasePath) {
  if (programName.isEmpty()) return {};
  const QFileInfo file(databasePath);
  const QString canonical = file.canonicalFilePath();
  const QString path = canonical.isEmpty() ? file.absoluteFilePath() : canonical;
  const QByteArray digest =
      QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
  return programName + QLatin1Char('-') + QString::fromLatin1(digest);
}

}  // namespace fa
