#include "maintenance/CategoryPage.h"

#include <QRegularExpressionValidator>

#include "maintenance/PageMessages.h"
#include "maintenance/PlanBoxes.h"
#include "maintenance/ScheduleHost.h"
#include "register/AssetPlans.h"
#include "register/Assets.h"
#include "register/Settings.h"
#include "ui/Controls.h"
#include "ui/DropDownList.h"
#include "ui/Session.h"

namespace fa {

namespace {

Message limitMessage() {
  return {QStringLiteral("该版本只支持添加三个资产类别！如果需要可以定做！"),
          QStringLiteral("提示："), MessageIcon::Information};
}

Message applyQuestion(const QString& category) {
  return {QStringLiteral(
              "类别“%1”的使用年限、残值率或折旧方法已修改。该类别现有的资产也采用新的设置吗？\n"
              "选“是”将按新的设置重新计算这些资产的折旧；选“否”则现有资产不变，"
              "只有以后添加的资产采用新的设置。")
              .arg(category),
          QStringLiteral("系统提问"), MessageIcon::Question, MessageButtons::YesNo, Answer::No};
}

// An asset of the category has an opening balance that the new settings
// would not let stand; detail says why, in the register's words.
Message assetDoesNotFitMessage(const QString& category, const std::string& detail) {
  return {QStringLiteral("类别“%1”的设置未保存！该类别有资产的期初数与新的设置不符：%2"
                         "请先修改该资产的期初数，或选“否”只让以后添加的资产采用新的设置。")
              .arg(category, QString::fromStdString(detail)),
          QStringLiteral("注意："), MessageIcon::Exclamation};
}

Message onlyNewAssetsMessage(const QString& category) {
  return {QStringLiteral("类别“%1”的设置已保存。现有资产的使用年限、残值率和折旧方法不变，"
                         "只有以后添加的资产采用新的设置。")
              .arg(category),
          QStringLiteral("系统信息"), MessageIcon::Information};
}

Message appliedMessage(const QString& category, int assets) {
  if (assets == 0) {
    return {QStringLiteral("类别“%1”的设置已保存。该类别没有需要改用新设置的资产。").arg(category),
            QStringLiteral("系统信息"), MessageIcon::Information};
  }
  return {QStringLiteral("类别“%1”的设置已保存，该类别的 %2 项资产已采用新的使用年限、残值率和"
                         "折旧方法，其折旧已重新计算。")
              .arg(category, QString::number(assets)),
          QStringLiteral("系统信息"), MessageIcon::Information};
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
  // The page's row has no room left: the rate and the method sit in the free
  // space of the tab row, right of the tabs.
  makeTransparentLabel(this, "类别残值率标签", {512, 1, 40, 20}, QStringLiteral("残值率"));
  m_rate = makeEdit(this, "类别残值率框", {554, 1, 44, 20});
  makeTransparentLabel(this, "类别百分号标签", {600, 1, 12, 20}, QStringLiteral("%"));
  makeTransparentLabel(this, "类别折旧方法标签", {626, 1, 52, 20}, QStringLiteral("折旧方法"));
  m_method = placeControl(new DropDownList(this), "类别折旧方法框", {680, 1, 112, 20});
  fillMethods(m_method);
  m_method->setCurrentIndex(-1);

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
  // A category that cannot be read shows no years; one without settings of
  // its own shows the defaults.
  CategorySettings settings;
  if (!readCategorySetting(m_host.session().assetRegister, m_name->text().toStdString(), settings)
           .ok()) {
    settings = {};
  }
  m_years->setText(QString::fromStdString(settings.years));
  showPlan({0, settings.residualRate, settings.method}, nullptr, m_rate, m_method);
}

void CategoryPage::storeCategory() {
  // A refused name or rate keeps the category chosen, so that it can be corrected.
  if (!checkEncodable(m_host, m_name, QStringLiteral("当前类别"))) return;
  // Without a chosen category no row is meant (not even one named ""), and
  // its empty boxes are no fault.
  const bool chosen = m_category->currentIndex() >= 0;
  CategorySettings settings{m_name->text().toStdString(), m_years->text().toStdString()};
  if (chosen) {
    const std::optional<int> rate = checkedRate(m_host, m_rate);
    if (!rate) return;
    const std::optional<DepreciationMethod> method = checkedMethod(m_host, m_method);
    if (!method) return;
    settings.residualRate = *rate;
    settings.method = *method;
  }
  Register& reg = m_host.session().assetRegister;
  const QString category = m_name->text();
  Outcome stored = Outcome::done();
  bool asked = false;
  bool apply = false;
  if (tell(m_host, confirmSaveQuestion()) == Answer::Yes && chosen) {
    const std::string oldName = m_category->currentText().toStdString();
    // Only a change of the plan is asked about, and only one that assets can
    // take: a rename alone changes no asset's figures.
    CategorySettings before;
    if (readCategorySetting(reg, oldName, before).ok()) {
      const std::optional<int> years = usableYearsOfUse(settings.years);
      asked = years && *years <= kMostYearsOfUse &&
              (before.years != settings.years || before.residualRate != settings.residualRate ||
               before.method != settings.method);
    }
    apply = asked && tell(m_host, applyQuestion(category)) == Answer::Yes;
    stored = storeCategorySettings(reg, oldName, settings, apply);
  }
  reloadList();
  if (stored.failure == Outcome::Failure::BadPlan) {
    tell(m_host, assetDoesNotFitMessage(category, stored.detail));
    return;
  }
  if (!stored.ok()) {
    tell(m_host, outcomeMessage(stored, {{}, category, {}}));
    return;
  }
  if (!asked) return;
  if (apply && stored.rows > 0) {
    // The assets' new figures show at once, in the month and category on
    // screen, behind the message that tells of them.
    m_host.chooseShownCategory();
    m_host.recomputeSchedule();
  }
  const Message told =
      apply ? appliedMessage(category, stored.rows) : onlyNewAssetsMessage(category);
  m_host.showOutcome(told.text);
  tell(m_host, told);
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
