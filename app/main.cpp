// Program entry: shared state, the login window, then the main window.
//
//   fixed-assets [--db PATH]
//
// Without --db the register is test.sdb beside the program, or in the user's
// data folder when the program's folder cannot be written (an installed
// copy), made there empty on the first start (RegisterLocation.h).

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <cstdio>
#include <optional>

#include "app/LoginWindow.h"
#include "app/MainWindow.h"
#include "app/RecentRegisters.h"
#include "app/RegisterChooser.h"
#include "register/NewRegister.h"
#include "register/RegisterLocation.h"
#include "ui/AppFont.h"
#include "ui/Messenger.h"
#include "ui/QtChinese.h"
#include "ui/Session.h"

namespace {

// The register named by --db PATH; nothing when none is named. False when
// the arguments are anything else.
bool readArguments(const QStringList& arguments, std::optional<QString>& named) {
  if (arguments.size() == 1) return true;
  if (arguments.size() != 3 || arguments[1] != QLatin1String("--db") || arguments[2].isEmpty()) {
    return false;
  }
  named = QFileInfo(arguments[2]).absoluteFilePath();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::optional<QString> named;
  if (!readArguments(QCoreApplication::arguments(), named)) {
    std::fprintf(stderr, "fixed-assets: 参数有误，用法：fixed-assets [--db 数据库文件]\n");
    return 2;
  }
  QApplication::setFont(fa::uiFont());
  // Message-box buttons, calendars and the standard dialogs read Chinese
  // whatever the desktop's locale; without Qt's translation file they stay
  // as the system gives them.
  fa::useChineseForQtTexts(app);

  fa::QtMessenger messenger;
  fa::Session session;
  session.runDirectory = QCoreApplication::applicationDirPath();
  session.messenger = &messenger;
  const fa::RegisterLocation location = fa::defaultRegisterLocation(
      session.runDirectory.toStdString(), fa::UserFolders::fromEnvironment());
  session.exportDirectory = QString::fromStdString(location.exportDirectory);
  QDir().mkpath(session.exportDirectory);  // the data folder, when there is no documents folder
  session.databaseFile = named.value_or(QString::fromStdString(location.database));
  session.recentRegistersFile = fa::defaultRecentRegistersFile();
  // The first start of an installed copy: its register is made in the data
  // folder. A failure leaves no file, and the login window says it is missing.
  const bool madeHere = !named && location.inDataFolder &&
                        !QFileInfo::exists(session.databaseFile) &&
                        fa::createEmptyRegister(location.database).ok();

  auto* login =
      new fa::LoginWindow(session, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
  if (!login->start()) {
    delete login;
    return 0;
  }
  if (madeHere) {
    messenger.show(login, fa::firstStartMessage(session.databaseFile));
  }
  std::unique_ptr<fa::InstanceLock> registerLock;
  std::unique_ptr<fa::MainWindow> mainWindow;
  QObject::connect(login, &fa::LoginWindow::loggedIn, [&] {
    // Held while the main window has the register open: the same register
    // cannot be opened twice, another one can.
    registerLock = login->takeRegisterLock();
    mainWindow = std::make_unique<fa::MainWindow>(session);
    mainWindow->show();
    login->deleteLater();
  });
  QObject::connect(login, &fa::LoginWindow::exitRequested, [&](int code) {
    login->deleteLater();
    QCoreApplication::exit(code);
  });
  const int code = app.exec();
  mainWindow.reset();
  return code;
}
