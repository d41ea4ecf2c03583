// fa-register-driver: the test copy of the program as an executable of its
// own, for the tests that run two copies over one register (see
// RegisterDriver.h for the commands).
//
// Usage: fa-register-driver <run directory> [--lock-wait MS]

#include <QApplication>
#include <iostream>

#include "store/SqliteDB.h"
#include "testing/RegisterDriver.h"

int main(int argc, char** argv) {
  // The copies need no fonts: the minimal platform starts them in two thirds
  // of the offscreen platform's time.
  qputenv("QT_QPA_PLATFORM", "minimal");
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  int lockWaitMs = fa::kBusyTimeoutMs;
  bool usable = args.size() >= 2;
  for (qsizetype i = 2; usable && i < args.size(); ++i) {
    if (args[i] == QLatin1String("--lock-wait") && i + 1 < args.size()) {
      lockWaitMs = args[++i].toInt(&usable);
    } else {
      usable = false;
    }
  }
  if (!usable) {
    std::cerr << "usage: fa-register-driver <run directory> [--lock-wait MS]" << std::endl;
    return 2;
  }
  return fa::runRegisterDriver(args[1], lockWaitMs);
}
