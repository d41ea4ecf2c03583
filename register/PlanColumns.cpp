#include "register/PlanColumns.h"

#include <algorithm>
#include <charconv>

#include "register/Amount.h"
#include "register/AssetRules.h"
#include "register/DateText.h"

namespace fa {

namespace {

enum PlanColumn { kYears, kRate, kMethod, kMonth, kAccumulated, kMonths };

// A whole number written with digits only, up to `most`.
std::optional<int> wholeNumber(const std::string& text, int most) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || text.front() == '-' || text.front() == '+' || error != std::errc() ||
      end != text.data() + text.size() || number > most) {
    return std::nullopt;
  }
  return number;
}

// The reason of an openingFault, told in the column it names: the sentence
// without that name and without its full stop.
PlanOfCells::Fault openingFaultOfColumn(std::string fault) {
  if (fault.ends_with("。")) fault.resize(fault.size() - std::string_view("。").size());
  for (int column : {kAccumulated, kMonths, kMonth}) {
    const std::string& caption = planCaptions()[column];
    if (fault.starts_with(caption)) return {column, fault.substr(caption.size())};
  }
  return {kAccumulated, fault};
}

}  // namespace

const std::vector<std::string>& planCaptions() {
  static const std::vector<std::string> captions = {"使用年限", "残值率",       "折旧方法",
                                                    "期初月份", "期初累计折旧", "期初已提月数"};
  return captions;
}

PlanCells planCells(const AssetPlan& plan, const std::optional<OpeningBalance>& opening) {
  PlanCells cells;
  cells[kYears] = std::to_string(plan.years);
  cells[kRate] = residualRateText(plan.residualRate);
  cells[kMethod] = std::string(methodName(plan.method));
  if (opening) {
    cells[kMonth] = dashedMonthText(opening->month);
    cells[kAccumulated] = amountText(static_cast<double>(opening->accumulatedCents) / 100);
    cells[kMonths] = std::to_string(opening->months);
  }
  return cells;
}

PlanOfCells planOfCells(const PlanCells& cells, const std::optional<AssetPlan>& categoryPlan,
                        std::optional<std::int64_t> costCents) {
  PlanOfCells read;
  auto tell = [&](int column, std::string reason) {
    read.faults.push_back({column, std::move(reason)});
  };

  const bool planned = std::any_of(&cells[kYears], &cells[kMonth],
                                   [](const std::string& cell) { return !cell.empty(); });
  if (planned) {
    // What the row leaves empty is the category's.
    std::optional<AssetPlan> plan = categoryPlan;
    if (!plan) plan = AssetPlan{};
    const std::size_t toldBefore = read.faults.size();
    if (!cells[kYears].empty()) {
      if (const std::optional<int> years = wholeNumber(cells[kYears], kMostYearsOfUse);
          years && *years >= 1) {
        plan->years = *years;
      } else {
        tell(kYears, "应为 1 到 " + std::to_string(kMostYearsOfUse) + " 的整数，如 5");
      }
    }
    if (!cells[kRate].empty()) {
      if (const std::optional<int> rate = residualRateOfText(cells[kRate])) {
        plan->residualRate = *rate;
      } else {
        tell(kRate, "应为 0 到 99.99 之间的百分数，最多两位小数，如 10 或 4.5");
      }
    }
    if (!cells[kMethod].empty()) {
      if (const std::optional<DepreciationMethod> method = methodOfName(cells[kMethod])) {
        plan->method = *method;
      } else {
        tell(kMethod, "应为年限平均法、双倍余额递减法或年数总和法");
      }
    }
    // Without the category's years (it has none usable, which the category's
    // own problem tells) an empty years cell leaves no plan.
    if (read.faults.size() == toldBefore && (categoryPlan || !cells[kYears].empty())) {
      read.plan = plan;
    }
  }

  const bool opened = std::any_of(&cells[kMonth], cells.end(),
                                  [](const std::string& cell) { return !cell.empty(); });
  if (!opened) return read;
  OpeningBalance opening;
  bool whole = true;
  if (cells[kMonth].empty()) {
    tell(kMonth, "未填写（填写了期初信息的资产须有期初月份）");
    whole = false;
  } else if (const std::optional<Date> month = typedMonth(cells[kMonth])) {
    opening.month = *month;
  } else {
    tell(kMonth, "月份格式不正确，请按 2024-05、2024/5 或 2024年5月 填写");
    whole = false;
  }
  if (cells[kAccumulated].empty()) {
    tell(kAccumulated, "未填写");
    whole = false;
  } else if (const std::optional<std::string> amount = typedAmount(cells[kAccumulated])) {
    opening.accumulatedCents = centsOf(numberOfText(*amount));
  } else {
    tell(kAccumulated, "应为金额，如 1,200.50");
    whole = false;
  }
  if (cells[kMonths].empty()) {
    tell(kMonths, "未填写");
    whole = false;
  } else if (const std::optional<int> months = wholeNumber(cells[kMonths], 100000)) {
    opening.months = *months;
  } else {
    tell(kMonths, "应为不小于 0 的整数，如 24");
    whole = false;
  }
  if (!whole) return read;
  const std::optional<AssetPlan> checkedBy = planned ? read.plan : categoryPlan;
  if (checkedBy && costCents) {
    if (const std::string fault = openingFault(opening, *costCents, *checkedBy); !fault.empty()) {
      read.faults.push_back(openingFaultOfColumn(fault));
      return read;
    }
  }
  read.opening = opening;
  return read;
}

const std::vector<std::string>& taxCaptions() {
  static const std::vector<std::string> captions = {"一次性扣除", "计税基础"};
  return captions;
}

TaxCells taxCells(const AssetTax& tax) {
  return {tax.deductAtOnce ? "是" : "否",
          tax.basisCents ? amountText(static_cast<double>(*tax.basisCents) / 100) : ""};
}

TaxOfCells taxOfCells(const TaxCells& cells, std::string_view name,
                      std::optional<std::int64_t> costCents, std::optional<Date> received,
                      std::optional<TaxClass> taxClass) {
  enum { kDeduct, kBasis };
  TaxOfCells read;
  if (cells[kDeduct].empty() && cells[kBasis].empty()) return read;
  AssetTax tax;
  if (cells[kDeduct] == "是") {
    tax.deductAtOnce = true;
  } else if (!cells[kDeduct].empty() && cells[kDeduct] != "否") {
    read.faults.push_back({kDeduct, "须为“是”或“否”"});
  }
  if (!cells[kBasis].empty()) {
    if (const std::optional<std::string> amount = typedAmount(cells[kBasis])) {
      tax.basisCents = centsOf(numberOfText(*amount));
    } else {
      read.faults.push_back({kBasis, "须为不小于零的金额，如 1,200.50"});
    }
  }
  if (tax.deductAtOnce && costCents && received && taxClass) {
    if (std::string fault = deductionFault(name, *costCents, *received, *taxClass);
        !fault.empty()) {
      read.faults.push_back({kDeduct, std::move(fault)});
    }
  }
  if (read.faults.empty()) read.tax = tax;
  return read;
}

}  // namespace fa
