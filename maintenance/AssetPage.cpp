#include "maintenance/AssetPage.h"

#include <QComboBox>
#include <QFrame>

#include "maintenance/OpeningDialog.h"
#include "maintenance/PageMessages.h"
#include "maintenance/PastMonthQuestions.h"
#include "maintenance/PlanBoxes.h"
#include "maintenance/ScheduleHost.h"
#include "register/Amount.h"
#include "register/AssetPlans.h"
#include "register/AssetRules.h"
#include "register/Assets.h"
#include "register/DateText.h"
#include "register/TaxSettings.h"
#include "store/Schema.h"
#include "ui/Controls.h"
#include "ui/DateBox.h"
#include "ui/DropDownList.h"
#include "ui/Session.h"

namespace fa {

namespace {

Message badDateMessage(const QString& caption) {
  return {QStringLiteral("%1填写不正确！请按 2010年9月17日、2010-09-17 或 2010/9/17 的格式填写。")
              .arg(caption),
          QStringLiteral("注意："), MessageIcon::Exclamation};
}

// The status line after an add or a modify that reached the file.
QString addedOutcome(const QString& name, const QString& category) {
  return QStringLiteral("添加成功：%1（%2）").arg(name, category);
}

QString modifiedOutcome(const QString& picked, const QString& name) {
  if (picked == name) return QStringLiteral("修改成功：%1").arg(name);
  return QStringLiteral("修改成功：%1（改名为%2）").arg(picked, name);
}

// A date written in full whose day is not in the calendar (2010年2月30日).
Message noSuchDayMessage(const QString& caption, const QString& typed) {
  return {QStringLiteral("%1填写不正确！没有 %2 这一天，请检查月份和日期。").arg(caption, typed),
          QStringLiteral("注意："), MessageIcon::Exclamation};
}

// A date written in full whose year lies before the calendar the register keeps.
Message yearOutOfRangeMessage(const QString& caption, const QString& typed) {
  return {QStringLiteral("%1填写不正确！%2 的年份超出范围，年份应在 %3 至 %4 之间。")
              .arg(caption, typed)
              .arg(kFirstYear)
              .arg(kLastYear),
          QStringLiteral("注意："), MessageIcon::Exclamation};
}

// A number box whose text is no number of the form it takes; form says what
// to type instead.
Message notANumberMessage(const QString& caption, const QString& form) {
  return {QStringLiteral("%1填写不正确！请填写%2。").arg(caption, form), QStringLiteral("注意："),
          MessageIcon::Exclamation};
}

Message noAssetPickedMessage() {
  return {QStringLiteral("请先在下面的报表中选中一项资产，再设置它的期初数！"),
          QStringLiteral("注意："), MessageIcon::Exclamation};
}

// Refills a list and shows again the item it showed: the same text, or else
// the item at the same place (renamed meanwhile on its page), or else the
// first. A page switch must not change what a later modify stores.
void refill(QComboBox* box, const QStringList& names, const QVariantList& values) {
  const QString shownText = box->currentText();
  const int shownIndex = box->currentIndex();
  box->clear();
  for (int n = 0; n < names.size(); ++n) {
    box->addItem(names[n], n < values.size() ? values[n] : QVariant());
  }
  int item = shownText.isEmpty() ? -1 : box->findText(shownText, Qt::MatchExactly);
  if (item < 0 && shownIndex < box->count()) item = shownIndex;
  if (item < 0 && box->count() > 0) item = 0;
  box->setCurrentIndex(item);
}

}  // namespace

AssetPage::AssetPage(ScheduleHost& host, QWidget* band) : QWidget(band), m_host(host) {
  m_category = placeControl(new DropDownList(this), "组合框2", {9, 27, 92, 25});
  m_received = placeControl(new DateBox(this), "编辑框1", {106, 27, 92, 21});
  m_depreciationStart = placeControl(new DateBox(this), "编辑框10", {204, 27, 92, 21});
  m_name = makeEdit(this, "编辑框2", {302, 27, 133, 21});
  m_quantity = makeEdit(this, "编辑框3", {441, 27, 51, 21});
  m_cost = makeEdit(this, "编辑框4", {498, 27, 92, 21});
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
      {"透明标签3", 30, 56, "资产类别"},  {"透明标签4", 127, 60, "入厂日期"},
      {"透明标签5", 227, 60, "计提日期"}, {"透明标签6", 349, 60, "资产名称"},
      {"透明标签7", 450, 44, "数  量"},   {"透明标签8", 527, 44, "原  值"},
      {"透明标签9", 615, 60, "使用部门"},
  };
  for (const auto& c : captions) {
    makeTransparentLabel(this, c.name, {c.x, 49, c.width, 20}, QString::fromUtf8(c.text));
  }
  connect(m_category, &DropDownList::aboutToShowList, this, &AssetPage::clearResult);
  connect(m_department, &DropDownList::aboutToShowList, this, &AssetPage::clearResult);
  connect(m_received, &DateBox::dateEntered, this, &AssetPage::proposeStart);
  connect(m_add, &QPushButton::clicked, this, &AssetPage::addAsset);
  connect(m_modify, &QPushButton::clicked, this, &AssetPage::modifyAsset);
  // In the free space of the tab row, clear of every control of the page.
  auto* exportList = makeButton(this, "导出清单", {620, 1, 80, 20}, QStringLiteral("导出清单…"));
  auto* importList = makeButton(this, "导入", {706, 1, 60, 20}, QStringLiteral("导入…"));
  connect(exportList, &QPushButton::clicked, this, [this] { m_transfer.exportList(); });
  connect(importList, &QPushButton::clicked, this, [this] { m_transfer.importList(); });
  // Before 导出清单 in the same free space of the tab row.
  m_opening = makeButton(this, "期初数按钮", {548, 1, 66, 20}, QStringLiteral("期初数…"));
  connect(m_opening, &QPushButton::clicked, this, &AssetPage::editOpening);

