#include "maintenance/AssetPage.h"

// The record page's tax strip: 一次性扣除 and 计税基础, what the check box
// allows as the asset is typed, and the settings an add or a modify stores.

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>

#include "maintenance/PlanBoxes.h"
#include "maintenance/ScheduleHost.h"
#include "register/Amount.h"
#include "register/TaxSettings.h"
#include "ui/Controls.h"
#include "ui/DateBox.h"
#include "ui/DropDownList.h"
#include "ui/Session.h"

namespace fa {

void AssetPage::buildTaxStrip(QWidget* window) {
  // Right of the heading, where no page shows anything; three rows, so that
  // the basis box shows a whole amount.
  auto* strip = new QFrame(window);
  strip->setFrameShape(QFrame::StyledPanel);
  m_taxStrip = placeControl(strip, "资产税收栏", {690, 74, 110, 76});
  m_deductAtOnce = placeControl(new QCheckBox(QStringLiteral("一次性扣除"), strip), "一次性扣除框",
                                {6, 4, 98, 20});
  makeTransparentLabel(strip, "计税基础标签", {6, 27, 48, 20}, QStringLiteral("计税基础"));
  m_basis = makeEdit(strip, "计税基础框", {6, 50, 98, 20});
  m_basis->setPlaceholderText(QStringLiteral("同原值"));
  m_taxStrip->hide();
  // What the user ticked is kept while the typing passes through values that
  // do not qualify (a cost half typed), and shows again once they do.
  connect(m_deductAtOnce, &QCheckBox::clicked, this,
          [this](bool ticked) { m_deductWanted = ticked; });

  // Loading a line and typing both change these; the box follows either way.
  connect(m_cost, &QLineEdit::textChanged, this, &AssetPage::judgeDeduction);
  connect(m_received, &QLineEdit::textChanged, this, &AssetPage::judgeDeduction);
  connect(m_name, &QLineEdit::textChanged, this, &AssetPage::judgeDeduction);
  connect(m_category, &QComboBox::currentIndexChanged, this, &AssetPage::judgeDeduction);
  judgeDeduction();
}

std::optional<std::string> AssetPage::typedDeductionFault() const {
  const std::optional<std::string> cost = typedAmount(m_cost->text().trimmed().toStdString());
  if (!cost) return std::nullopt;
  // The cost, the date and the class as the register reads them when it
  // checks the deduction: an unreadable date lies outside the years of the
  // deduction, a category without a row has its default class.
  const std::int64_t cents = centsOf(amountTextValue(numberOfText(*cost)));
  const QDate typed = m_received->date();
  const Date received =
      typed.isValid() ? Date{typed.year(), typed.month(), typed.day()} : kUnreadableDate;
  const std::string category = m_category->currentText().toStdString();
  CategoryTax tax = defaultCategoryTax(category);
  readCategoryTax(m_host.session().assetRegister, category, tax);
  const QString name = m_name->text().isEmpty() ? QStringLiteral("该资产") : m_name->text();
  return deductionFault(name.toStdString(), cents, received, tax.taxClass);
}

void AssetPage::judgeDeduction() {
  const std::optional<std::string> fault = typedDeductionFault();
  const bool qualifies = fault && fault->empty();
  m_deductAtOnce->setChecked(qualifies && m_deductWanted);
  m_deductAtOnce->setEnabled(qualifies);
  if (!fault) {
    m_deductAtOnce->setToolTip(QStringLiteral("请先正确填写原值，才能判断能否一次性扣除。"));
  } else {
    m_deductAtOnce->setToolTip(QString::fromStdString(*fault));
  }
}

void AssetPage::showTax(const AssetTax& tax) {
  m_deductWanted = tax.deductAtOnce;
  m_basis->setText(tax.basisCents ? QString::fromStdString(
                                        amountText(static_cast<double>(*tax.basisCents) / 100))
                                  : QString());
  // A deduction the asset as shown does not qualify for shows unticked.
  judgeDeduction();
}

bool AssetPage::checkTax(AssetTax& tax) {
  std::optional<std::int64_t> basis;
  if (!checkedBasis(m_host, m_basis, basis)) return false;
  tax = AssetTax{m_deductAtOnce->isChecked(), basis};
  return true;
}

QWidget* AssetPage::refusedPlanBox(const Outcome& refused, const AssetTax& tax) const {
  // The register words a deduction it refuses as the page does; the class
  // read now is the one it refused by.
  if (tax.deductAtOnce && typedDeductionFault() == refused.detail) return m_deductAtOnce;
  return m_years;
}

}  // namespace fa
