#pragma once
// The plans the register keeps (register/DepreciationPlan.h): each asset's own
// years of use, residual rate and method (table 资产折旧), its opening balance
// (资产期初), and each category's settings, the defaults of new assets
// (类别折旧).
//
// The tables are new beside the five of the delivered layout, which stay as
// they are, and each is made by its first write: a file without them reads as
// it always did. An asset or a category without a row keeps the reading the
// program had before plans: an asset's life is the one its stored monthly
// amount implies (cost x 90 % / years / 12), at 10 % and 年限平均法; a
// category's rate is 10 % and its method 年限平均法. Rows are keyed by the
// asset's or the category's name and follow renames and deletes in the same
// transaction (Assets.cpp, Settings.cpp). Every write appends its change-log
// entry in the same transaction; reads fill their destination only on success.
//
// The stored depreciation fields of 记录表 (月折旧额, 月折旧额2, the department's
// amount) stay the 年限平均法 monthly amount of the asset's own life and rate
// (StoredFields.h), what older versions and other tools read.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "register/DepreciationPlan.h"
#include "register/Outcome.h"

namespace fa {

class Register;
class SqliteDB;

// A category's settings: 有效期限 as 类别 stores it (a text), and the rate and
// method from 类别折旧 (the defaults where it has no row).
struct CategorySettings {
  std::string name;
  std::string years;
  int residualRate = kDefaultResidualRate;
  DepreciationMethod method = DepreciationMethod::StraightLine;
};

// Table 类别 in storage order with each category's rate and method.
Outcome readCategorySettings(Register& reg, std::vector<CategorySettings>& settings);

// The settings of one category: rows 1, or 0 when no category has the name
// (settings unchanged).
Outcome readCategorySetting(Register& reg, const std::string& name, CategorySettings& settings);

// What storeCategorySettings did to the category's assets.
struct CategoryApplied {
  int assets = 0;  // the assets that took the new settings (0 unless asked)
};

// Stores a category's years (text, as storeCategory), name, rate and method
// in one transaction, renaming its row of 类别折旧 with it; with
// applyToAssets, every asset of the category (by its stored 资产类别, old or
// new name) takes the years, rate and method as its own, its stored monthly
// amounts rewritten by the one formula. Logged: the category's changed
// fields, and one entry per asset that changed. BadYearsOfUse when
// applyToAssets is asked and the years are not a positive whole number.
// Done with rows = the assets that took the settings.
Outcome storeCategorySettings(Register& reg, const std::string& oldName,
                              const CategorySettings& settings, bool applyToAssets);

// An asset's plan: its own row (rows 1), or the plan its stored fields imply
// (rows 0): the years cost x 90 % / (月折旧额2 x 12) gives, rounded, at least
// 1; 10 %; 年限平均法. AssetGone when no asset has the name.
Outcome readAssetPlan(Register& reg, const std::string& name, AssetPlan& plan);

// The asset's own plan only: rows 1 with it, rows 0 (plan empty) without.
Outcome readOwnAssetPlan(Register& reg, const std::string& name, std::optional<AssetPlan>& plan);

// Gives the asset the plan as its own and rewrites its stored monthly amounts
// by the one formula; logged. BadPlan (detail in Chinese) when the years or
// the rate are out of range or an opening balance the asset has no longer
// fits; AssetGone, NameNotUnique as modifyAsset.
Outcome storeAssetPlan(Register& reg, const std::string& name, const AssetPlan& plan);

// The asset's opening balance: rows 1 when it has one, 0 when not.
Outcome readOpeningBalance(Register& reg, const std::string& name, OpeningBalance& opening);

// Sets (or replaces) the opening balance of an asset; an asset without a plan
// of its own takes the one it implies as its own. BadPlan (openingFault's
// text) when it does not fit the asset's cost and plan. Logged.
Outcome storeOpeningBalance(Register& reg, const std::string& name, const OpeningBalance& opening);

// Removes the opening balance of an asset; AssetGone when it has none. Logged.
Outcome clearOpeningBalance(Register& reg, const std::string& name);

// Everything the schedule needs of the plans, read once per recompute: the
// plan and opening balance of every asset that has either, by name. Empty
// for a file without the tables (or with tables of a layout not ours).
struct LinePlan {
  std::optional<AssetPlan> plan;
  std::optional<OpeningBalance> opening;
};
class PlanBook {
 public:
  PlanBook() = default;
  PlanBook(PlanBook&&) = default;
  PlanBook& operator=(PlanBook&&) = default;
  // The index holds views of the entries' names.
  PlanBook(const PlanBook&) = delete;
  PlanBook& operator=(const PlanBook&) = delete;

  bool empty() const { return m_entries.empty(); }
  // The plan of the asset whose name has these bytes in the file (GBK), or
  // null. Asked in the order the register stores its assets, which is the
  // order an add or an import wrote their plans in, each answer lies just
  // after the last one: no lookup. Any other order is answered through an
  // index made on first need.
  const LinePlan* find(std::string_view gbkName) const;
  // The same by the name as the program speaks it (UTF-8).
  const LinePlan* findName(std::string_view name) const;

 private:
  friend PlanBook readPlanBook(SqliteDB& db);
  struct Entry {
    std::string name;
    LinePlan plan;
  };
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  const Entry* indexed(std::string_view name) const;

  std::vector<Entry> m_entries;  // in the order of 资产折旧's rows; names in GBK
  mutable std::size_t m_next = 0;
  mutable std::unordered_map<std::string_view, std::size_t, NameHash, std::equal_to<>> m_index;
};
PlanBook readPlanBook(SqliteDB& db);

// --- Within an asset operation's transaction --------------------------------

// The plan and the opening balance follow a rename, or go with a deleted
// asset. False when the write fails.
bool renameAssetPlans(Register& reg, const std::string& from, const std::string& to);
bool removeAssetPlans(Register& reg, const std::string& name);

// Stores an asset's own plan (a row replacing the one it had); made by the
// first. False when the write fails.
bool writeAssetPlan(Register& reg, const std::string& name, const AssetPlan& plan);
// The same for an opening balance.
bool writeOpeningBalance(Register& reg, const std::string& name, const OpeningBalance& opening);

// Within an add of many assets: their plans and opening balances, a group of
// rows at a time (the tables made and the inserts prepared once); all are in
// after flush. Nothing is checked or logged here (the add logs the plan with
// the asset). False when a write fails.
class PlanWriter {
 public:
  explicit PlanWriter(Register& reg);
  ~PlanWriter();
  PlanWriter(const PlanWriter&) = delete;
  PlanWriter& operator=(const PlanWriter&) = delete;
  bool add(const std::string& name, const AssetPlan& plan,
           const std::optional<OpeningBalance>& opening);
  bool flush();

 private:
  struct Inserts;
  Register& m_reg;
  std::unique_ptr<Inserts> m_inserts;
};

// The plan a category gives its new assets: its years (usableYearsOfUse),
// rate and method; none when its years cannot be used or it is not stored.
std::optional<AssetPlan> categoryPlan(Register& reg, const std::string& category);

// A category's row of 类别折旧 follows its rename. False when the write fails.
bool renameCategorySettings(Register& reg, const std::string& from, const std::string& to);

// The plan of an asset without a row of its own, from its stored cost and
// 月折旧额2 (see readAssetPlan).
AssetPlan impliedPlan(double cost, double monthly2);

// "使用年限：5；残值率：10%；折旧方法：年限平均法" pieces for the change log.
std::vector<struct FieldChange> planFields(const std::optional<AssetPlan>& plan);

}  // namespace fa
