#include "app/LoginWindow.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QToolButton>

#include "ui/AppFont.h"
#include "ui/Controls.h"
#include "app/Password.h"
#include "app/RegisterChooser.h"
#include "ui/Session.h"

namespace fa {

namespace {

// The picture of 图形按钮1: a key, drawn so that no image file is needed.
QIcon keyIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0xB0, 0x80, 0x10), 3));
  painter.drawEllipse(QRectF(4, 4, 12, 12));
  painter.drawLine(QPointF(14, 14), QPointF(27, 27));
  painter.drawLine(QPointF(22, 22), QPointF(26, 18));
  painter.drawLine(QPointF(25, 25), QPointF(29, 21));
  return QIcon(pixmap);
}

}  // namespace

LoginWindow::LoginWindow(Session& session, const QString& lockName, QWidget* parent)
    : QWidget(parent),
      m_session(session),
      m_lockName(lockName),
      m_recent(session.recentRegistersFile) {
  setObjectName(QStringLiteral("用户登入"));
  setWindowTitle(QStringLiteral("用户登入"));
  setFont(uiFont());
  setAttribute(Qt::WA_DeleteOnClose, false);
  move(50, 50);
  setFixedSize(250, kCollapsedHeight);

  makeLabel(this, "标签1", {15, 13, 72, 16}, QStringLiteral("请输入口令："));
  m_password = makePasswordEdit(this, "编辑框1", {88, 10, 140, 20});
  auto* login = makeButton(this, "按钮1", {90, 42, 50, 20}, QStringLiteral("确定"));
  auto* change = makeButton(this, "按钮2", {177, 42, 50, 20}, QStringLiteral("修改"));
  auto* picture = placeControl(new QToolButton(this), "图形按钮1", {24, 31, 36, 36});
  picture->setIcon(keyIcon());
  picture->setIconSize({28, 28});
  picture->setAutoRaise(true);
  picture->setFocusPolicy(Qt::NoFocus);

  makeLabel(this, "标签2", {15, 87, 72, 16}, QStringLiteral("输入旧口令："));
  m_oldPassword = makePasswordEdit(this, "编辑框2", {88, 83, 140, 20});
  makeTransparentLabel(this, "透明标签3", {12, 109, 72, 20});
  makeLabel(this, "标签3", {16, 113, 72, 16}, QStringLiteral("输入新口令："));
  m_newPassword = makePasswordEdit(this, "编辑框3", {88, 109, 140, 20});
  makeLabel(this, "标签4", {16, 139, 71, 16}, QStringLiteral("请确认口令："));
  m_confirmation = makePasswordEdit(this, "编辑框4", {88, 135, 140, 20});
  auto* save = makeButton(this, "按钮3", {90, 164, 50, 20}, QStringLiteral("保存"));
  auto* cancel = makeButton(this, "按钮4", {177, 164, 50, 20}, QStringLiteral("取消"));

  // Enter in the password box logs in; the buttons themselves never act as default.
  for (QPushButton* button : {login, change, save, cancel}) button->setAutoDefault(false);
  connect(m_password, &QLineEdit::returnPressed, this, &LoginWindow::logIn);
  connect(login, &QPushButton::clicked, this, &LoginWindow::logIn);
  connect(change, &QPushButton::clicked, this, &LoginWindow::expand);
  connect(save, &QPushButton::clicked, this, &LoginWindow::savePassword);
  // Return in either new-password box stores, as 保存 does.
  connect(m_newPassword, &QLineEdit::returnPressed, this, &LoginWindow::savePassword);
  connect(m_confirmation, &QLineEdit::returnPressed, this, &LoginWindow::savePassword);
  connect(cancel, &QPushButton::clicked, this, &LoginWindow::collapse);

  m_chooser = new RegisterChooser(session, m_recent, this);
  connect(m_chooser, &RegisterChooser::registerChosen, this, &LoginWindow::switchRegister);
}

LoginWindow::~LoginWindow() = default;

