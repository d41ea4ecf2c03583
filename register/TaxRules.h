#pragma once
// The income-tax side of an asset's depreciation: the six classes the return
// sorts fixed assets into, the shortest life tax law allows each, and which
// assets may be deducted at once. Values and their texts only; the register
// stores the settings (TaxSettings.h) and the worksheet charges by them
// (schedule/TaxWorksheet.h). Pure, thread-safe.
//
// The rules are those of the Enterprise Income Tax Law's implementing
// regulations (article 60: minimum years; article 98: a shortened life no
// shorter than 60 % of the minimum) and the one-time deduction of equipment
// of a unit value up to 5,000,000.00 bought from 2018 to 2027 (not houses and
// buildings), or of any asset of up to 5,000.00.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "register/DateText.h"
#include "register/DepreciationPlan.h"

namespace fa {

enum class TaxClass : std::uint8_t {
  Buildings,    // 房屋、建筑物
  Machinery,    // 飞机、火车、轮船、机器、机械和其他生产设备
  Furniture,    // 与生产经营活动有关的器具、工具、家具等
  Vehicles,     // 飞机、火车、轮船以外的运输工具
  Electronics,  // 电子设备
  Other,        // 其他
};
inline constexpr int kTaxClassCount = 6;

// The classes by the names the return gives them, in the return's order.
inline constexpr std::array<std::string_view, kTaxClassCount> kTaxClassNames = {
    "房屋、建筑物",
    "飞机、火车、轮船、机器、机械和其他生产设备",
    "与生产经营活动有关的器具、工具、家具等",
    "飞机、火车、轮船以外的运输工具",
    "电子设备",
    "其他"};
std::string_view taxClassName(TaxClass taxClass);
// A class by its name, or by a part of it that names one class only
// ("运输工具", "机器", "家具"); none for anything else.
std::optional<TaxClass> taxClassOfName(std::string_view name);

// The class of a category until one is set: 电子设备, 生产设备 (machinery) and
// 运输设备 (vehicles) by the delivered categories' names, 其他 for any other.
TaxClass defaultTaxClass(std::string_view category);

// The shortest life of a class in years (20, 10, 5, 4, 3); none for 其他,
// for which the law sets none.
std::optional<int> minimumTaxYears(TaxClass taxClass);
// The shortest life a class may be given as a shortened one: 60 % of its
// minimum, in whole years (rounded up); 1 for 其他.
int shortestTaxYears(TaxClass taxClass);

// What is wrong with a tax life of `years` for the class, in Chinese, naming
// the field: below shortestTaxYears, or beyond kMostYearsOfUse. Empty when
// nothing is.
std::string taxYearsFault(TaxClass taxClass, int years);

// The one-time deduction's window for equipment: put into use from
// 2018-01-01 to 2027-12-31, a unit value up to 5,000,000.00; and any asset
// of up to 5,000.00.
inline constexpr std::int64_t kDeductionEquipmentCents = 500'000'000;
inline constexpr std::int64_t kDeductionSmallCents = 500'000;
inline constexpr Date kDeductionFirstDay{2018, 1, 1};
inline constexpr Date kDeductionLastDay{2027, 12, 31};

// Whether an asset of this cost, put into use on `received`, of the class,
// may be deducted at once.
bool deductibleAtOnce(std::int64_t costCents, const Date& received, TaxClass taxClass);
// Why it may not, in Chinese, naming the asset; empty when it may.
std::string deductionFault(std::string_view name, std::int64_t costCents, const Date& received,
                           TaxClass taxClass);

}  // namespace fa