  // The plan's boxes: the band has no room left, so they sit in a strip of
  // the window right below it, left of the logo and above the category's
  // heading, where the schedule page shows nothing. The strip is the
  // window's, not the band's, and shows only with this page.
  QWidget* window = band->parentWidget() != nullptr ? band->parentWidget() : band;
  auto* strip = new QFrame(window);
  strip->setFrameShape(QFrame::StyledPanel);
  m_planStrip = placeControl(strip, "折旧设置栏", {0, 74, 197, 47});
  makeTransparentLabel(strip, "使用年限标签", {7, 4, 48, 20}, QStringLiteral("使用年限"));
  m_years = makeEdit(strip, "使用年限框", {57, 4, 28, 20});
  makeTransparentLabel(strip, "年标签", {87, 4, 14, 20}, QStringLiteral("年"));
  makeTransparentLabel(strip, "残值率标签", {104, 4, 37, 20}, QStringLiteral("残值率"));
  m_rate = makeEdit(strip, "残值率框", {142, 4, 40, 20});
  makeTransparentLabel(strip, "百分号标签", {184, 4, 11, 20}, QStringLiteral("%"));
  makeTransparentLabel(strip, "折旧方法标签", {7, 25, 48, 20}, QStringLiteral("折旧方法"));
  m_method = placeControl(new DropDownList(strip), "折旧方法框", {57, 25, 125, 20});
  fillMethods(m_method);
  m_method->setCurrentIndex(-1);
  m_planStrip->hide();
  connect(m_category, &QComboBox::activated, this, &AssetPage::showCategoryPlan);
  connect(m_method, &DropDownList::aboutToShowList, this, &AssetPage::clearResult);
  buildTaxStrip(window);
}

void AssetPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  m_planStrip->show();
  m_taxStrip->show();
}

void AssetPage::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  m_planStrip->hide();
  m_taxStrip->hide();
}

void AssetPage::showCategoryPlan() {
  CategorySettings settings;
  const Outcome read = readCategorySetting(m_host.session().assetRegister,
                                           m_category->currentText().toStdString(), settings);
  if (!read.ok() || read.rows != 1) {
    clearPlan();
    return;
  }
  // A category whose years of use cannot be used shows none: an add then
  // leaves the plan to the register, which refuses it naming the category.
  const std::optional<int> years = usableYearsOfUse(settings.years);
  const bool usable = years && *years <= kMostYearsOfUse;
  showPlan({usable ? *years : 0, settings.residualRate, settings.method},
           usable ? m_years : nullptr, m_rate, m_method);
  if (!usable) m_years->clear();
}

void AssetPage::clearPlan() {
  m_years->clear();
  m_rate->clear();
  m_method->setCurrentIndex(-1);
}

bool AssetPage::checkPlan(std::optional<AssetPlan>& plan) {
  plan.reset();
  if (m_years->text().trimmed().isEmpty()) return true;
  const std::optional<int> years = checkedYears(m_host, m_years);
  if (!years) return false;
  const std::optional<int> rate = checkedRate(m_host, m_rate);
  if (!rate) return false;
  const std::optional<DepreciationMethod> method = checkedMethod(m_host, m_method);
  if (!method) return false;
  plan = AssetPlan{*years, *rate, *method};
  return true;
}

