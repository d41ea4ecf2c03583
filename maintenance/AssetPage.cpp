#include "maintenance/AssetPage.h"

#include <QComboBox>
#include <QRegularExpression>

#include "ui/Controls.h"
#include "ui/DateBox.h"
#include "ui/DropDownList.h"
#include "ui/Session.h"
#include "maintenance/PageMessages.h"
#include "maintenance/ScheduleHost.h"
#include "register/Assets.h"
#include "register/DateText.h"
#include "store/Schema.h"

namespace fa {

namespace {

Message badDateMessage(const QString& caption) {
  return {QStringLiteral("%1填写不正确！请按 2010年9月17日 的格式填写。").arg(caption),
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

// A number box whose text is no number of the form it takes; form says what
// to type instead.
Message notANumberMessage(const QString& caption, const QString& form) {
  return {QStringLiteral("%1填写不正确！请填写%2。").arg(caption, form), QStringLiteral("注意："),
          MessageIcon::Exclamation};
}

// The stored form of a date box's text: 2010年9月7日 gives 20100907, an empty
// box the empty text.
std::string storedDate(const DateBox* box) { return compactDateText(box->text().toStdString()); }

// Empty, or a real day written in full so that it is stored as eight digits.
bool isStorableDate(const DateBox* box) {
  return box->text().isEmpty() || (box->hasValidDate() && storedDate(box).size() == 8);
}

// The forms the number boxes take: a whole quantity, and a cost of at most
// two decimals. The boxes keep whatever is typed; add and modify refuse a
// text of another form rather than store it or drop a character of it.
bool isQuantity(const QString& text) {
  static const QRegularExpression form(
      QRegularExpression::anchoredPattern(QStringLiteral("\\d{1,9}")));
  return form.match(text).hasMatch();
}

bool isCost(const QString& text) {
  static const QRegularExpression form(
      QRegularExpression::anchoredPattern(QStringLiteral("\\d{1,12}(\\.\\d{0,2})?|\\.\\d{1,2}")));
  return form.match(text).hasMatch();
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
  connect(m_add, &QPushButton::clicked, this, &AssetPage::addAsset);
  connect(m_modify, &QPushButton::clicked, this, &AssetPage::modifyAsset);
}

void AssetPage::fillCategories(const QStringList& names) { refill(m_category, names, {}); }

void AssetPage::fillDepartments(const QStringList& names) {
  QVariantList numbers;
  for (int n = 1; n <= names.size(); ++n) numbers << n;
  refill(m_department, names, numbers);
}

void AssetPage::clearResult() { m_result->clear(); }

bool AssetPage::checkFields() {
  const int department = m_department->currentData().toInt();
  // The refusal puts the focus where the operator has to type next.
  const struct {
    QWidget* box;
    bool empty;
  } required[] = {
      {m_category, m_category->currentText().isEmpty()},
      {m_received, m_received->text().isEmpty()},
      {m_name, m_name->text().isEmpty()},
      {m_quantity, m_quantity->text().isEmpty()},
      {m_cost, m_cost->text().isEmpty()},
      {m_department, m_department->currentText().isEmpty() || department < 1 ||
                         department > schema::kDepartmentCount},
  };
  for (const auto& r : required) {
    if (r.empty) {
      tell(m_host, incompleteMessage());
      r.box->setFocus();
      return false;
    }
  }
  const struct {
    DateBox* box;
    const char* caption;
  } dates[] = {{m_received, "入厂日期"}, {m_depreciationStart, "计提日期"}};
  for (const auto& d : dates) {
    if (!isStorableDate(d.box)) {
      const QString caption = QString::fromUtf8(d.caption);
      const bool noSuchDay = DateBox::isWrittenInFull(d.box->text()) && !d.box->hasValidDate();
      tell(m_host, noSuchDay ? noSuchDayMessage(caption, d.box->text()) : badDateMessage(caption));
      d.box->setFocus();
      return false;
    }
  }
  const struct {
    QLineEdit* box;
    bool (*isNumber)(const QString&);
    const char* caption;
    const char* form;
  } numbers[] = {{m_quantity, isQuantity, "数量", "整数，如 3"},
                 {m_cost, isCost, "原值", "数字，最多两位小数，如 1500.50"}};
  for (const auto& n : numbers) {
    if (!n.isNumber(n.box->text())) {
      tell(m_host, notANumberMessage(QString::fromUtf8(n.caption), QString::fromUtf8(n.form)));
      n.box->setFocus();
      return false;
    }
  }
  return checkEncodable(m_host, m_name, QStringLiteral("资产名称"));
}

AssetFields AssetPage::typedFields() const {
  return {m_category->currentText().toStdString(),   m_received->text().toStdString(),
          m_depreciationStart->text().toStdString(), m_name->text().toStdString(),
          m_quantity->text().toStdString(),          m_cost->text().toStdString(),
          m_department->currentData().toInt()};
}

void AssetPage::addAsset() {
  if (!checkFields()) return;
  Session& session = m_host.session();
  session.openDatabase();
  const AssetFields fields = typedFields();
  const QString category = m_category->currentText();
  // The register checks and inserts in one write transaction, ended before
  // any message: an open message box must not keep the register locked.
  const Outcome added = fa::addAsset(session.assetRegister, fields);
  const OutcomeContext context{m_name->text(), category, {}};
  // A refusal stores nothing: the page stays as it is, the focus on the fault.
  if (added.failure == Outcome::Failure::BadYearsOfUse ||
      added.failure == Outcome::Failure::DuplicateName) {
    tell(m_host, outcomeMessage(added, context));
    if (added.failure == Outcome::Failure::BadYearsOfUse) {
      m_category->setFocus();
    } else {
      m_name->setFocus();
    }
    return;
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
  Session& session = m_host.session();
  const AssetFields fields = typedFields();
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
  if (tell(m_host, confirmSaveQuestion()) != Answer::Yes) {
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
    // The new figures show at once, in the month and category on screen.
    m_host.chooseShownCategory();
    m_host.recomputeSchedule();
  }
  // Another running copy may have deleted or renamed the asset since it was
  // picked, or stored the new name meanwhile.
  if (!modified.ok()) {
    tell(m_host, outcomeMessage(modified, context));
    if (modified.failure == Outcome::Failure::DuplicateName) m_name->setFocus();
  }
}

}  // namespace fa
