#include "maintenance/HeadingPage.h"

#include "app/Controls.h"
#include "app/PictureBox.h"
#include "app/Session.h"
#include "maintenance/ScheduleHost.h"
#include "store/Schema.h"

namespace fa {

HeadingPage::HeadingPage(ScheduleHost& host, QWidget* band) : QWidget(band), m_host(host) {
  makeTransparentLabel(this, "透明标签12", {13, 38, 57, 20}, QStringLiteral("当前标题："));
  m_title = makeEdit(this, "编辑框7", {75, 36, 295, 23});
  makeTransparentLabel(this, "透明标签13", {387, 38, 57, 20}, QStringLiteral("当前标志："));
  m_logo = placeControl(new PictureBox(this), "图片框2", {456, 23, 60, 43});
  m_chooseLogo = makeButton(this, "更换图标", {528, 34, 81, 23}, QStringLiteral("更换图标..."));
  m_save = makeButton(this, "按钮2", {625, 33, 81, 24}, QStringLiteral("保存修改"));
}

void HeadingPage::load() {
  Session& session = m_host.session();
  session.openDatabase();
  std::string title;
  if (session.table.open(schema::kHeading, session.db) && session.table.first()) {
    session.table.readField("标题", title);
  }
  m_title->setText(QString::fromStdString(title));
  session.result = session.db.query("Select Distinct 标志 from 公司名");
  session.result.next();
  Bytes logo;
  session.result.readField("标志", logo);
  m_logo->setPictureBytes(logo);
  session.result.close();
}

}  // namespace fa