void AssetPage::editOpening() {
  if (m_pickedName.isEmpty()) {
    tell(m_host, noAssetPickedMessage());
    return;
  }
  OpeningDialog dialog(m_host, m_pickedName.toStdString(), m_host.dialogParent());
  dialog.exec();
  if (dialog.outcome().isEmpty()) return;
  // The new balance shows at once, in the month and category on screen.
  m_host.showOutcome(dialog.outcome());
  m_host.chooseShownCategory();
  m_host.recomputeSchedule();
}

void AssetPage::fillCategories(const QStringList& names) {
  refill(m_category, names, {});
  // Boxes that show no plan yet show the settings of the category shown;
  // a plan on show stays, so that a page switch changes nothing a later
  // add or modify stores.
  if (m_years->text().isEmpty() && m_rate->text().isEmpty()) showCategoryPlan();
  // The category's tax class may have changed on its page meanwhile.
  judgeDeduction();
}

void AssetPage::fillDepartments(const QStringList& names) {
  QVariantList numbers;
  for (int n = 1; n <= names.size(); ++n) numbers << n;
  refill(m_department, names, numbers);
}

void AssetPage::clearResult() { m_result->clear(); }

void AssetPage::proposeStart() {
  // Depreciation usually starts in the month after the asset came in.
  const QDate received = m_received->date();
  if (!received.isValid() || !m_depreciationStart->text().isEmpty()) return;
  m_depreciationStart->setDate(QDate(received.year(), received.month(), 1).addMonths(1));
}

bool AssetPage::checkFields() {
  // The register's rules; the page tells the first fault and puts the focus
  // where the operator has to type next.
  const TypedAsset typed = typedFields();
  const std::vector<FieldProblem> problems = fieldProblems(typed);
  if (problems.empty()) return true;
  const FieldProblem& first = problems.front();
  QWidget* const boxes[] = {m_category, m_received, m_depreciationStart, m_name,
                            m_quantity, m_cost,     m_department};
  QWidget* box = boxes[static_cast<int>(first.field)];
  const QString caption =
      first.field == AssetField::Received ? QStringLiteral("入厂日期") : QStringLiteral("计提日期");
  switch (first.fault) {
    case FieldFault::Missing:
      tell(m_host, incompleteMessage());
      break;
    case FieldFault::BadDate:
      tell(m_host, badDateMessage(caption));
      break;
    case FieldFault::NoSuchDay:
      tell(m_host,
           noSuchDayMessage(
               caption, QString::fromStdString(first.field == AssetField::Received ? typed.received
                                                                                   : typed.start)));
      break;
    case FieldFault::YearOutOfRange:
      tell(m_host,
           yearOutOfRangeMessage(
               caption, QString::fromStdString(first.field == AssetField::Received ? typed.received
                                                                                   : typed.start)));
      break;
    case FieldFault::NotQuantity:
      tell(m_host, notANumberMessage(QStringLiteral("数量"), QStringLiteral("整数，如 3")));
      break;
    case FieldFault::NotCost:
      tell(m_host, notANumberMessage(QStringLiteral("原值"),
                                     QStringLiteral("数字，最多两位小数，如 1500.50")));
      break;
    case FieldFault::NotStorable:
    case FieldFault::ControlCharacter:
    case FieldFault::TooLong:
      tell(m_host, textFaultMessage(QStringLiteral("资产名称"), first.fault, kMaxNameChars));
      break;
  }
  box->setFocus();
  return false;
}

TypedAsset AssetPage::typedFields() const {
  // Dates and the cost are read as an import reads them: 2010-09-17 is
  // 2010年9月17日, and 12,800.00 is stored as 12800.00.
  const std::string cost = m_cost->text().trimmed().toStdString();
  return {m_category->currentText().toStdString(),
          typedDateText(m_received->text().toStdString()),
          typedDateText(m_depreciationStart->text().toStdString()),
          m_name->text().toStdString(),
          m_quantity->text().toStdString(),
          typedAmount(cost).value_or(cost),
          m_department->currentData().toInt()};
}

