#pragma once
// The login window 用户登入: the first and only window until the password
// typed matches the stored one, with the password change in its lower half.
//
// start() runs the window-created steps: it takes the lock on the register,
// collapses and shows the window and checks that the register exists; false
// means the program ends at once (exit code 0). Afterwards loggedIn() is
// emitted on a correct password (the caller takes the register's lock for the
// main window, opens it and destroys this one), and exitRequested(0) after the
// third wrong one. Below the password rows the register chooser switches to
// another register (its lock taken first, the typed password cleared).

#include <QWidget>
#include <memory>

#include "app/InstanceLock.h"
#include "app/RecentRegisters.h"
#include "ui/Messenger.h"

class QLineEdit;
class QPushButton;

namespace fa {

class RegisterChooser;
struct Session;

class LoginWindow final : public QWidget {
  Q_OBJECT

 public:
  // lockName: the executable's file name, which the register's lock is named
  // after (empty: no check that the register is open elsewhere).
  LoginWindow(Session& session, const QString& lockName, QWidget* parent = nullptr);
  ~LoginWindow() override;

  bool start();
  int wrongTries() const { return m_wrongTries; }
  bool isExpanded() const;

  // The lock on the register logged in to, for as long as it is open; null
  // before start() and once taken.
  std::unique_ptr<InstanceLock> takeRegisterLock() { return std::move(m_lock); }
  RegisterChooser* registerChooser() const { return m_chooser; }
  // Logs in to the register at path from now on, when its lock can be taken.
  void switchRegister(const QString& path);

  // Client-area heights of the two states: the password row alone, or with
  // the password change below it; the register chooser below either.
  static constexpr int kPasswordRowsHeight = 76;
  static constexpr int kPasswordChangeHeight = 196;
  static constexpr int kCollapsedHeight = kPasswordRowsHeight + 52;
  static constexpr int kExpandedHeight = kPasswordChangeHeight + 52;

 signals:
  void loggedIn();
  void exitRequested(int code);

 private:
  void logIn();
  void expand();
  void collapse();
  void savePassword();

  void placeChooser(int top);

  Session& m_session;
  QString m_lockName;
  std::unique_ptr<InstanceLock> m_lock;
  RecentRegisters m_recent;
  RegisterChooser* m_chooser = nullptr;
  int m_wrongTries = 0;
  QLineEdit* m_password = nullptr;
  QLineEdit* m_oldPassword = nullptr;
  QLineEdit* m_newPassword = nullptr;
  QLineEdit* m_confirmation = nullptr;
};

// What start() says when the register is missing: the register beside the
// program is asked for there; one named otherwise is named.
Message missingRegisterMessage(const Session& session);

}  // namespace fa
