#include "maintenance/PlanBoxes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

#include "maintenance/PageMessages.h"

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
