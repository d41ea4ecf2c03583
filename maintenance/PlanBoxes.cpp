#include "maintenance/PlanBoxes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

#include "maintenance/PageMessages.h"
#include "register/Amount.h"

namespace fa {

namespace {

Message badBoxMessage(const QString& text) {
  return {text, QStringLiteral("注意："), MessageIcon::Exclamation};
}

}  // namespace

Message badYearsOfUseMessage() {
  return badBoxMessage(QStringLiteral("使用年限填写不正确！请填写 1 到 %1 之间的整数（年），如 5。")
                           .arg(kMostYearsOfUse));
}

Message badRateMessage() {
  return badBoxMessage(QStringLiteral(
      "残值率填写不正确！请填写 0 到 99.99 之间的百分数，最多两位小数，如 5 或 4.5。"));
}

Message badMethodMessage() {
  return badBoxMessage(
      QStringLiteral("折旧方法填写不正确！请选择年限平均法、双倍余额递减法或年数总和法。"));
}

Message badTaxClassMessage() {
  return badBoxMessage(QStringLiteral("税收分类填写不正确！请从列表中选择一个税收分类。"));
}

Message badTaxYearsMessage() {
  return badBoxMessage(QStringLiteral(
      "税收年限填写不正确！请填写整数（年），如 5；不填则按税收分类的最低折旧年限。"));
}

Message badTaxMethodMessage() {
  return badBoxMessage(
      QStringLiteral("税收方法填写不正确！请选择年限平均法、双倍余额递减法或年数总和法。"));
}

Message badTaxRateMessage() {
  return badBoxMessage(
      QStringLiteral("税收残值率填写不正确！请填写 0 到 99.99 之间的百分数，最多两位小数，如 5 或 "
                     "4.5；不填则同账面残值率。"));
}

Message badBasisMessage() {
  return badBoxMessage(
      QStringLiteral("计税基础填写不正确！请填写数字，最多两位小数，如 1500.50；不填则同原值。"));
}

void fillMethods(QComboBox* method) {
  method->clear();
  for (std::size_t m = 0; m < kMethodNames.size(); ++m) {
    method->addItem(methodText(static_cast<DepreciationMethod>(m)));
  }
}

QString rateText(int basisPoints) { return QString::fromStdString(residualRateText(basisPoints)); }

QString methodText(DepreciationMethod method) {
  const std::string_view name = methodName(method);
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

void showPlan(const AssetPlan& plan, QLineEdit* years, QLineEdit* rate, QComboBox* method) {
  if (years != nullptr) years->setText(QString::number(plan.years));
  rate->setText(rateText(plan.residualRate));
  method->setCurrentIndex(static_cast<int>(plan.method));
}

void fillTaxClasses(QComboBox* taxClass) {
  taxClass->clear();
  for (const std::string_view name : kTaxClassNames) {
    taxClass->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  }
}

QString taxYearsPlaceholder(TaxClass taxClass) {
  const std::optional<int> minimum = minimumTaxYears(taxClass);
  if (!minimum) return QStringLiteral("同账面年限");
  return QStringLiteral("默认%1年").arg(*minimum);
}

std::optional<TaxClass> chosenTaxClass(const QComboBox* taxClass) {
  const int chosen = taxClass->currentIndex();
  if (chosen < 0 || chosen >= kTaxClassCount) return std::nullopt;
  return static_cast<TaxClass>(chosen);
}

void showCategoryTax(const CategoryTax& tax, const CategoryTaxBoxes& boxes) {
  boxes.taxClass->setCurrentIndex(static_cast<int>(tax.taxClass));
  boxes.years->setText(tax.years ? QString::number(*tax.years) : QString());
  boxes.years->setPlaceholderText(taxYearsPlaceholder(tax.taxClass));
  boxes.method->setCurrentIndex(static_cast<int>(tax.method));
  boxes.rate->setText(tax.residualRate ? rateText(*tax.residualRate) : QString());
}

std::optional<CategoryTax> checkedCategoryTax(ScheduleHost& host, const CategoryTaxBoxes& boxes) {
  CategoryTax tax;
  const std::optional<TaxClass> taxClass = chosenTaxClass(boxes.taxClass);
  if (!taxClass) {
    tell(host, badTaxClassMessage());
    boxes.taxClass->setFocus();
    return std::nullopt;
  }
  tax.taxClass = *taxClass;
  static const QRegularExpression kWhole(QStringLiteral("^[0-9]{1,3}$"));
  const QString years = boxes.years->text().trimmed();
  if (!years.isEmpty()) {
    if (!kWhole.match(years).hasMatch()) {
      tell(host, badTaxYearsMessage());
      boxes.years->setFocus();
      return std::nullopt;
    }
    // Too short for the class, or longer than any plan: the rule's own words.
    if (const std::string fault = taxYearsFault(tax.taxClass, years.toInt()); !fault.empty()) {
      tell(host, badBoxMessage(QString::fromStdString(fault)));
      boxes.years->setFocus();
      return std::nullopt;
    }
    tax.years = years.toInt();
  }
  const std::optional<DepreciationMethod> method =
      methodOfName(boxes.method->currentText().toStdString());
  if (!method) {
    tell(host, badTaxMethodMessage());
    boxes.method->setFocus();
    return std::nullopt;
  }
  tax.method = *method;
  const QString rate = boxes.rate->text().trimmed();
  if (!rate.isEmpty()) {
    tax.residualRate = residualRateOfText(rate.toStdString());
    if (!tax.residualRate) {
      tell(host, badTaxRateMessage());
      boxes.rate->setFocus();
      return std::nullopt;
    }
  }
  return tax;
}

bool checkedBasis(ScheduleHost& host, QLineEdit* basis, std::optional<std::int64_t>& cents) {
  cents.reset();
  const std::string typed = basis->text().trimmed().toStdString();
  if (typed.empty()) return true;
  // Read as a typed cost is: 12,800.00 is 12800.00, and no sign is taken.
  if (const std::optional<std::string> amount = typedAmount(typed)) {
    cents = centsOf(amountTextValue(numberOfText(*amount)));
    return true;
  }
  tell(host, badBasisMessage());
  basis->setFocus();
  return false;
}

std::optional<int> checkedYears(ScheduleHost& host, QLineEdit* years) {
  // Digits only: "5.0" or "5年" are no whole number of years as typed.
  static const QRegularExpression kWhole(QStringLiteral("^[0-9]{1,3}$"));
  const QString typed = years->text().trimmed();
  if (kWhole.match(typed).hasMatch()) {
    const int value = typed.toInt();
    if (value >= 1 && value <= kMostYearsOfUse) return value;
  }
  tell(host, badYearsOfUseMessage());
  years->setFocus();
  return std::nullopt;
}

std::optional<int> checkedRate(ScheduleHost& host, QLineEdit* rate) {
  if (const std::optional<int> points = residualRateOfText(rate->text().toStdString())) {
    return points;
  }
  tell(host, badRateMessage());
  rate->setFocus();
  return std::nullopt;
}

std::optional<DepreciationMethod> checkedMethod(ScheduleHost& host, QComboBox* method) {
  if (const std::optional<DepreciationMethod> chosen =
          methodOfName(method->currentText().toStdString())) {
    return chosen;
  }
  tell(host, badMethodMessage());
  method->setFocus();
  return std::nullopt;
}

}  // namespace fa
