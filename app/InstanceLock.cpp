#include "app/InstanceLock.h"

#include <QDir>
#include <QStandardPaths>

namespace fa {

InstanceLock::InstanceLock(const QString& name) {
  if (name.isEmpty()) return;
  QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (directory.isEmpty()) directory = QDir::tempPath();
  m_path = directory + QLatin1Char('/') + name + QStringLiteral(".lock");
}

bool InstanceLock::acquire() {
  if (m_path.isEmpty()) return true;
  m_lock = std::make_unique<QLockFile>(m_path);
  // Only a lock of a dead process is stale, however old a live one is.
  m_lock->setStaleLockTime(0);
  if (m_lock->tryLock(0)) return true;
  m_lock.reset();
  return false;
}

void InstanceLock::release() { m_lock.reset(); }

}  // namespace fa
