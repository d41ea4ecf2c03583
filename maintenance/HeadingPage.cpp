#include "maintenance/HeadingPage.h"

#include <QFile>
#include <QFileDialog>

#include "ui/Controls.h"
#include "ui/PictureBox.h"
#include "ui/Session.h"
#include "maintenance/PageMessages.h"
#include "maintenance/ScheduleHost.h"
#include "register/Settings.h"

namespace fa {

namespace {

// The complete bytes of a file; none when it cannot be read.
Bytes fileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  return Bytes(bytes.begin(), bytes.end());
}

Message unreadableLogoMessage(const QString& path) {
  return {QStringLiteral("图标文件“%1”已不存在或无法读取，标志没有更改！").arg(path),
          QStringLiteral("注意："), MessageIcon::Exclamation};
}

}  // namespace

HeadingPage::HeadingPage(ScheduleHost& host, QWidget* band) : QWidget(band), m_host(host) {
  makeTransparentLabel(this, "透明标签12", {13, 38, 57, 20}, QStringLiteral("当前标题："));
  m_title = makeEdit(this, "编辑框7", {75, 36, 295, 23});
  makeTransparentLabel(this, "透明标签13", {387, 38, 57, 20}, QStringLiteral("当前标志："));
  m_logo = placeControl(new PictureBox(this), "图片框2", {456, 23, 60, 43});
  m_chooseLogo = makeButton(this, "更换图标", {528, 34, 81, 23}, QStringLiteral("更换图标..."));
  m_save = makeButton(this, "按钮2", {625, 33, 81, 24}, QStringLiteral("保存修改"));
  m_chooser = [this] { return askForLogoFile(); };

  connect(m_chooseLogo, &QPushButton::clicked, this, &HeadingPage::chooseLogo);
  connect(m_save, &QPushButton::clicked, this, &HeadingPage::storeHeading);
}

void HeadingPage::load() {
  Session& session = m_host.session();
  session.assetRegister.reopen();
  // What cannot be read shows empty.
  std::string title;
  headingTitle(session.assetRegister, title);
  m_title->setText(QString::fromStdString(title));
  Bytes logo;
  headingLogo(session.assetRegister, logo);
  m_logo->setPictureBytes(logo);
}

QString HeadingPage::askForLogoFile() {
  if (m_dialog == nullptr) {
    // One dialog for the window's life: it opens where the last choice was.
    m_dialog = new QFileDialog(this, QStringLiteral("更换图标"));
    m_dialog->setObjectName(QStringLiteral("通用对话框1"));
    m_dialog->setAcceptMode(QFileDialog::AcceptOpen);
    m_dialog->setFileMode(QFileDialog::ExistingFile);
    m_dialog->setNameFilter(QStringLiteral("图标文件(*.*)"));
  }
  if (m_dialog->exec() != QDialog::Accepted || m_dialog->selectedFiles().isEmpty()) return {};
  return m_dialog->selectedFiles().constFirst();
}

void HeadingPage::chooseLogo() {
  // A cancelled dialog keeps the previous choice.
  const QString chosen = m_chooser();
  if (!chosen.isEmpty()) m_logoFile = chosen;
  if (!m_logoFile.isEmpty()) m_logo->setPictureBytes(fileBytes(m_logoFile));
}

void HeadingPage::storeHeading() {
  if (!checkEncodable(m_host, m_title, QStringLiteral("标题"))) return;
  if (tell(m_host, confirmSaveQuestion()) != Answer::Yes) return;
  Session& session = m_host.session();
  session.openDatabase();
  // The chosen file is read again now: it may have changed since it was shown.
  const Bytes logo = m_logoFile.isEmpty() ? Bytes() : fileBytes(m_logoFile);
  const bool logoLost = !m_logoFile.isEmpty() && logo.empty();
  ReportHeading stored;
  const Outcome outcome =
      fa::storeHeading(session.assetRegister, m_title->text().toStdString(), logo, stored);
  // A heading row out of reach: nothing was written, nothing to show.
  if (outcome.failure == Outcome::Failure::NotRead) {
    m_host.showOutcome(QStringLiteral("标题和标志未保存"));
    tell(m_host, outcomeMessage(outcome));
    return;
  }
  m_host.showHeading(QString::fromStdString(stored.title), stored.logo);
  m_host.showOutcome(outcome.ok() ? QStringLiteral("标题和标志已保存：%1").arg(m_title->text())
                                  : QStringLiteral("标题和标志未保存"));
  // The heading shows what the file holds; that the typed one is not is told.
  if (!outcome.ok()) tell(m_host, outcomeMessage(outcome));
  if (logoLost) {
    tell(m_host, unreadableLogoMessage(m_logoFile));
    m_logoFile.clear();
  }
}

}  // namespace fa
