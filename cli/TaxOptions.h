#pragma once
// The tax options of the category and asset commands (PlanCommands.h): read
// from their texts before the register is opened, so that a malformed one
// writes nothing, and what a category's tax settings are said to be once
// stored. Refusals are worded in Chinese, naming the field.
//
//   category: --tax-class CLASS --tax-years N|默认 --tax-method M --tax-residual P|默认
//   asset:    --deduct-at-once yes|no --tax-basis X|原值

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "register/TaxSettings.h"

namespace fa {

// The value of --tax-years and --tax-residual that clears the category's own
// back to the default, and of --tax-basis that makes the cost the basis again.
inline constexpr std::string_view kTaxDefaultValue = "默认";
inline constexpr std::string_view kTaxCostValue = "原值";

// The category's options as given: each replaces the category's value when
// it is there; years and rate given as none clear it to the default.
struct CategoryTaxOptions {
  std::optional<TaxClass> taxClass;
  std::optional<std::optional<int>> years;
  std::optional<DepreciationMethod> method;
  std::optional<std::optional<int>> residualRate;

  void applyTo(CategoryTax& tax) const;
};

// Reads the category's options from `options` (an empty value: not given).
// The error line of the first that is malformed; empty when none is.
std::string readCategoryTaxOptions(std::map<std::string, std::string>& options,
                                   CategoryTaxOptions& read);

// "已保存类别“电子设备”的税收设置：税收分类 电子设备，税收年限 3（最低年限），…"
// and a line break: what the category's tax settings now are.
std::string categoryTaxSaid(const std::string& name, const CategoryTax& tax);

// The asset's options as given; a basis given as none makes the cost the
// basis again.
struct AssetTaxOptions {
  std::optional<bool> deductAtOnce;
  std::optional<std::optional<std::int64_t>> basisCents;

  bool given() const { return deductAtOnce || basisCents; }
  void applyTo(AssetTax& tax) const;
};

// Reads the asset's options from `options`; the error line, empty when both
// are well-formed.
std::string readAssetTaxOptions(std::map<std::string, std::string>& options, AssetTaxOptions& read);

}  // namespace fa
