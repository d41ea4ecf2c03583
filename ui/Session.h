#pragma once
// The state the program shares between its windows for the whole run: the
// run directory, the one database connection, table cursor and query result,
// the message boxes, and the clock.
//
// Created by the program entry before the first window and passed by
// reference to every window; it outlives them all. Tests make their own with
// a temporary run directory, a recording messenger and a fixed clock.

#include <QDateTime>
#include <QDesktopServices>
#include <QString>
#include <QUrl>
#include <functional>
#include <string>

#include "ui/Messenger.h"
#include "register/Register.h"
#include "store/SqliteDB.h"

namespace fa {

struct Session {
  Session()
      : assetRegister(RegisterOptions{kBusyTimeoutMs, [this] {
                                        const QDate today = now().date();
                                        return Date{today.year(), today.month(), today.day()};
                                      }}) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  QString runDirectory;  // where test.sdb, test.bak and the exports lie
  Messenger* messenger = nullptr;
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
  // Opens a web page or a file with the desktop's own application (the
  // browser, the spreadsheet program). Tests record instead of opening.
  std::function<bool(const QUrl&)> openExternally = [](const QUrl& url) {
    return QDesktopServices::openUrl(url);
  };

  // test.sdb; its clock is `now`.
  Register assetRegister;
  Bytes storedPassword;  // the last value read from 密码.口令

  QString file(const QString& name) const { return runDirectory + QLatin1Char('/') + name; }
  QString databasePath() const { return file(QStringLiteral("test.sdb")); }
  // Reopens the connection on test.sdb of the run directory, never creating it.
  bool openDatabase() { return assetRegister.open(databasePath().toStdString()).ok(); }
};

}  // namespace fa
