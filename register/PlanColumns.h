#pragma once
// The register list's columns of an asset's own plan and opening balance
// (使用年限, 残值率, 折旧方法, 期初月份, 期初累计折旧, 期初已提月数), after the
// asset's and its disposal's, and then of its tax settings (一次性扣除,
// 计税基础): their cells as readAssetList writes them and as planImport reads
// them back (Import.h). Pure, thread-safe.
//
// Written: the years as a whole number, the rate as residualRateText ("10",
// "4.5"), the method by its name, the month as 2024-05, the accumulated
// amount as the grids show amounts (1,200.50), the months as a whole number;
// the three opening cells empty for an asset without an opening balance.
//
// Read: the columns are optional, and so is every cell. Plan cells all empty
// leave the asset to its category's settings (no plan); a plan cell left empty
// beside filled ones takes the category's value. Opening cells all empty mean
// no opening balance; once one is filled, all three are required.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "register/DateText.h"
#include "register/DepreciationPlan.h"
#include "register/TaxRules.h"
#include "register/TaxSettings.h"

namespace fa {

inline constexpr int kPlanColumns = 6;
using PlanCells = std::array<std::string, kPlanColumns>;

// The captions, in the list's order.
const std::vector<std::string>& planCaptions();

// The cells of an asset with this plan and opening balance.
PlanCells planCells(const AssetPlan& plan, const std::optional<OpeningBalance>& opening);

// What a row's cells give, and what is wrong with them: each fault names its
// column (0 to kPlanColumns - 1, in planCaptions() order) with a reason in
// Chinese, as the import lists problems.
struct PlanOfCells {
  std::optional<AssetPlan> plan;
  std::optional<OpeningBalance> opening;
  struct Fault {
    int column = 0;
    std::string reason;
  };
  std::vector<Fault> faults;
};

// Reads the (trimmed) cells of a row. `categoryPlan` fills the plan cells
// left empty and is the plan an opening balance is checked against when the
// row names none; the opening balance is checked (openingFault) only when a
// plan and the cost (costCents) are known. Neither the plan nor the opening
// balance is given when any of its cells is at fault.
PlanOfCells planOfCells(const PlanCells& cells, const std::optional<AssetPlan>& categoryPlan,
                        std::optional<std::int64_t> costCents);

inline constexpr int kTaxColumns = 2;
using TaxCells = std::array<std::string, kTaxColumns>;

// 一次性扣除 and 计税基础, in the list's order.
const std::vector<std::string>& taxCaptions();

// The cells of an asset with these tax settings: 是 or 否, and the basis as
// the grids show amounts (empty: the cost).
TaxCells taxCells(const AssetTax& tax);

// What a row's tax cells give, and what is wrong with them (each fault names
// its column, 0 or 1, in taxCaptions() order).
struct TaxOfCells {
  std::optional<AssetTax> tax;  // none when both cells are empty
  std::vector<PlanOfCells::Fault> faults;
};

// Reads the (trimmed) cells of a row: 一次性扣除 是, 否 or empty (否), 计税基础
// an amount as typedAmount takes it or empty (the cost). A deduction is
// checked (deductionFault, naming the asset) only when the cost, 入厂日期 and
// the category's class are known. No settings are given when a cell is at
// fault.
TaxOfCells taxOfCells(const TaxCells& cells, std::string_view name,
                      std::optional<std::int64_t> costCents, std::optional<Date> received,
                      std::optional<TaxClass> taxClass);

}  // namespace fa
