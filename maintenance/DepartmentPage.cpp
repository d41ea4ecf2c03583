#include "maintenance/DepartmentPage.h"

#include "ui/Controls.h"
#include "ui/Session.h"
#include "maintenance/AccountsDialog.h"
#include "maintenance/PageMessages.h"
#include "maintenance/ScheduleHost.h"
#include "register/Settings.h"
#include "schedule/Schedule.h"

namespace fa {

DepartmentPage::DepartmentPage(ScheduleHost& host, QWidget* band) : QWidget(band), m_host(host) {
  const int editX[] = {14, 118, 223, 328, 432, 536};
  const int captionX[] = {36, 143, 248, 353, 456, 561};
  for (int n = 0; n < 6; ++n) {
    const QByteArray editName = QStringLiteral("部门%1").arg(n + 1).toUtf8();
    m_names[n] = makeEdit(this, editName.constData(), {editX[n], 26, 88, 21});
    const QByteArray captionName = QStringLiteral("透明标签%1").arg(15 + n).toUtf8();
    makeTransparentLabel(this, captionName.constData(), {captionX[n], 49, 56, 18},
                         QStringLiteral("部门 0%1").arg(n + 1));
  }
  m_save = makeButton(this, "按钮1", {652, 26, 64, 24}, QStringLiteral("保存修改"));
  connect(m_save, &QPushButton::clicked, this, &DepartmentPage::storeNames);
  // The accounts each department's depreciation is posted to, in the band's
  // free space right of the store button.
  m_accounts = makeButton(this, "折旧科目按钮", {724, 26, 72, 24}, QStringLiteral("折旧科目…"));
  m_accounts->setToolTip(QStringLiteral("各部门折旧费用记入的会计科目，用于导出凭证"));
  connect(m_accounts, &QPushButton::clicked, this, &DepartmentPage::editAccounts);
}

void DepartmentPage::editAccounts() {
  AccountsDialog dialog(m_host, m_host.dialogParent());
  if (dialog.exec() == QDialog::Accepted) m_host.showOutcome(dialog.outcome());
}

void DepartmentPage::fill(const QStringList& names) {
  for (int n = 0; n < 6; ++n) m_names[n]->setText(n < names.size() ? names[n] : QString());
}

void DepartmentPage::storeNames() {
  for (int n = 0; n < 6; ++n) {
    if (!checkEncodable(m_host, m_names[n], QStringLiteral("部门 0%1").arg(n + 1))) return;
  }
  if (tell(m_host, confirmSaveQuestion()) != Answer::Yes) return;
  Session& session = m_host.session();
  session.openDatabase();
  DepartmentNames names;
  for (int n = 0; n < kDepartmentNameCount; ++n) names[n] = m_names[n]->text().toStdString();
  const Outcome stored = storeDepartmentNames(session.assetRegister, names);

  Schedule& schedule = m_host.schedule();
  const int shown = schedule.visibleGrid();
  schedule.setUpGrids();
  // Setting up shows all three grids; only one belongs on screen.
  if (shown >= 0) {
    for (int g = 0; g < kScheduleGridCount; ++g) schedule.grid(g).setVisible(g == shown);
  }
  QStringList typed;
  for (const std::string& name : names) typed << QString::fromStdString(name);
  m_host.showOutcome(stored.ok() ? QStringLiteral("部门名称已保存：%1").arg(typed.join(u'、'))
                                 : QStringLiteral("部门名称未保存"));
  // The headings show the names in the file; that the typed ones are not is told.
  if (!stored.ok()) tell(m_host, outcomeMessage(stored));
}

}  // namespace fa
