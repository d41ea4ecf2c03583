// Program entry: shared state, the login window, then the main window.

#include <QApplication>
#include <QFileInfo>
#include <QPointer>

#include "ui/AppFont.h"
#include "app/LoginWindow.h"
#include "app/MainWindow.h"
#include "ui/Messenger.h"
#include "ui/QtChinese.h"
#include "ui/Session.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setFont(fa::uiFont());
  // Message-box buttons, calendars and the standard dialogs read Chinese
  // whatever the desktop's locale; without Qt's translation file they stay
  // as the system gives them.
  fa::useChineseForQtTexts(app);

  fa::QtMessenger messenger;
  fa::Session session;
  session.runDirectory = QCoreApplication::applicationDirPath();
  session.messenger = &messenger;

  auto* login = new fa::LoginWindow(
      session, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
  if (!login->start()) {
    delete login;
    return 0;
  }
  std::unique_ptr<fa::MainWindow> mainWindow;
  QObject::connect(login, &fa::LoginWindow::loggedIn, [&] {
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
