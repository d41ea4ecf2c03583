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
#include <QUrl>
#include <QString>
#include <functional>
#include <string>

#include "app/Messenger.h"
#include "store/SqliteDB.h"
#include "store/SqliteTable.h"

namespace fa {

struct Session {
  QString runDirectory;  // where test.sdb, test.bak and the exports lie
  Messenger* messenger = nullptr;
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
  // Opens a web page or a file with the desktop's own application (the
  // browser, the spreadsheet program). Tests record instead of opening.
  std::function<bool(const QUrl&)> openExternally = [](const QUrl& url) {
    return QDesktopServices::openUrl(url);
  };

  SqliteDB db;
  SqliteTable table;
  SqliteDataset result;
  Bytes storedPassword;  // the last value read from 密码.口令

  QString file(const QString& name) const { return runDirectory + QLatin1Char('/') + name; }
  QString databasePath() const { return file(QStringLiteral("test.sdb")); }
  // Reopens the connection on test.sdb of the run directory, never creating it.
  bool openDatabase() {
    return db.open(databasePath().toStdString());
  }
};

}  // namespace fa
