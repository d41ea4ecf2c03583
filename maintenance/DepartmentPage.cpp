#include "maintenance/DepartmentPage.h"

#include "app/Controls.h"
#include "maintenance/ScheduleHost.h"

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
}

void DepartmentPage::fill(const QStringList& names) {
  for (int n = 0; n < 6; ++n) m_names[n]->setText(n < names.size() ? names[n] : QString());
}

}  // namespace fa
