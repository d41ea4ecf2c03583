#pragma once
// The login window 用户登入: the first and only window until the password
// typed matches the stored one, with the password change in its lower half.
//
// start() runs the window-created steps: it takes the single-instance lock,
// collapses and shows the window and checks that test.sdb exists; false means
// the program ends at once (exit code 0). Afterwards loggedIn() is emitted on
// a correct password (the caller opens the main window and destroys this
// one), and exitRequested(0) after the third wrong one.

#include <QWidget>
#include <memory>

#include "app/InstanceLock.h"

class QLineEdit;
class QPushButton;

namespace fa {

struct Session;

class LoginWindow final : public QWidget {
  Q_OBJECT

 public:
  // lockName: the executable's file name (empty: no single-instance check).
  LoginWindow(Session& session, const QString& lockName, QWidget* parent = nullptr);
  ~LoginWindow() override;

  bool start();
  int wrongTries() const { return m_wrongTries; }
  bool isExpanded() const;

  // Client-area heights of the two states: the password row alone, or with
  // the password change below it.
  static constexpr int kCollapsedHeight = 76;
  static constexpr int kExpandedHeight = 196;

 signals:
  void loggedIn();
  void exitRequested(int code);

 private:
  void logIn();
  void expand();
  void collapse();
  void savePassword();

  Session& m_session;
  InstanceLock m_lock;
  int m_wrongTries = 0;
  QLineEdit* m_password = nullptr;
  QLineEdit* m_oldPassword = nullptr;
  QLineEdit* m_newPassword = nullptr;
  QLineEdit* m_confirmation = nullptr;
};

}  // namespace fa
