// The user guide's pictures, taken of the program's own windows over a
// register (scripts/screenshots.sh runs it under Xvfb on the sample register):
//
//   fa-guide-screenshots REGISTER OUTPUT_FOLDER LIST_FILE
//
// Each picture is one window (or dialog) as its user sees it, written as
// OUTPUT_FOLDER/<name>.png; LIST_FILE is the sample list the import preview
// shows. Nothing of the pictures' work is stored in the register: every
// question is answered No and every dialog is closed by its 取消 (closing the
// window compacts the register and leaves its backup, as always). Exits 1,
// naming the picture, when a window did not come.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/LoginWindow.h"
#include "app/MainWindow.h"
#include "app/RegisterChooser.h"
#include "app/SummaryWindow.h"
#include "maintenance/AssetPage.h"
#include "testing/RecordingMessenger.h"
#include "ui/AppFont.h"
#include "ui/GridView.h"
#include "ui/QtChinese.h"
#include "ui/Session.h"
#include "ui/TabBand.h"

namespace fa {
namespace {

class Camera {
 public:
  explicit Camera(QString folder) : m_folder(std::move(folder)) {}

  void take(QWidget* widget, const QString& name) { save(widget->grab(), name); }

  // A window with a popup of its own (a menu) drawn where it shows.
  void takeWithPopup(QWidget* window, QWidget* popup, const QString& name) {
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    painter.drawPixmap(window->mapFromGlobal(popup->pos()), popup->grab());
    painter.end();
    save(picture, name);
  }

  // Runs `open`, which shows a modal dialog of type T and waits in it; the
  // dialog is taken once it has had `settleMs` to draw itself, then closed.
  template <typename T = QDialog>
  void takeModal(const std::function<void()>& open, const QString& name, int settleMs = 400) {
    bool taken = false;
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
      if (dialog == nullptr || taken) return;
      taken = true;
      QTimer::singleShot(settleMs, dialog, [this, dialog, name] {
        take(dialog, name);
        dialog->reject();
      });
    });
    poll.start();
    open();
    poll.stop();
    if (!taken) fail(name);
  }

  static void fail(const QString& name) {
    std::fprintf(stderr, "fa-guide-screenshots: no window for %s\n", qPrintable(name));
    std::exit(1);
  }

 private:
  void save(const QPixmap& picture, const QString& name) {
    const QString path = m_folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!picture.save(path)) fail(name);
  }

  QString m_folder;
};

void settle(int ms = 200) {
  QTest::qWait(ms);
  QApplication::processEvents();
}

// Clicks the asset line `row` of the visible grid g (as the user picks a line).
void pick(MainWindow& window, int g, int row, Qt::MouseButton button = Qt::LeftButton) {
  QTableView* body = window.gridView(g)->bodyTable();
  const QModelIndex cell = body->model()->index(row - 2, 0);
  const QPoint at = body->visualRect(cell).center();
  if (button == Qt::LeftButton) {
    QTest::mouseClick(body->viewport(), button, {}, at);
  } else {
    QTest::mousePress(body->viewport(), button, {}, at);
  }
}

int run(const QString& database, const QString& folder, const QString& list) {
  RecordingMessenger messages;
  messages.answers.assign(100, Answer::No);
  Session session;
  session.messenger = &messages;
  session.runDirectory = QFileInfo(database).absolutePath();
  session.databaseFile = QFileInfo(database).absoluteFilePath();
  session.exportDirectory = QDir::tempPath();
  session.openExternally = [](const QUrl&, const Session::LaunchFailed&) { return true; };
  Camera camera(folder);

  {
    QtMessenger shown;
    camera.takeModal([&] { shown.show(nullptr, firstStartMessage(session.databaseFile)); },
                     QStringLiteral("first-start"));
  }
  {
    LoginWindow login(session, QString());
    if (!login.start()) Camera::fail(QStringLiteral("login"));
    settle();
    camera.take(&login, QStringLiteral("login"));
    login.findChild<QPushButton*>(QStringLiteral("按钮2"))->click();
    settle();
    camera.take(&login, QStringLiteral("password"));
  }

  MainWindow window(session);
  window.show();
  settle(400);
  pick(window, 0, 3);  // 服务器: its life ends this month
  settle();
  camera.take(&window, QStringLiteral("schedule"));

  pick(window, 0, 4, Qt::RightButton);  // 投影仪, past its life
  settle();
  camera.takeWithPopup(&window, window.contextMenu(), QStringLiteral("menu"));
  window.contextMenu()->hide();
  camera.takeModal([&] { window.disposals().disposeAtCursor(); }, QStringLiteral("disposal"));

  auto* band = window.findChild<TabBand*>(QStringLiteral("选择夹1"));
  const char* pages[] = {nullptr, "record", "categories", "heading", "departments"};
  for (int page = 1; page <= 4; ++page) {
    band->setCurrentPage(page);
    if (page == 1) pick(window, 0, 2);  // the record page shows the picked asset
    if (page == 2) {                    // the category page shows the chosen category
      auto* box = window.findChild<QComboBox*>(QStringLiteral("组合框4"));
      box->setCurrentIndex(0);
      emit box->activated(0);
    }
    settle();
    camera.take(&window, QString::fromLatin1(pages[page]));
  }

  auto* assets = window.findChild<AssetPage*>();
  assets->transfer().setFileAsker([&](bool) { return QFileInfo(list).absoluteFilePath(); });
  band->setCurrentPage(1);
  camera.takeModal([&] { assets->transfer().importList(); }, QStringLiteral("import"));

  band->setCurrentPage(0);
  settle();
  SummaryWindow* summary = window.showSummary();
  settle(400);
  camera.take(summary, QStringLiteral("summary"));
  summary->tabs()->setCurrentIndex(1);
  settle(400);
  camera.take(summary, QStringLiteral("year"));
  summary->close();

  camera.takeModal<QPrintPreviewDialog>([&] { window.showPrintPreview(); },
                                        QStringLiteral("preview"), 1500);
  window.close();
  return 0;
}

}  // namespace
}  // namespace fa

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: fa-guide-screenshots REGISTER OUTPUT_FOLDER LIST_FILE\n");
    return 2;
  }
  QApplication::setFont(fa::uiFont());
  fa::useChineseForQtTexts(app);
  return fa::run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                 QString::fromLocal8Bit(argv[3]));
}
