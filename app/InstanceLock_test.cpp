#include "app/InstanceLock.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

namespace fa {
namespace {

// The id of a process that has ended.
qint64 deadProcessId() {
  QProcess finished;
  finished.start(QStringLiteral("true"));
  if (!finished.waitForStarted()) return -1;
  const qint64 pid = finished.processId();
  finished.waitForFinished();
  return pid;
}

// A lock file's contents in QLockFile's format.
QByteArray lockContents(qint64 pid, const QString& application) {
  return QByteArray::number(pid) + '\n' + application.toUtf8() + '\n' +
         QSysInfo::machineHostName().toUtf8() + '\n';
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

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

TEST(InstanceLock, OnlyALockOfARunningCopyKeepsTheProgramFromStarting) {
  QTemporaryDir directory;
  ASSERT_TRUE(directory.isValid());
  const qint64 deadPid = deadProcessId();
  ASSERT_GT(deadPid, 0);
  const qint64 ownPid = QCoreApplication::applicationPid();

  enum class Place { Nothing, File, Directory, HeldByRunningCopy };
  struct Case {
    const char* what;
    Place place;
    QByteArray contents;
    bool starts;  // acquire() lets the program start
    bool held;    // and this copy then holds the lock
  } cases[] = {
      {"no lock file", Place::Nothing, {}, true, true},
      {"an empty file", Place::File, {}, true, true},
      {"a file of garbage", Place::File, "\x01\xffno lock\n", true, true},
      {"the lock of a process that has ended", Place::File,
       lockContents(deadPid, QCoreApplication::applicationName()), true, true},
      {"a running process's file written by another program", Place::File,
       lockContents(ownPid, QStringLiteral("another-program")), true, true},
      {"a directory", Place::Directory, {}, true, false},
      {"the lock of a running copy", Place::HeldByRunningCopy, {}, false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    const QString name = QStringLiteral("fa-lock-%1").arg(++n);
    InstanceLock lock(name, directory.path());
    // Another running copy, seen from this one: a live process of this
    // program holding the lock file.
    QLockFile runningCopy(lock.path());
    switch (c.place) {
      case Place::Nothing:
        break;
      case Place::File:
        ASSERT_TRUE(writeFile(lock.path(), c.contents)) << c.what;
        break;
      case Place::Directory:
        ASSERT_TRUE(QDir().mkdir(lock.path())) << c.what;
        break;
      case Place::HeldByRunningCopy:
        ASSERT_TRUE(runningCopy.tryLock(0)) << c.what;
        break;
    }
    EXPECT_EQ(c.starts, lock.acquire()) << c.what;
    EXPECT_EQ(c.held, lock.held()) << c.what;
    if (c.held) {
      // A lock taken over from a file is a real one: the next copy is refused.
      InstanceLock next(name, directory.path());
      EXPECT_FALSE(next.acquire()) << c.what;
    }
    lock.release();
  }
}

// A file system of 64 KiB of its own, mounted at a new directory for as long
// as it lives (root only): a folder that is really read-only or full, which
// permissions alone cannot make for root.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(unsigned long flags) {
    if (!m_directory.isValid()) {
      m_error = "no temporary directory";
      return;
    }
    const QByteArray path = QFile::encodeName(m_directory.path());
    if (::mount("tmpfs", path.constData(), "tmpfs", flags, "size=64k") != 0) {
      m_error = std::strerror(errno);
      return;
    }
    m_mounted = true;
  }
  ~SmallFileSystem() {
    if (m_mounted) ::umount2(QFile::encodeName(m_directory.path()).constData(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return m_mounted; }
  const std::string& error() const { return m_error; }
  QString path() const { return m_directory.path(); }

 private:
  QTemporaryDir m_directory;
  bool m_mounted = false;
  std::string m_error;
};

TEST(InstanceLock, AFolderWhereNoLockCanBeMadeLetsTheProgramStart) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "mounting the small read-only and full file systems of these cases "
                    "takes root";
  }
  struct Case {
    const char* what;
    unsigned long mountFlags;
    bool fill;
  } cases[] = {
      {"a read-only folder", MS_RDONLY, false},
      {"a full folder", 0, true},
  };
  for (const Case& c : cases) {
    SmallFileSystem folder(c.mountFlags);
    if (!folder.mounted()) GTEST_SKIP() << "cannot mount a small file system: " << folder.error();
    if (c.fill) {
      QFile filler(folder.path() + QStringLiteral("/filler"));
      ASSERT_TRUE(filler.open(QIODevice::WriteOnly)) << c.what;
      const QByteArray block(4096, '\0');
      while (filler.write(block) == block.size() && filler.flush()) {
      }
    }
    InstanceLock lock(QStringLiteral("fa-lock"), folder.path());
    EXPECT_TRUE(lock.acquire()) << c.what;
    EXPECT_FALSE(lock.held()) << c.what;
  }
}

}  // namespace
}  // namespace fa
