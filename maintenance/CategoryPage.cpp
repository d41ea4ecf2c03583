#include "maintenance/CategoryPage.h"

#include <QRegularExpressionValidator>

#include "app/Controls.h"
#include "app/DropDownList.h"
#include "maintenance/ScheduleHost.h"

namespace fa {

CategoryPage::CategoryPage(ScheduleHost& host, QWidget* band) : QWidget(band), m_host(host) {
  m_category = placeControl(new DropDownList(this), "组合框4", {13, 38, 110, 23});
  m_category->setPlaceholderText(QStringLiteral("请选择资产类别"));
  makeTransparentLabel(this, "透明标签10", {131, 39, 52, 20}, QStringLiteral("当前类别"));
  m_name = makeEdit(this, "编辑框5", {186, 37, 129, 21});
  makeTransparentLabel(this, "透明标签11", {328, 39, 52, 20}, QStringLiteral("当前年限"));
  m_years = makeEdit(this, "编辑框6", {386, 37, 46, 21});
  m_years->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), this));
  m_add = makeButton(this, "添加类别", {450, 36, 66, 23}, QStringLiteral("添加"));
  m_modify = makeButton(this, "修改类别", {538, 36, 66, 23}, QStringLiteral("修改"));
  m_delete = makeButton(this, "删除类别", {626, 36, 66, 23}, QStringLiteral("删除"));
  m_result = makeTransparentLabel(this, "标签13", {705, 40, 80, 16});
  m_hidden = makeEdit(this, "编辑框8", {760, 24, 32, 14});
  m_hidden->hide();
}

void CategoryPage::fillCategories(const QStringList& names) {
  m_category->clear();
  m_category->addItems(names);
  m_category->setCurrentIndex(-1);
}

void CategoryPage::clearResult() { m_result->clear(); }

}  // namespace fa
