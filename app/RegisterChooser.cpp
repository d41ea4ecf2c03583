/*
 * Lets the user pick a register from a list, open another file or create a new one. Each way ends
 * in registerChosen with an absolute path; nothing here switches the session's database. The list
 * mirrors the session only when showCurrent runs, so the receiver of the signal has to call it
 * after a switch, and also after a refusal, to put the selection back.
 */
#include "app/RegisterChooser.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

#include "app/RecentRegisters.h"
#include "register/NewRegister.h"
#include "ui/Controls.h"
#include "ui/Session.h"

namespace fa {

namespace {

const QString kFilter = QStringLiteral("数据库文件 (*.sdb);;所有文件 (*)");

QString startFolder(const Session& session) {
  return QFileInfo(session.databasePath()).absolutePath();
}

}  // namespace

RegisterChooser::RegisterChooser(Session& session, RecentRegisters& recent, QWidget* parent)
    : QWidget(parent), m_session(session), m_recent(recent) {
  setObjectName(QStringLiteral("数据库选择"));
  // It covers the password change's rows while the window is collapsed.
  setAutoFillBackground(true);
  resize(250, kHeight);
  m_list = placeControl(new QComboBox(this), "数据库列表", {15, 2, 220, 22});
  m_list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_list->setMinimumContentsLength(10);
  QPushButton* open = makeButton(this, "打开数据库", {90, 28, 50, 20}, QStringLiteral("打开…"));
  QPushButton* create = makeButton(this, "新建数据库", {177, 28, 50, 20}, QStringLiteral("新建…"));
  // Inside a dialog push buttons are auto-default, so Enter in the login window could otherwise
  // open a file dialog.
  for (QPushButton* button : {open, create}) button->setAutoDefault(false);

  askOpenPath = [this] {
    return QFileDialog::getOpenFileName(this, QStringLiteral("打开数据库"), startFolder(m_session),
                                        kFilter);
  };
  askNewPath = [this] {
    // The chooser refuses an existing file itself, in its own words.
    return QFileDialog::getSaveFileName(this, QStringLiteral("新建数据库"), startFolder(m_session),
                                        kFilter, nullptr, QFileDialog::DontConfirmOverwrite);
  };
  // activated fires only on a user's choice, so refilling the list in showCurrent does not emit
  // registerChosen. Picking the register already open is ignored.
  connect(m_list, &QComboBox::activated, this, [this](int index) {
    const QString path = m_list->itemData(index).toString();
    if (path != QFileInfo(m_session.databasePath()).absoluteFilePath()) emit registerChosen(path);
  });
  connect(open, &QPushButton::clicked, this, &RegisterChooser::openOther);
  connect(create, &QPushButton::clicked, this, &RegisterChooser::createNew);
  showCurrent();
}

void RegisterChooser::showCurrent() {
  const QString current = QFileInfo(m_session.databasePath()).absoluteFilePath();
  QStringList paths = m_recent.paths();
  // The open register goes first whether or not it was remembered, and appears once. The list can
  // thus hold one entry more than RecentRegisters keeps.
  paths.removeAll(current);
  paths.prepend(current);
  m_list->clear();
  for (const QString& path : paths) {
    // Reads the heading out of each listed file, so a refill opens every one of these registers in
    // turn, read-only.
    const QString name = registerDisplayName(registerHeading(path), path);
    // The full path travels as item data, because the shown name may be shortened and cannot be
    // turned back into a path.
    m_list->addItem(name, path);
    m_list->setItemData(m_list->count() - 1, QDir::toNativeSeparators(path), Qt::ToolTipRole);
  }
  m_list->setCurrentIndex(0);
  m_list->setToolTip(QDir::toNativeSeparators(current));
}

void RegisterChooser::openOther() {
  const QString path = askOpenPath();
  if (!path.isEmpty()) emit registerChosen(QFileInfo(path).absoluteFilePath());
}

void RegisterChooser::createNew() {
  QString path = askNewPath();
  if (path.isEmpty()) return;
  // Done before the existence test, so that the name tested is the name created: "books" becomes
  // "books.sdb", while "books.db" keeps its own suffix.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".sdb");
  path = QFileInfo(path).absoluteFilePath();
  const QString shown = QDir::toNativeSeparators(path);
  if (QFileInfo::exists(path)) {
    m_session.messenger->show(
        this, {QStringLiteral("文件“%1”已存在，新建不会覆盖它。请另选一个文件名。").arg(shown),
               QStringLiteral("新建数据库"), MessageIcon::Exclamation});
    return;
  }
  const Status made = createEmptyRegister(path.toStdString());
  if (!made.ok()) {
    // Both values go into one arg call, so a "%2" inside the path is not taken for a placeholder.
    m_session.messenger->show(
        this,
        {QStringLiteral("未能新建数据库“%1”：%2").arg(shown, QString::fromStdString(made.error)),
         QStringLiteral("新建数据库"), MessageIcon::Exclamation});
    return;
  }
  m_session.messenger->show(
      this, {QStringLiteral("已新建空的数据库“%1”。请用初始口令登入，登入后可用“修改”更换口令。")
                 .arg(shown),
             QStringLiteral("新建数据库"), MessageIcon::Information});
  // Emitted last, after the user has read which password to log in with, since the receiver may
  // switch registers at once.
  emit registerChosen(path);
}

// The empty heading makes registerDisplayName return the path alone, with the home folder
// shortened to ~.
Message firstStartMessage(const QString& path) {
  return {QStringLiteral("这是第一次启动：已在“%1”新建空的数据库。"
                         "请用初始口令登入，登入后可用“修改”更换口令。")
              .arg(registerDisplayName({}, path)),
          QStringLiteral("新建数据库"), MessageIcon::Information};
}

}  // namespace fa