void AssetPage::addAsset() {
  // Why is told in a message box; the status line says that nothing was added.
  const auto refused = [this] {
    const QString name = m_name->text();
    m_host.showOutcome(name.isEmpty() ? QStringLiteral("未添加资产")
                                      : QStringLiteral("未添加：%1").arg(name));
  };
  if (!checkFields()) return refused();
  std::optional<AssetPlan> plan;
  if (!checkPlan(plan)) return refused();
  AssetTax tax;
  if (!checkTax(tax)) return refused();
  Session& session = m_host.session();
  session.openDatabase();
  AssetFields fields = assetFieldsOf(typedFields());
  fields.plan = plan;
  fields.tax = tax;
  const QString category = m_category->currentText();
  // The register checks and inserts in one write transaction, ended before
  // any message: an open message box must not keep the register locked.
  const Outcome added = fa::addAsset(session.assetRegister, fields);
  const OutcomeContext context{m_name->text(), category, {}};
  // A refusal stores nothing: the page stays as it is, the focus on the fault.
  if (added.failure == Outcome::Failure::BadYearsOfUse ||
      added.failure == Outcome::Failure::DuplicateName ||
      added.failure == Outcome::Failure::BadPlan) {
    tell(m_host, outcomeMessage(added, context));
    if (added.failure == Outcome::Failure::BadYearsOfUse) {
      m_category->setFocus();
    } else if (added.failure == Outcome::Failure::BadPlan) {
      refusedPlanBox(added, tax)->setFocus();
    } else {
      m_name->setFocus();
    }
    return refused();
  }
  // "添加成功" only for a row that is in the file.
  m_result->setText(added.ok() ? QStringLiteral("添加成功") : QStringLiteral("添加失败"));
  m_host.showOutcome(added.ok() ? addedOutcome(m_name->text(), category)
                                : QStringLiteral("添加失败：%1").arg(m_name->text()));
  m_hidden->clear();
  m_host.setChosenCategory(category);
  m_host.refreshSchedule();
  // The refresh shows what the file holds; why the row is not there is told.
  if (!added.ok()) tell(m_host, outcomeMessage(added, context));
}

void AssetPage::modifyAsset() {
  if (!checkFields()) return;
  std::optional<AssetPlan> plan;
  if (!checkPlan(plan)) return;
  AssetTax tax;
  if (!checkTax(tax)) return;
  Session& session = m_host.session();
  AssetFields fields = assetFieldsOf(typedFields());
  // The tax settings go as the boxes show them: the register logs them only
  // when they changed.
  fields.tax = tax;
  // The plan goes with the modify only when the operator changed it, or the
  // category: an asset stored before plans keeps its reading otherwise.
  const bool planEdited = plan && (!m_loadedPlan || *plan != *m_loadedPlan);
  const bool categoryChanged = m_category->currentText() != m_loadedCategory;
  if (planEdited || categoryChanged) fields.plan = plan;
  const OutcomeContext context{m_pickedName, m_category->currentText(),
                               QStringLiteral("修改未保存")};
  // A second row of the same name would be deleted together with this one;
  // told before the question, so that nothing typed is asked about in vain.
  if (fields.name != m_pickedName.toStdString()) {
    const Outcome free = checkNameFree(session.assetRegister, fields.name);
    if (!free.ok()) {
      tell(m_host, outcomeMessage(free, context));
      m_name->setFocus();
      return;
    }
  }
  const QString notSaved = QStringLiteral("修改未保存：%1").arg(m_pickedName);
  // A modify that changes months already past asks that instead, naming the
  // first of them.
  const Message question =
      pastModifyQuestion(session.assetRegister, m_pickedName.toStdString(), fields)
          .value_or(confirmSaveQuestion());
  if (tell(m_host, question) != Answer::Yes) {
    m_host.showOutcome(notSaved);
    return;
  }
  session.openDatabase();
  // Ended before any message: an open message box must not keep the register locked.
  const Outcome modified =
      fa::modifyAsset(session.assetRegister, m_pickedName.toStdString(), fields);
  m_host.dialogParent()->update();
  m_host.showOutcome(modified.ok() ? modifiedOutcome(m_pickedName, m_name->text()) : notSaved);
  if (modified.ok()) {
    if (fields.plan) {
      m_loadedPlan = fields.plan;
      m_loadedCategory = m_category->currentText();
    }
    // The new figures show at once, in the month and category on screen.
    m_host.chooseShownCategory();
    m_host.recomputeSchedule();
  }
  // Another running copy may have deleted or renamed the asset since it was
  // picked, or stored the new name meanwhile.
  if (!modified.ok()) {
    tell(m_host, outcomeMessage(modified, context));
    if (modified.failure == Outcome::Failure::DuplicateName) m_name->setFocus();
    if (modified.failure == Outcome::Failure::BadYearsOfUse) m_category->setFocus();
    if (modified.failure == Outcome::Failure::BadPlan) refusedPlanBox(modified, tax)->setFocus();
  }
}

}  // namespace fa
