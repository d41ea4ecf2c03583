#pragma once
// The main window: the program's single working window after login.

#include <QWidget>

namespace fa {

struct Session;

class MainWindow final : public QWidget {
  Q_OBJECT

 public:
  explicit MainWindow(Session& session, QWidget* parent = nullptr);

 private:
  Session& m_session;
};

// "固定资产折旧明细表" with the author's credit.
QString mainWindowCaption();

}  // namespace fa
