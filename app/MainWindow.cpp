#include "app/MainWindow.h"

#include "app/Session.h"

namespace fa {

QString mainWindowCaption() {
  return QStringLiteral("固定资产折旧明细表  —— 固定资产折旧明细表开发组 出品");
}

MainWindow::MainWindow(Session& session, QWidget* parent) : QWidget(parent), m_session(session) {
  setObjectName(QStringLiteral("主窗口"));
  setWindowTitle(mainWindowCaption());
  setGeometry(250, 50, 800, 600);
}

}  // namespace fa
