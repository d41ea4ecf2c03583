#include "cli/TaxOptions.h"

#include "cli/CommandArguments.h"
#include "register/Amount.h"

namespace fa {

void CategoryTaxOptions::applyTo(CategoryTax& tax) const {
  if (taxClass) tax.taxClass = *taxClass;
  if (years) tax.years = *years;
  if (method) tax.method = *method;
  if (residualRate) tax.residualRate = *residualRate;
}

void AssetTaxOptions::applyTo(AssetTax& tax) const {
  if (deductAtOnce) tax.deductAtOnce = *deductAtOnce;
  if (basisCents) tax.basisCents = *basisCents;
}

std::string readCategoryTaxOptions(std::map<std::string, std::string>& options,
                                   CategoryTaxOptions& read) {
  if (const std::string& text = options["--tax-class"]; !text.empty()) {
    read.taxClass = taxClassOfName(text);
    if (!read.taxClass) {
      std::string names;
      for (const std::string_view name : kTaxClassNames) {
        names += (names.empty() ? "" : " / ") + std::string(name);
      }
      return "税收分类“" + text + "”不存在，应为 " + names +
             " 之一，或其中只属于一类的一段，如 运输工具";
    }
  }
  if (const std::string& text = options["--tax-years"]; !text.empty()) {
    if (text == kTaxDefaultValue) {
      read.years.emplace(std::nullopt);
    } else if (const std::optional<int> years = wholeNumber(text, 1, kMostYearsOfUse)) {
      read.years.emplace(years);
    } else {
      return "税收年限“" + text + "”应为 1 到 " + std::to_string(kMostYearsOfUse) +
             " 的整数，或“默认”（按税收分类的最低年限）";
    }
  }
  if (const std::string& text = options["--tax-method"]; !text.empty()) {
    read.method = methodOfName(text);
    if (!read.method) return "税收方法“" + text + "”应为年限平均法、双倍余额递减法或年数总和法";
  }
  if (const std::string& text = options["--tax-residual"]; !text.empty()) {
    if (text == kTaxDefaultValue) {
      read.residualRate.emplace(std::nullopt);
    } else if (const std::optional<int> rate = residualRateOfText(text)) {
      read.residualRate.emplace(rate);
    } else {
      return "税收残值率“" + text +
             "”应为 0 到 99.99 之间的百分数，如 10 或 4.5，或“默认”（同账面残值率）";
    }
  }
  return {};
}

std::string categoryTaxSaid(const std::string& name, const CategoryTax& tax) {
  std::string years;
  if (tax.years) {
    years = std::to_string(*tax.years);
  } else if (const std::optional<int> minimum = minimumTaxYears(tax.taxClass)) {
    years = std::to_string(*minimum) + "（最低年限）";
  } else {
    years = "同账面年限";
  }
  return "已保存类别“" + name + "”的税收设置：税收分类 " + std::string(taxClassName(tax.taxClass)) +
         "，税收年限 " + years + "，税收方法 " + std::string(methodName(tax.method)) +
         "，税收残值率 " +
         (tax.residualRate ? residualRateText(*tax.residualRate) + "%" : "同账面") + "\n";
}

std::string readAssetTaxOptions(std::map<std::string, std::string>& options,
                                AssetTaxOptions& read) {
  if (const std::string& text = options["--deduct-at-once"]; !text.empty()) {
    if (text != "yes" && text != "no") return "一次性扣除“" + text + "”应为 yes 或 no";
    read.deductAtOnce = text == "yes";
  }
  if (const std::string& text = options["--tax-basis"]; !text.empty()) {
    if (text == kTaxCostValue) {
      read.basisCents.emplace(std::nullopt);
    } else if (const std::optional<std::string> amount = typedAmount(text)) {
      read.basisCents.emplace(centsOf(numberOfText(*amount)));
    } else {
      return "计税基础“" + text + "”应为不小于零的金额，如 1,200.50，或“原值”";
    }
  }
  return {};
}

}  // namespace fa
