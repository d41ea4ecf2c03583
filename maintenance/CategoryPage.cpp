#include "maintenance/CategoryPage.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QRegularExpressionValidator>

#include "maintenance/PageMessages.h"
#include "maintenance/PlanBoxes.h"
#include "maintenance/ScheduleHost.h"
#include "register/AssetPlans.h"
#include "register/Assets.h"
#include "register/ChangeLog.h"
#include "register/Settings.h"
#include "register/TaxSettings.h"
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

// What a store of the tax settings wrote, as the change log names it:
// "税收分类：电子设备；税收年限：5；税收方法：年限平均法；税收残值率：同账面".
QString taxSettingsText(const CategoryTax& tax) {
  return QString::fromStdString(describeFields(categoryTaxFields(tax), false));
}

// The tax settings are charged to every asset of the category; nothing is
// asked about them.
QString taxStoredSentence(const CategoryTax& tax) {
  return QStringLiteral("税收设置已保存（%1），该类别资产的税收折旧按新的设置计算。")
      .arg(taxSettingsText(tax));
}

Message taxStoredMessage(const QString& category, const CategoryTax& tax) {
  return {QStringLiteral("类别“%1”的").arg(category) + taxStoredSentence(tax),
          QStringLiteral("系统信息"), MessageIcon::Information};
}

// The books' settings are stored, the tax ones are not: the reason in the
// words of the outcome.
Message taxNotStoredMessage(const QString& category, const Outcome& outcome) {
  return {QStringLiteral("类别“%1”的税收设置未保存！%2")
              .arg(category, outcomeMessage(outcome, {{}, category, {}}).text),
          QStringLiteral("注意："), MessageIcon::Exclamation};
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

  // The tax settings: the band has no room left, so they sit in strips of
  // the window below it, where no page shows anything: left of the logo
  // (where the record page shows its plan) the class, with the years and the
  // rate below it, and right of the heading the method. The strips are the
  // window's, not the band's, and show only with this page.
  QWidget* window = band->parentWidget() != nullptr ? band->parentWidget() : band;
  auto* left = new QFrame(window);
  left->setFrameShape(QFrame::StyledPanel);
  m_taxStrip = placeControl(left, "类别税收栏", {0, 74, 197, 47});
  makeTransparentLabel(left, "税收分类标签", {6, 4, 48, 20}, QStringLiteral("税收分类"));
  m_taxClass = placeControl(new DropDownList(left), "税收分类框", {56, 4, 137, 20});
  fillTaxClasses(m_taxClass);
  m_taxClass->setCurrentIndex(-1);
  // The classes' names run long; the open list shows them whole.
  m_taxClass->view()->setMinimumWidth(m_taxClass->view()->sizeHintForColumn(0) + 8);
  makeTransparentLabel(left, "税收年限标签", {4, 25, 24, 20}, QStringLiteral("年限"));
  m_taxYears = makeEdit(left, "税收年限框", {29, 25, 72, 20});
  m_taxYears->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), this));
  m_taxYears->setToolTip(
      QStringLiteral("税收年限：不填则按税收分类的最低折旧年限（其他：同账面年限）"));
  makeTransparentLabel(left, "税收残值率标签", {102, 25, 36, 20}, QStringLiteral("残值率"));
  m_taxRate = makeEdit(left, "税收残值率框", {138, 25, 46, 20});
  m_taxRate->setPlaceholderText(QStringLiteral("同账面"));
  m_taxRate->setToolTip(QStringLiteral("税收残值率：不填则同账面残值率"));
  makeTransparentLabel(left, "税收百分号标签", {184, 25, 11, 20}, QStringLiteral("%"));
  auto* right = new QFrame(window);
  right->setFrameShape(QFrame::StyledPanel);
  m_taxMethodStrip = placeControl(right, "类别税收方法栏", {690, 74, 110, 47});
  makeTransparentLabel(right, "税收方法标签", {4, 4, 48, 20}, QStringLiteral("税收方法"));
  m_taxMethod = placeControl(new DropDownList(right), "税收方法框", {4, 25, 102, 20});
  fillMethods(m_taxMethod);
  m_taxMethod->setCurrentIndex(-1);
  m_taxStrip->hide();
  m_taxMethodStrip->hide();

  connect(m_category, &QComboBox::activated, this, &CategoryPage::showCategory);
  connect(m_taxClass, &QComboBox::currentIndexChanged, this, &CategoryPage::showTaxClass);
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

void CategoryPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  m_taxStrip->show();
  m_taxMethodStrip->show();
}

void CategoryPage::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  m_taxStrip->hide();
  m_taxMethodStrip->hide();
}

CategoryTaxBoxes CategoryPage::taxBoxes() const {
  return {m_taxClass, m_taxYears, m_taxMethod, m_taxRate};
}

void CategoryPage::showTaxClass() {
  const std::optional<TaxClass> chosen = chosenTaxClass(m_taxClass);
  m_taxYears->setPlaceholderText(chosen ? taxYearsPlaceholder(*chosen) : QString());
  // The box is too narrow for the longer names.
  m_taxClass->setToolTip(m_taxClass->currentText());
}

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
  // Likewise the tax settings: a category without a row shows its defaults.
  CategoryTax tax = defaultCategoryTax(m_name->text().toStdString());
  readCategoryTax(m_host.session().assetRegister, m_name->text().toStdString(), tax);
  showCategoryTax(tax, taxBoxes());
}

void CategoryPage::storeCategory() {
  // A refused name or rate keeps the category chosen, so that it can be corrected.
  if (!checkEncodable(m_host, m_name, QStringLiteral("当前类别"))) return;
  // Without a chosen category no row is meant (not even one named ""), and
  // its empty boxes are no fault.
  const bool chosen = m_category->currentIndex() >= 0;
  CategorySettings settings{m_name->text().toStdString(), m_years->text().toStdString()};
  std::optional<CategoryTax> tax;
  if (chosen) {
    const std::optional<int> rate = checkedRate(m_host, m_rate);
    if (!rate) return;
    const std::optional<DepreciationMethod> method = checkedMethod(m_host, m_method);
    if (!method) return;
    settings.residualRate = *rate;
    settings.method = *method;
    tax = checkedCategoryTax(m_host, taxBoxes());
    if (!tax) return;
  }
  Register& reg = m_host.session().assetRegister;
  const QString category = m_name->text();
  Outcome stored = Outcome::done();
  Outcome taxStored = Outcome::done(0);
  bool asked = false;
  bool apply = false;
  bool written = false;  // a store was made (it may have been refused)
  if (tell(m_host, confirmSaveQuestion()) == Answer::Yes && chosen) {
    written = true;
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
    // The tax settings follow the books' under the category's new name, and
    // only once those are in the file.
    if (stored.ok()) taxStored = storeCategoryTax(reg, settings.name, *tax);
  }
  reloadList();
  if (stored.failure == Outcome::Failure::BadPlan) {
    tell(m_host, assetDoesNotFitMessage(category, stored.detail));
    return;
  }
  if (!stored.ok()) {
    m_host.showOutcome(QStringLiteral("类别未保存：%1").arg(category));
    tell(m_host, outcomeMessage(stored, {{}, category, {}}));
    return;
  }
  const bool taxChanged = taxStored.ok() && taxStored.rows > 0;
  if (asked) {
    if (apply && stored.rows > 0) {
      // The assets' new figures show at once, in the month and category on
      // screen, behind the message that tells of them.
      m_host.chooseShownCategory();
      m_host.recomputeSchedule();
    }
    Message told = apply ? appliedMessage(category, stored.rows) : onlyNewAssetsMessage(category);
    if (taxChanged) told.text += taxStoredSentence(*tax);
    m_host.showOutcome(told.text);
    tell(m_host, told);
  } else if (taxChanged) {
    const Message told = taxStoredMessage(category, *tax);
    m_host.showOutcome(told.text);
    tell(m_host, told);
  } else if (written) {
    m_host.showOutcome(QStringLiteral("类别已保存：%1（使用年限 %2 年）")
                           .arg(category, QString::fromStdString(settings.years)));
  }
  // The books' settings are in the file whatever the tax store did.
  if (!taxStored.ok()) tell(m_host, taxNotStoredMessage(category, taxStored));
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
