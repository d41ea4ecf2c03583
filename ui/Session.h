#pragma once
// What a window works with for the whole run: the run directory, the
// register (test.sdb), the message boxes, the clock and the opener of files
// and web pages.
//
// Created by the program entry before the first window and passed by
// reference to every window; it outlives them all. Tests make their own with
// a temporary run directory, a recording messenger and a fixed clock.

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <functional>
#include <string>

#include "register/Register.h"
#include "register/RegisterLocation.h"
#include "store/SqliteDB.h"
#include "ui/Messenger.h"
#include "ui/WrittenFiles.h"

namespace fa {

struct Session {
  Session()
      : assetRegister(RegisterOptions{
            kBusyTimeoutMs, [this] {
              const QDateTime local = now();
              const QDate day = local.date();
              const QTime time = local.time();
              return Moment{
                  {day.year(), day.month(), day.day()}, time.hour(), time.minute(), time.second()};
            }}) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  QString runDirectory;  // the program's folder: moban.xlsx lies here
  // The open register; empty: test.sdb of the run directory. Its backup lies
  // beside it (backupPathOf).
  QString databaseFile;
  // Where the exports are written by default; empty: the run directory.
  QString exportDirectory;
  // The list of registers opened lately; empty: kept for this run only.
  QString recentRegistersFile;
  Messenger* messenger = nullptr;
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
  // Opens a web page or a file with the desktop's own application (the
  // browser, the spreadsheet program); false when that cannot be started. An
  // opener that starts and fails afterwards calls failedLater (when given) on
  // the window's thread. Tests record instead of opening.
  using LaunchFailed = std::function<void()>;
  std::function<bool(const QUrl&, const LaunchFailed& failedLater)> openExternally =
      openWithDesktop;

  // test.sdb; its clock is `now`.
  Register assetRegister;
  Bytes storedPassword;  // the last value read from 密码.口令

  QString file(const QString& name) const { return runDirectory + QLatin1Char('/') + name; }
  QString databasePath() const {
    return databaseFile.isEmpty() ? file(QStringLiteral("test.sdb")) : databaseFile;
  }
  QString backupPath() const {
    return QString::fromStdString(backupPathOf(databasePath().toStdString()));
  }
  QString exportFile(const QString& name) const {
    return (exportDirectory.isEmpty() ? runDirectory : exportDirectory) + QLatin1Char('/') + name;
  }
  // Opens the register afresh, never creating it. Reads and
  // page switches use the open connection; the window's start, every write and
  // the closing backup open afresh, so that a write sees the file as it is
  // now: a file made read-only since would still take writes through the old
  // descriptor, or (made immutable) keep a journal no connection can read past.
  bool openDatabase() { return assetRegister.open(databasePath().toStdString()).ok(); }
};

}  // namespace fa
