#include "maintenance/CategoryPage.h"

#include <QRegularExpressionValidator>

#include "ui/Controls.h"
#include "ui/DropDownList.h"
#include "ui/Session.h"
#include "maintenance/PageMessages.h"
#include "maintenance/ScheduleHost.h"
#include "register/Settings.h"

namespace fa {

namespace {

Message limitMessage() {
  return {QStringLiteral("该版本只支持添加三个资产类别！如果需要可以定做！"),
          QStringLiteral("提示："), MessageIcon::Information};
}

}  // namespace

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

  connect(m_category, &QComboBox::activated, this, &CategoryPage::showCategory);
  connect(m_modify, &QPushButton::clicked, this, &CategoryPage::storeCategory);
  connect(m_add, &QPushButton::clicked, this, &CategoryPage::tellLimit);
  connect(m_delete, &QPushButton::clicked, this, &CategoryPage::tellLimit);
}

void CategoryPage::fillCategories(const QStringList& names) {
  m_category->clear();
  m_category->addItems(names);
  m_category->setCurrentIndex(-1);
}

void CategoryPage::clearResult() { m_result->clear(); }

void CategoryPage::tellLimit() { tell(m_host, limitMessage()); }

void CategoryPage::showCategory() {
  m_name->setText(m_category->currentText());
  // A category that cannot be read shows no years.
  std::string years;
  categoryYears(m_host.session().assetRegister, m_name->text().toStdString(), years);
  m_years->setText(QString::fromStdString(years));
}

void CategoryPage::storeCategory() {
  // A refused name keeps the category chosen, so that it can be corrected.
  if (!checkEncodable(m_host, m_name, QStringLiteral("当前类别"))) return;
  // Without a chosen category no row is meant, not even one named "".
  Outcome stored = Outcome::done();
  if (tell(m_host, confirmSaveQuestion()) == Answer::Yes && m_category->currentIndex() >= 0) {
    stored =
        fa::storeCategory(m_host.session().assetRegister, m_category->currentText().toStdString(),
                          m_name->text().toStdString(), m_years->text().toStdString());
  }
  reloadList();
  if (!stored.ok()) tell(m_host, outcomeMessage(stored));
}

void CategoryPage::reloadList() {
  m_category->clear();
  // A list that cannot be read stays empty.
  std::vector<std::string> names;
  categoryNames(m_host.session().assetRegister, names);
  m_category->addItems(toQStringList(names));
  m_category->setCurrentIndex(-1);
}

}  // namespace fa
