#include "register/TaxSettings.h"

#include <cmath>
#include <vector>

#include "register/Amount.h"
#include "register/ChangeLog.h"
#include "register/Register.h"
#include "register/ScheduleReads.h"
#include "register/Settings.h"
#include "register/StoredAsset.h"
#include "store/DatabaseCheck.h"
#include "store/SqliteDB.h"
#include "store/SqliteDataset.h"
#include "store/Transaction.h"

namespace fa {

namespace {

// 税收年限 and 税收残值率 NULL: the default (see CategoryTax).
constexpr const char* kCreateCategoryTax =
    "CREATE TABLE IF NOT EXISTS 类别税收 (类别名称 TEXT PRIMARY KEY, 税收分类 TEXT NOT NULL, "
    "税收年限 INTEGER, 税收方法 TEXT NOT NULL, 税收残值率 REAL)";
// 计税基础 NULL: the asset's cost.
constexpr const char* kCreateAssetTax =
    "CREATE TABLE IF NOT EXISTS 资产税收 (固定资产名称 TEXT PRIMARY KEY, "
    "一次性扣除 INTEGER NOT NULL, 计税基础 REAL)";

bool isNull(SqliteDataset& row, int position) {
  SqliteDataset::StoredValue value;
  return !row.storedValue(position - 1, value) ||
         value.kind == SqliteDataset::StoredValue::Kind::Null;
}

std::string centsText(std::int64_t cents) { return amountText(static_cast<double>(cents) / 100); }

// Whether the table is there in our layout (the database check's columns):
// the settings of a file without it, or with one of another tool's layout,
// are the defaults.
bool ownTable(SqliteDB& db, const char* table) {
  return db.hasTable(table).value_or(false) && checkAddedTable(db, table).empty();
}
bool ownCategoryTable(SqliteDB& db) { return ownTable(db, "类别税收"); }
bool ownAssetTable(SqliteDB& db) { return ownTable(db, "资产税收"); }

// A category row's settings; none when a value is out of range.
std::optional<CategoryTax> categoryTaxOfRow(SqliteDataset& row, int first) {
  std::string taxClass, method;
  row.readField(first, taxClass);
  CategoryTax tax;
  const std::optional<TaxClass> which = taxClassOfName(taxClass);
  if (!which || kTaxClassNames[static_cast<int>(*which)] != taxClass) return std::nullopt;
  tax.taxClass = *which;
  if (!isNull(row, first + 1)) {
    int years = 0;
    row.readField(first + 1, years);
    if (years < 1 || years > kMostYearsOfUse) return std::nullopt;
    tax.years = years;
  }
  row.readField(first + 2, method);
  const std::optional<DepreciationMethod> how = methodOfName(method);
  if (!how) return std::nullopt;
  tax.method = *how;
  if (!isNull(row, first + 3)) {
    double rate = 0;
    row.readField(first + 3, rate);
    const double points = std::round(rate * 100);
    if (!(points >= 0 && points <= kMostResidualRate)) return std::nullopt;
    tax.residualRate = static_cast<int>(points);
  }
  return tax;
}

std::optional<AssetTax> assetTaxOfRow(SqliteDataset& row, int first) {
  int deduct = 0;
  row.readField(first, deduct);
  AssetTax tax;
  tax.deductAtOnce = deduct != 0;
  if (!isNull(row, first + 1)) {
    double basis = 0;
    row.readField(first + 1, basis);
    if (!(basis >= 0)) return std::nullopt;
    tax.basisCents = centsOf(basis);
  }
  return tax;
}

// The default of the category at `position` in table 类别 (-1: not there):
// by its name, or by the delivered category whose place it holds.
CategoryTax defaultAt(std::string_view name, int position) {
  CategoryTax tax = defaultCategoryTax(name);
  if (tax.taxClass == TaxClass::Other && position >= 0 && position < kDeliveredCategoryCount) {
    tax.taxClass = defaultTaxClass(deliveredCategoryName(position));
  }
  return tax;
}

// Table 类别's names in storage order; none when it cannot be read.
std::optional<std::vector<std::string>> categoryList(Register& reg) {
  std::vector<std::string> names;
  if (!categoryNames(reg, names).ok()) return std::nullopt;
  return names;
}

int positionOf(const std::vector<std::string>& names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// The category of 类别 whose settings an asset of this stored 资产类别
// takes: the one of that name, or the one now at the place of the delivered
// category of that name (a grid lists the asset there).
std::string categoryOfAsset(const std::vector<std::string>& names, const std::string& stored) {
  if (positionOf(names, stored) >= 0) return stored;
  for (int p = 0; p < kDeliveredCategoryCount && p < static_cast<int>(names.size()); ++p) {
    if (deliveredCategoryName(p) == stored) return names[p];
  }
  return stored;
}

Outcome readCategoryRow(Register& reg, const std::string& category, CategoryTax& tax, bool& found) {
  SqliteDB& db = reg.db();
  found = false;
  if (!ownCategoryTable(db)) return Outcome::done(0);
  SqliteDataset row =
      db.query("SELECT 税收分类, 税收年限, 税收方法, 税收残值率 FROM 类别税收 WHERE 类别名称 = ?",
               {category});
  if (!row.isValid()) return reg.notRead();
  if (row.next()) {
    if (std::optional<CategoryTax> read = categoryTaxOfRow(row, 1)) {
      tax = *read;
      found = true;
    }
  }
  if (row.failed()) return reg.notRead();
  return Outcome::done(found ? 1 : 0);
}

Outcome readAssetRow(Register& reg, const std::string& name, AssetTax& tax) {
  SqliteDB& db = reg.db();
  tax = AssetTax{};
  if (!ownAssetTable(db)) return Outcome::done(0);
  SqliteDataset row =
      db.query("SELECT 一次性扣除, 计税基础 FROM 资产税收 WHERE 固定资产名称 = ?", {name});
  if (!row.isValid()) return reg.notRead();
  bool found = false;
  if (row.next()) {
    if (std::optional<AssetTax> read = assetTaxOfRow(row, 1)) {
      tax = *read;
      found = true;
    }
  }
  if (row.failed()) return reg.notRead();
  return Outcome::done(found ? 1 : 0);
}

}  // namespace

CategoryTax defaultCategoryTax(std::string_view category) {
  CategoryTax tax;
  tax.taxClass = defaultTaxClass(category);
  return tax;
}

int taxYearsOf(const CategoryTax& tax, int bookYears) {
  if (tax.years) return *tax.years;
  if (const std::optional<int> minimum = minimumTaxYears(tax.taxClass)) return *minimum;
  return std::max(1, bookYears);
}

std::vector<FieldChange> categoryTaxFields(const CategoryTax& tax) {
  return {
      {"税收分类", {}, std::string(taxClassName(tax.taxClass))},
      {"税收年限", {}, tax.years ? std::to_string(*tax.years) : "按类别最低年限"},
      {"税收方法", {}, std::string(methodName(tax.method))},
      {"税收残值率", {}, tax.residualRate ? residualRateText(*tax.residualRate) + "%" : "同账面"}};
}

std::vector<FieldChange> assetTaxFields(const AssetTax& tax) {
  return {{"一次性扣除", {}, tax.deductAtOnce ? "是" : "否"},
          {"计税基础", {}, tax.basisCents ? centsText(*tax.basisCents) : "同原值"}};
}

Outcome readCategoryTax(Register& reg, const std::string& category, CategoryTax& tax) {
  const std::optional<std::vector<std::string>> names = categoryList(reg);
  if (!names) return reg.notRead();
  bool found = false;
  CategoryTax read = defaultAt(category, positionOf(*names, category));
  if (Outcome row = readCategoryRow(reg, category, read, found); !row.ok()) return row;
  tax = read;
  return Outcome::done(found ? 1 : 0);
}

std::string categoryTaxFault(const CategoryTax& tax) {
  if (tax.years) {
    if (std::string fault = taxYearsFault(tax.taxClass, *tax.years); !fault.empty()) return fault;
  }
  if (tax.residualRate && (*tax.residualRate < 0 || *tax.residualRate > kMostResidualRate)) {
    return "税收残值率须在0至99.99之间！";
  }
  return {};
}

Outcome storeCategoryTax(Register& reg, const std::string& category, const CategoryTax& tax) {
  if (const std::string fault = categoryTaxFault(tax); !fault.empty()) {
    return Outcome::failed(Outcome::Failure::BadPlan, fault);
  }
  SqliteDB& db = reg.db();
  Transaction transaction(db);
  if (!transaction.begun()) return reg.notWritten();
  const std::optional<std::vector<std::string>> names = categoryList(reg);
  if (!names) return reg.notRead();
  if (positionOf(*names, category) < 0) {
    return Outcome::failed(Outcome::Failure::BadPlan, "没有名为“" + category + "”的资产类别！");
  }
  CategoryTax before;
  if (Outcome read = readCategoryTax(reg, category, before); !read.ok()) return read;
  const std::string details =
      describeChanges(changesBetween(categoryTaxFields(before), categoryTaxFields(tax)));
  if (details.empty()) return Outcome::done(0);
  const auto rate = tax.residualRate ? Value(*tax.residualRate / 100.0) : Value();
  const auto years = tax.years ? Value(*tax.years) : Value();
  if (!db.execute(kCreateCategoryTax) ||
      !db.execute(
          "INSERT OR REPLACE INTO 类别税收 (类别名称, 税收分类, 税收年限, 税收方法, 税收残值率) "
          "VALUES (?, ?, ?, ?, ?)",
          {category, std::string(taxClassName(tax.taxClass)), years,
           std::string(methodName(tax.method)), rate}) ||
      !appendLogEntry(reg, "修改", "类别", category, details) || !transaction.commit()) {
    return reg.notWritten();
  }
  return Outcome::done(1);
}

Outcome readAssetTax(Register& reg, const std::string& name, AssetTax& tax) {
  StoredAsset asset;
  if (Outcome found = readStoredAsset(reg, name, asset); !found.ok()) return found;
  AssetTax read;
  const Outcome row = readAssetRow(reg, name, read);
  if (row.ok()) tax = read;
  return row;
}

bool writeAssetTax(Register& reg, const std::string& name, const AssetTax& tax) {
  SqliteDB& db = reg.db();
  if (tax == AssetTax{}) return removeAssetTax(reg, name);
  const auto basis = tax.basisCents ? Value(static_cast<double>(*tax.basisCents) / 100) : Value();
  return db.execute(kCreateAssetTax) &&
         db.execute(
             "INSERT OR REPLACE INTO 资产税收 (固定资产名称, 一次性扣除, 计税基础) "
             "VALUES (?, ?, ?)",
             {name, tax.deductAtOnce ? 1 : 0, basis});
}

Outcome checkAssetTax(Register& reg, const std::string& name, const AssetTax& tax) {
  if (tax.basisCents && *tax.basisCents < 0) {
    return Outcome::failed(Outcome::Failure::BadPlan, "计税基础不能小于零！");
  }
  StoredAsset asset;
  if (Outcome found = readStoredAsset(reg, name, asset); !found.ok()) return found;
  if (!tax.deductAtOnce) return Outcome::done();
  const std::optional<std::vector<std::string>> names = categoryList(reg);
  if (!names) return reg.notRead();
  CategoryTax category;
  if (Outcome read = readCategoryTax(reg, categoryOfAsset(*names, asset.category), category);
      !read.ok()) {
    return read;
  }
  const std::int64_t cost = centsOf(amountTextValue(numberOfText(asset.cost)));
  if (const std::string fault = deductionFault(name, cost, asset.received, category.taxClass);
      !fault.empty()) {
    return Outcome::failed(Outcome::Failure::BadPlan, fault);
  }
  return Outcome::done();
}

Outcome storeAssetTax(Register& reg, const std::string& name, const AssetTax& tax) {
  SqliteDB& db = reg.db();
  Transaction transaction(db);
  if (!transaction.begun()) return reg.notWritten();
  if (Outcome fits = checkAssetTax(reg, name, tax); !fits.ok()) return fits;
  AssetTax before;
  if (Outcome read = readAssetRow(reg, name, before); !read.ok()) return read;
  const std::string details =
      describeChanges(changesBetween(assetTaxFields(before), assetTaxFields(tax)));
  if (details.empty()) return Outcome::done(0);
  if (!writeAssetTax(reg, name, tax) || !appendLogEntry(reg, "修改", "资产", name, details) ||
      !transaction.commit()) {
    return reg.notWritten();
  }
  return Outcome::done(1);
}

CategoryTax TaxBook::category(std::string_view name) const {
  const auto found = m_categories.find(name);
  return found != m_categories.end() ? found->second : defaultCategoryTax(name);
}

AssetTax TaxBook::asset(std::string_view name) const {
  const auto found = m_assets.find(name);
  return found != m_assets.end() ? found->second : AssetTax{};
}

TaxBook readTaxBook(SqliteDB& db) {
  TaxBook book;
  // Every category of 类别 with its settings, defaults by place included.
  std::vector<std::string> names;
  SqliteDataset categories = db.query("SELECT 类别名称 FROM 类别 ORDER BY _ROWID_");
  while (categories.next()) {
    std::string name;
    categories.readField(1, name);
    names.push_back(std::move(name));
  }
  categories.close();
  for (std::size_t p = 0; p < names.size(); ++p) {
    book.m_categories.try_emplace(names[p], defaultAt(names[p], static_cast<int>(p)));
  }
  if (ownCategoryTable(db)) {
    SqliteDataset rows =
        db.query("SELECT 类别名称, 税收分类, 税收年限, 税收方法, 税收残值率 FROM 类别税收");
    while (rows.next()) {
      std::string name;
      rows.readField(1, name);
      if (std::optional<CategoryTax> tax = categoryTaxOfRow(rows, 2)) {
        book.m_categories.insert_or_assign(std::move(name), *tax);
      }
    }
  }
  if (ownAssetTable(db)) {
    SqliteDataset rows = db.query("SELECT 固定资产名称, 一次性扣除, 计税基础 FROM 资产税收");
    while (rows.next()) {
      std::string name;
      rows.readField(1, name);
      if (std::optional<AssetTax> tax = assetTaxOfRow(rows, 2)) {
        book.m_assets.insert_or_assign(std::move(name), *tax);
      }
    }
  }
  return book;
}

bool renameAssetTax(Register& reg, const std::string& from, const std::string& to) {
  SqliteDB& db = reg.db();
  const std::optional<bool> kept = db.hasTable("资产税收");
  if (!kept) return false;
  return !*kept || !ownAssetTable(db) ||
         db.execute("UPDATE 资产税收 SET 固定资产名称 = ? WHERE 固定资产名称 = ?", {to, from});
}

bool removeAssetTax(Register& reg, const std::string& name) {
  SqliteDB& db = reg.db();
  const std::optional<bool> kept = db.hasTable("资产税收");
  if (!kept) return false;
  return !*kept || !ownAssetTable(db) ||
         db.execute("DELETE FROM 资产税收 WHERE 固定资产名称 = ?", {name});
}

bool renameCategoryTax(Register& reg, const std::string& from, const std::string& to) {
  SqliteDB& db = reg.db();
  const std::optional<bool> kept = db.hasTable("类别税收");
  if (!kept) return false;
  return !*kept || from == to || !ownCategoryTable(db) ||
         (db.execute("DELETE FROM 类别税收 WHERE 类别名称 = ?", {to}) &&
          db.execute("UPDATE 类别税收 SET 类别名称 = ? WHERE 类别名称 = ?", {to, from}));
}

}  // namespace fa
