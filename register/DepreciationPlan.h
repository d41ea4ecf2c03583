#pragma once
// An asset's depreciation plan as the company's books keep it: its own years
// of use, residual rate and method, and, for an asset that arrives with
// history from earlier books, its opening balance. Values and their texts
// only; the register stores them (AssetPlans.h) and the schedule charges by
// them (schedule/PlanFigures.h). Pure, thread-safe.
//
// Rates are whole hundredths of a percent (basis points: 10 % is 1000,
// 4.5 % is 450), so a residual value is worked out to the cent in integers.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "register/DateText.h"

namespace fa {

enum class DepreciationMethod : std::uint8_t {
  StraightLine,     // 年限平均法
  DoubleDeclining,  // 双倍余额递减法
  SumOfYears,       // 年数总和法
};

// The methods by their Chinese names, in the order the lists offer them.
inline constexpr std::array<std::string_view, 3> kMethodNames = {"年限平均法", "双倍余额递减法",
                                                                 "年数总和法"};
std::string_view methodName(DepreciationMethod method);
std::optional<DepreciationMethod> methodOfName(std::string_view name);

// The residual rate every asset had before rates could be set, and the
// bounds a rate may take (0 to 99.99 %).
inline constexpr int kDefaultResidualRate = 1000;
inline constexpr int kMostResidualRate = 9999;

// "10" for 1000, "4.5" for 450, "99.99" for 9999: the percent without a sign.
std::string residualRateText(int basisPoints);
// A rate as typed: "10", "4.5", "4.50", "10%" (full-width forms too); none
// for anything else, for more than two decimals and beyond 99.99.
std::optional<int> residualRateOfText(std::string_view text);

// The residual value of a cost in cents at a rate: cost x rate, to the cent,
// half away from zero.
std::int64_t residualCents(std::int64_t costCents, int basisPoints);

// The longest life the plans take, in years (the grids stop far earlier).
inline constexpr int kMostYearsOfUse = 100;

struct AssetPlan {
  int years = 0;  // 使用年限, 1 to kMostYearsOfUse
  int residualRate = kDefaultResidualRate;
  DepreciationMethod method = DepreciationMethod::StraightLine;

  friend bool operator==(const AssetPlan&, const AssetPlan&) = default;
};

// The balance an asset brings from earlier books: from `month` on these books
// carry it, `accumulatedCents` was charged before that month over `months`
// months.
struct OpeningBalance {
  Date month;                         // 期初月份, day 1
  std::int64_t accumulatedCents = 0;  // 期初累计折旧
  int months = 0;                     // 期初已提月数

  friend bool operator==(const OpeningBalance&, const OpeningBalance&) = default;
};

// What is wrong with an opening balance of an asset of this cost and plan:
// an accumulated amount below zero or above cost less residual, months
// below zero or beyond the life, a month that is no month. Empty when
// nothing is. In Chinese, naming the field, as the windows and the tool show
// it.
std::string openingFault(const OpeningBalance& opening, std::int64_t costCents,
                         const AssetPlan& plan);

// An amount in cents from a figure, half away from zero.
std::int64_t centsOf(double amount);

}  // namespace fa
