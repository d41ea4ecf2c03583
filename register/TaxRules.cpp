#include "register/TaxRules.h"

#include "register/Amount.h"

namespace fa {

std::string_view taxClassName(TaxClass taxClass) {
  return kTaxClassNames[static_cast<std::size_t>(taxClass)];
}

std::optional<TaxClass> taxClassOfName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  std::optional<TaxClass> found;
  for (int c = 0; c < kTaxClassCount; ++c) {
    const std::string_view whole = kTaxClassNames[c];
    if (whole == name) return static_cast<TaxClass>(c);
    if (whole.find(name) == std::string_view::npos) continue;
    if (found) return std::nullopt;  // a part of two names names neither
    found = static_cast<TaxClass>(c);
  }
  return found;
}

TaxClass defaultTaxClass(std::string_view category) {
  if (category == "电子设备") return TaxClass::Electronics;
  if (category == "生产设备") return TaxClass::Machinery;
  if (category == "运输设备") return TaxClass::Vehicles;
  return TaxClass::Other;
}

std::optional<int> minimumTaxYears(TaxClass taxClass) {
  switch (taxClass) {
    case TaxClass::Buildings:
      return 20;
    case TaxClass::Machinery:
      return 10;
    case TaxClass::Furniture:
      return 5;
    case TaxClass::Vehicles:
      return 4;
    case TaxClass::Electronics:
      return 3;
    case TaxClass::Other:
      break;
  }
  return std::nullopt;
}

int shortestTaxYears(TaxClass taxClass) {
  const std::optional<int> minimum = minimumTaxYears(taxClass);
  if (!minimum) return 1;
  return (*minimum * 6 + 9) / 10;  // 60 %, rounded up to a whole year
}

std::string taxYearsFault(TaxClass taxClass, int years) {
  if (years > kMostYearsOfUse) {
    return "税收年限不能超过" + std::to_string(kMostYearsOfUse) + "年！";
  }
  const int shortest = shortestTaxYears(taxClass);
  if (years >= shortest) return {};
  const std::optional<int> minimum = minimumTaxYears(taxClass);
  if (!minimum) return "税收年限至少为1年！";
  return "税收年限不能少于" + std::string(taxClassName(taxClass)) + "最低折旧年限" +
         std::to_string(*minimum) + "年的60%（至少" + std::to_string(shortest) + "年）！";
}

bool deductibleAtOnce(std::int64_t costCents, const Date& received, TaxClass taxClass) {
  if (costCents < 0) return false;
  if (costCents <= kDeductionSmallCents) return true;
  return taxClass != TaxClass::Buildings && costCents <= kDeductionEquipmentCents &&
         received >= kDeductionFirstDay && received <= kDeductionLastDay;
}

std::string deductionFault(std::string_view name, std::int64_t costCents, const Date& received,
                           TaxClass taxClass) {
  if (deductibleAtOnce(costCents, received, taxClass)) return {};
  return "“" + std::string(name) + "”不能一次性扣除：原值不超过" +
         amountText(static_cast<double>(kDeductionSmallCents) / 100) +
         "元的资产，或2018年1月1日至2027年12月31日投入使用、原值不超过" +
         amountText(static_cast<double>(kDeductionEquipmentCents) / 100) +
         "元的设备（房屋、建筑物除外），才能一次性扣除！";
}

}  // namespace fa
