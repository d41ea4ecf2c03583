#pragma once
// The boxes of a depreciation plan as the record page and the category page
// show them: 使用年限 (a whole number of years), 残值率 (a percent) and
// 折旧方法 (a list of the three methods), and the checks that come before a
// plan typed into them is stored.
//
// Each check tells the first fault in a message naming the box, puts the
// focus there and gives nothing, so that nothing is written; the boxes keep
// what was typed.
//
// Beside the books' plan, the boxes of the income-tax side: a category's
// 税收分类, 税收年限, 税收方法 and 税收残值率, and an asset's 计税基础. An
// empty 税收年限 stands for the class's minimum, an empty 税收残值率 for the
// book's rate and an empty 计税基础 for the cost; each says so as its
// placeholder text.

#include <QString>
#include <cstdint>
#include <optional>

#include "register/DepreciationPlan.h"
#include "register/TaxSettings.h"
#include "ui/Messenger.h"

class QComboBox;
class QLineEdit;

namespace fa {

class ScheduleHost;

// The list of a method box: the three methods by name, 年限平均法 first.
void fillMethods(QComboBox* method);

// Shows a plan in the boxes; `years` may be null (the category page keeps
// its years in a box of its own).
void showPlan(const AssetPlan& plan, QLineEdit* years, QLineEdit* rate, QComboBox* method);

// A rate as its box shows it: "10", "4.5"; a method by its name.
QString rateText(int basisPoints);
QString methodText(DepreciationMethod method);

// The years typed: a whole number from 1 to kMostYearsOfUse.
std::optional<int> checkedYears(ScheduleHost& host, QLineEdit* years);
// The rate typed, in basis points: 0 to 99.99 % with at most two decimals
// ("10", "4.5", "4.50%").
std::optional<int> checkedRate(ScheduleHost& host, QLineEdit* rate);
// The method chosen; a box without a choice is a fault.
std::optional<DepreciationMethod> checkedMethod(ScheduleHost& host, QComboBox* method);

// The messages of the three checks.
Message badYearsOfUseMessage();
Message badRateMessage();
Message badMethodMessage();

// The category's tax boxes, in the order they are checked.
struct CategoryTaxBoxes {
  QComboBox* taxClass;
  QLineEdit* years;
  QComboBox* method;
  QLineEdit* rate;
};

// The list of a class box: the six classes by the names the return gives
// them, in its order.
void fillTaxClasses(QComboBox* taxClass);
// What an empty 税收年限 stands for: "默认3年", or "同账面年限" for 其他.
QString taxYearsPlaceholder(TaxClass taxClass);
// Shows a category's settings; the years' placeholder follows the class.
void showCategoryTax(const CategoryTax& tax, const CategoryTaxBoxes& boxes);
// The class chosen, if any.
std::optional<TaxClass> chosenTaxClass(const QComboBox* taxClass);

// The settings typed: a class and a method chosen, the years empty or a
// whole number the class allows (taxYearsFault), the rate empty or as
// checkedRate takes it.
std::optional<CategoryTax> checkedCategoryTax(ScheduleHost& host, const CategoryTaxBoxes& boxes);

// The 计税基础 typed, as a cost is typed (typedAmount); empty gives none
// (the cost). False, told, on any other text.
bool checkedBasis(ScheduleHost& host, QLineEdit* basis, std::optional<std::int64_t>& cents);

// The messages of the tax checks that are not the register's own
// (taxYearsFault is shown as it is given).
Message badTaxClassMessage();
Message badTaxYearsMessage();
Message badTaxMethodMessage();
Message badTaxRateMessage();
Message badBasisMessage();

}  // namespace fa