bool LoginWindow::start() {
  m_lock = std::make_unique<InstanceLock>(registerLockName(m_lockName, m_session.databasePath()));
  if (!m_lock->acquire()) return false;
  collapse();
  show();
  m_password->setFocus();
  if (!QFile::exists(m_session.databasePath())) {
    m_session.messenger->show(this, missingRegisterMessage(m_session));
    return false;
  }
  return true;
}

Message missingRegisterMessage(const Session& session) {
  // A register named on the command line (or in the data folder) is named back.
  if (session.databasePath() != session.file(QStringLiteral("test.sdb"))) {
    return {
        QStringLiteral("数据库“%1”不存在。").arg(QDir::toNativeSeparators(session.databasePath())),
        QStringLiteral("不能打开数据库"), MessageIcon::Exclamation};
  }
  return {QStringLiteral("数据库不存在,请把程序放在数据库同一目录下运行"),
          QStringLiteral("不能单独运行"), MessageIcon::Exclamation};
}

bool LoginWindow::isExpanded() const { return height() > kCollapsedHeight; }

void LoginWindow::expand() {
  setFixedSize(250, kExpandedHeight);
  placeChooser(kPasswordChangeHeight);
}

void LoginWindow::collapse() {
  setFixedSize(250, kCollapsedHeight);
  placeChooser(kPasswordRowsHeight);
}

void LoginWindow::placeChooser(int top) {
  m_chooser->move(0, top);
  m_chooser->raise();
}

void LoginWindow::switchRegister(const QString& path) {
  const QString name = registerLockName(m_lockName, path);
  if (m_lock == nullptr || name != registerLockName(m_lockName, m_session.databasePath())) {
    auto lock = std::make_unique<InstanceLock>(name);
    if (!lock->acquire()) {
      m_session.messenger->show(this,
                                {QStringLiteral("数据库“%1”已在另一个窗口中打开，不能再次打开。")
                                     .arg(QDir::toNativeSeparators(path)),
                                 QStringLiteral("打开数据库"), MessageIcon::Exclamation});
      m_chooser->showCurrent();
      return;
    }
    m_lock = std::move(lock);  // and the previous register's lock is given up
  }
  m_session.databaseFile = path;
  m_session.storedPassword.clear();
  m_session.assetRegister.close();
  m_password->clear();
  m_password->setFocus();
  m_chooser->showCurrent();
}

void LoginWindow::logIn() {
  switch (checkPassword(m_session, m_password->text())) {
    case LoginCheck::Match:
      m_recent.remember(m_session.databasePath());
      emit loggedIn();
      return;
    case LoginCheck::DatabaseUnreadable:
      m_session.messenger->show(this, unreadableDatabaseMessage(m_session));
      return;
    case LoginCheck::Mismatch:
      break;
  }
  ++m_wrongTries;
  if (m_wrongTries >= 3) {
    m_session.messenger->show(this, {QStringLiteral("不会吧？全部错误... 拜拜！！"),
                                     QStringLiteral("口令错误"), MessageIcon::Question});
    emit exitRequested(0);
    return;
  }
  m_session.messenger->show(
      this, {QStringLiteral("你还剩%1次机会").arg(3 - m_wrongTries), QStringLiteral("口令错误"),
             MessageIcon::Exclamation});
  m_password->setFocus();
}

void LoginWindow::savePassword() {
  const PasswordChange change = changePassword(m_session, m_oldPassword->text(),
                                               m_newPassword->text(), m_confirmation->text());
  m_session.messenger->show(this, change.message);
  // No password stays in a box once it has served: a stored one, or a wrong
  // old one; a refused new one is typed again.
  switch (change.result) {
    case PasswordChange::Result::Stored:
      for (QLineEdit* box : {m_oldPassword, m_newPassword, m_confirmation}) box->clear();
      m_password->setFocus();
      return;
    case PasswordChange::Result::WrongOldPassword:
      m_oldPassword->clear();
      m_oldPassword->setFocus();
      return;
    case PasswordChange::Result::BadNewPassword:
      m_newPassword->clear();
      m_confirmation->clear();
      m_newPassword->setFocus();
      return;
    case PasswordChange::Result::NotStored:
      return;
  }
}

}  // namespace fa
