#pragma once
// The tax settings the register keeps beside the books' plans: each
// category's tax class, tax life, method and residual rate (table 类别税收),
// and each asset's one-time deduction and tax basis (资产税收).
//
// Both tables are new beside the delivered ones and made by their first
// write: a file without them reads as it always did, every category with its
// default settings (defaultCategoryTax) and every asset without a deduction,
// its tax basis its cost. Rows are keyed by name and follow renames and
// deletes in the same transaction (AssetPlans.cpp). Every store appends its
// change-log entry in the same transaction; reads fill their destination
// only on success.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "register/DepreciationPlan.h"
#include "register/Outcome.h"
#include "register/TaxRules.h"

namespace fa {

class Register;
class SqliteDB;

struct CategoryTax {
  TaxClass taxClass = TaxClass::Other;  // 税收分类
  // 税收年限; none: the class's minimum (其他: each asset's book years).
  std::optional<int> years;
  DepreciationMethod method = DepreciationMethod::StraightLine;  // 税收方法
  // 税收残值率 in basis points; none: each asset's book rate.
  std::optional<int> residualRate;

  friend bool operator==(const CategoryTax&, const CategoryTax&) = default;
};

// The settings of a category without a row: its default class, that class's
// minimum years, 年限平均法, the book's rate.
CategoryTax defaultCategoryTax(std::string_view category);

// The tax life an asset of the category is charged over: the category's
// years, else the class's minimum, else (其他) the asset's book years.
int taxYearsOf(const CategoryTax& tax, int bookYears);

// A category's settings: rows 1 from its row, 0 the defaults.
Outcome readCategoryTax(Register& reg, const std::string& category, CategoryTax& tax);

// What is wrong with the settings themselves, in Chinese: years that do not
// suit the class (taxYearsFault), a rate out of range. Empty when nothing is.
std::string categoryTaxFault(const CategoryTax& tax);

// Stores a category's settings; logged. BadPlan (detail in Chinese) when no
// category has the name, or categoryTaxFault finds a fault. Done with rows 1,
// 0 when nothing changed (nothing written).
Outcome storeCategoryTax(Register& reg, const std::string& category, const CategoryTax& tax);

struct AssetTax {
  bool deductAtOnce = false;               // 一次性扣除
  std::optional<std::int64_t> basisCents;  // 计税基础; none: the asset's cost

  friend bool operator==(const AssetTax&, const AssetTax&) = default;
};

// An asset's settings: rows 1 from its row, 0 the defaults. AssetGone when no
// asset has the name.
Outcome readAssetTax(Register& reg, const std::string& name, AssetTax& tax);

// Stores an asset's settings; logged. BadPlan (detail in Chinese) when it
// asks for a deduction the asset does not qualify for (deductionFault, by
// its cost, 入厂日期 and its category's class) or a negative basis;
// AssetGone, NameNotUnique as modifyAsset. Done with rows 1, 0 when nothing
// changed.
Outcome storeAssetTax(Register& reg, const std::string& name, const AssetTax& tax);

// What storeAssetTax would refuse, found without writing: the same BadPlan,
// AssetGone and NameNotUnique; done otherwise. For a caller that stores
// other settings of the asset first and must write nothing when either is
// refused (the tool's asset command).
Outcome checkAssetTax(Register& reg, const std::string& name, const AssetTax& tax);

// Within an asset operation's transaction (an import): the row without
// checks or log; a default setting removes it. False when the write fails.
bool writeAssetTax(Register& reg, const std::string& name, const AssetTax& tax);

// Every setting the worksheet needs, read once: by name (UTF-8). A file
// without the tables, or with tables of a layout not ours, gives the
// defaults throughout.
class TaxBook {
 public:
  CategoryTax category(std::string_view name) const;
  AssetTax asset(std::string_view name) const;

 private:
  friend TaxBook readTaxBook(SqliteDB& db);
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, CategoryTax, NameHash, std::equal_to<>> m_categories;
  std::unordered_map<std::string, AssetTax, NameHash, std::equal_to<>> m_assets;
};
TaxBook readTaxBook(SqliteDB& db);

// Within a rename or delete of an asset or a rename of a category (called by
// AssetPlans.cpp's): their rows follow. False when the write fails.
bool renameAssetTax(Register& reg, const std::string& from, const std::string& to);
bool removeAssetTax(Register& reg, const std::string& name);
bool renameCategoryTax(Register& reg, const std::string& from, const std::string& to);

// "税收分类：电子设备；税收年限：3；…" pieces for the change log.
std::vector<struct FieldChange> categoryTaxFields(const CategoryTax& tax);
std::vector<struct FieldChange> assetTaxFields(const AssetTax& tax);

}  // namespace fa
