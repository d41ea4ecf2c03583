#include "app/InstanceLock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSysInfo>

namespace fa {
namespace {

TEST(InstanceLock, SecondHolderOfTheSameNameIsRefusedUntilTheFirstReleases) {
  const QString name = QStringLiteral("fa-lock-test-%1").arg(QCoreApplication::applicationPid());
  InstanceLock first(name);
  InstanceLock second(name);
  ASSERT_TRUE(first.acquire());
  EXPECT_FALSE(second.acquire());
  first.release();
  EXPECT_TRUE(second.acquire());
  second.release();
}

TEST(InstanceLock, AStaleLockOfADeadProcessDoesNotBlock) {
  const QString name = QStringLiteral("fa-stale-test-%1").arg(QCoreApplication::applicationPid());
  InstanceLock lock(name);
  // A lock file in QLockFile's format naming a process that has ended.
  QProcess finished;
  finished.start(QStringLiteral("true"));
  ASSERT_TRUE(finished.waitForStarted());
  const qint64 deadPid = finished.processId();
  ASSERT_TRUE(finished.waitForFinished());
  QFile file(lock.path());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::number(deadPid) + "\ntrue\n" + QSysInfo::machineHostName().toUtf8() +
             "\n");
  file.close();
  EXPECT_TRUE(lock.acquire());
  lock.release();
}

TEST(InstanceLock, EmptyNameTakesNoLock) {
  InstanceLock a{QString()};
  InstanceLock b{QString()};
  EXPECT_TRUE(a.acquire());
  EXPECT_TRUE(b.acquire());
}

}  // namespace
}  // namespace fa
