#pragma once
// The strip of the login window that picks the register to log in to: the
// recent registers (数据库列表, by heading and path), 打开… (another register
// file) and 新建… (a new, empty register at a path the user names, never over
// an existing file).
//
// It only proposes: registerChosen(path) asks the login window to switch,
// which may refuse (the register is open in another window); showCurrent()
// then shows what is open again. Tests replace the file dialogs through
// askOpenPath and askNewPath.

#include <QWidget>
#include <functional>

#include "ui/Messenger.h"

class QComboBox;

namespace fa {

class RecentRegisters;
struct Session;

class RegisterChooser final : public QWidget {
  Q_OBJECT

 public:
  RegisterChooser(Session& session, RecentRegisters& recent, QWidget* parent);

  // The list anew: the register open now first, then the recent ones.
  void showCurrent();

  // The file dialogs; an empty path means cancelled.
  std::function<QString()> askOpenPath;
  std::function<QString()> askNewPath;

  static constexpr int kHeight = 52;

 signals:
  void registerChosen(const QString& path);

 private:
  void openOther();
  void createNew();

  Session& m_session;
  RecentRegisters& m_recent;
  QComboBox* m_list;
};

// What the program says on its first start in the user's data folder, where
// it has just made the register at path.
Message firstStartMessage(const QString& path);

}  // namespace fa
