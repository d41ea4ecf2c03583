#pragma once
// The boxes of a depreciation plan as the record page and the category page
// show them: 使用年限 (a whole number of years), 残值率 (a percent) and
// 折旧方法 (a list of the three methods), and the checks that come before a
// plan typed into them is stored.
//
// Each check tells the first fault in a message naming the box, puts the
// focus there and gives nothing, so that nothing is written; the boxes keep
// what was typed.

#include <QString>
#include <optional>

#include "register/DepreciationPlan.h"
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

}  // namespace fa
