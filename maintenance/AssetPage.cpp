#include "maintenance/AssetPage.h"

#include <QRegularExpressionValidator>

#include "app/Controls.h"
#include "app/DateBox.h"
#include "app/DropDownList.h"
#include "maintenance/ScheduleHost.h"

namespace fa {

AssetPage::AssetPage(ScheduleHost& host, QWidget* band) : QWidget(band), m_host(host) {
  m_category = placeControl(new DropDownList(this), "组合框2", {9, 27, 92, 25});
  m_received = placeControl(new DateBox(this), "编辑框1", {106, 27, 92, 21});
  m_depreciationStart = placeControl(new DateBox(this), "编辑框10", {204, 27, 92, 21});
  m_name = makeEdit(this, "编辑框2", {302, 27, 133, 21});
  m_quantity = makeEdit(this, "编辑框3", {441, 27, 51, 21});
  m_quantity->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this));
  m_cost = makeEdit(this, "编辑框4", {498, 27, 92, 21});
  m_cost->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("\\d{0,12}(\\.\\d{0,2})?")), this));
  m_department = placeControl(new DropDownList(this), "组合框3", {595, 27, 92, 20});
  m_add = makeButton(this, "按钮3", {697, 26, 37, 38}, QStringLiteral("添加"));
  m_modify = makeButton(this, "按钮4", {746, 26, 37, 38}, QStringLiteral("修改"));
  m_result = makeLabel(this, "标签10", {796, 38, 56, 16});
  m_hidden = makeEdit(this, "编辑框9", {8, 48, 32, 16});
  m_hidden->hide();

  const struct {
    const char* name;
    int x;
    int width;
    const char* text;
  } captions[] = {
      {"透明标签3", 30, 56, "资产类别"}, {"透明标签4", 127, 60, "入厂日期"},
      {"透明标签5", 227, 60, "计提日期"}, {"透明标签6", 349, 60, "资产名称"},
      {"透明标签7", 450, 44, "数  量"},   {"透明标签8", 527, 44, "原  值"},
      {"透明标签9", 615, 60, "使用部门"},
  };
  for (const auto& c : captions) {
    makeTransparentLabel(this, c.name, {c.x, 49, c.width, 20}, QString::fromUtf8(c.text));
  }
  connect(m_category, &DropDownList::aboutToShowList, this, &AssetPage::clearResult);
  connect(m_department, &DropDownList::aboutToShowList, this, &AssetPage::clearResult);
}

void AssetPage::fillCategories(const QStringList& names) {
  m_category->clear();
  m_category->addItems(names);
  if (!names.isEmpty()) m_category->setCurrentIndex(0);
}

void AssetPage::fillDepartments(const QStringList& names) {
  m_department->clear();
  for (int n = 0; n < names.size(); ++n) m_department->addItem(names[n], n + 1);
}

void AssetPage::clearResult() { m_result->clear(); }

}  // namespace fa

namespace fa {

void AssetPage::pickAssetLine(int grid) { Q_UNUSED(grid); }

void AssetPage::deleteAssetAtCursor() {}

}  // namespace fa
