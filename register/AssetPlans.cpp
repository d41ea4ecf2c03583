#include "register/AssetPlans.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <deque>

#include "register/Amount.h"
#include "register/Assets.h"
#include "register/ChangeLog.h"
#include "register/Register.h"
#include "register/Settings.h"
#include "register/StoredAsset.h"
#include "register/TaxSettings.h"
#include "store/EncodedRow.h"
#include "store/GbkCodec.h"
#include "store/SqliteDB.h"
#include "store/SqliteDataset.h"
#include "store/Transaction.h"

namespace fa {

namespace {

constexpr const char* kCreateAssetPlans =
    "CREATE TABLE IF NOT EXISTS 资产折旧 (固定资产名称 TEXT PRIMARY KEY, "
    "使用年限 INTEGER NOT NULL, 残值率 REAL NOT NULL, 折旧方法 TEXT NOT NULL)";
constexpr const char* kCreateOpenings =
    "CREATE TABLE IF NOT EXISTS 资产期初 (固定资产名称 TEXT PRIMARY KEY, "
    "期初月份 TEXT NOT NULL, 期初累计折旧 REAL NOT NULL, 期初已提月数 INTEGER NOT NULL)";
constexpr const char* kCreateCategorySettings =
    "CREATE TABLE IF NOT EXISTS 类别折旧 (类别名称 TEXT PRIMARY KEY, "
    "残值率 REAL NOT NULL, 折旧方法 TEXT NOT NULL)";

// A rate as stored: the percent (4.5 for 450).
double storedRate(int basisPoints) { return basisPoints / 100.0; }
std::optional<int> rateOfStored(double percent) {
  const double points = std::round(percent * 100);
  if (!(points >= 0 && points <= kMostResidualRate)) return std::nullopt;
  return static_cast<int>(points);
}

std::string centsText(std::int64_t cents) { return amountText(static_cast<double>(cents) / 100); }

bool hasTable(SqliteDB& db, const char* table, bool& kept) {
  const std::optional<bool> found = db.hasTable(table);
  if (!found) return false;
  kept = *found;
  return true;
}

// A plan row as read: none when a value is out of range (a row of another
// tool), which then counts as no row.
std::optional<AssetPlan> planOfRow(SqliteDataset& row, int first) {
  int years = 0;
  double rate = 0;
  std::string method;
  row.readField(first, years);
  row.readField(first + 1, rate);
  row.readField(first + 2, method);
  const std::optional<int> points = rateOfStored(rate);
  const std::optional<DepreciationMethod> how = methodOfName(method);
  if (years < 1 || years > kMostYearsOfUse || !points || !how) return std::nullopt;
  return AssetPlan{years, *points, *how};
}

std::optional<OpeningBalance> openingOfRow(SqliteDataset& row, int first) {
  std::string month;
  double accumulated = 0;
  int months = 0;
  row.readField(first, month);
  row.readField(first + 1, accumulated);
  row.readField(first + 2, months);
  const std::optional<Date> from = monthOfStoredText(month);
  if (!from || accumulated < 0 || months < 0) return std::nullopt;
  return OpeningBalance{*from, centsOf(accumulated), months};
}

// The own plan of the asset: rows 1 and plan, rows 0 without one.
Outcome readOwnPlan(SqliteDB& db, const std::string& name, std::optional<AssetPlan>& plan) {
  bool kept = false;
  if (!hasTable(db, "资产折旧", kept)) return Outcome::failed(Outcome::Failure::NotRead);
  plan.reset();
  if (!kept) return Outcome::done(0);
  SqliteDataset row =
      db.query("SELECT 使用年限, 残值率, 折旧方法 FROM 资产折旧 WHERE 固定资产名称 = ?", {name});
  if (!row.isValid()) return Outcome::done(0);  // a layout not ours: as if none
  if (row.next()) plan = planOfRow(row, 1);
  if (row.failed()) return Outcome::failed(Outcome::Failure::NotRead, db.errorText());
  return Outcome::done(plan ? 1 : 0);
}

Outcome readOwnOpening(SqliteDB& db, const std::string& name,
                       std::optional<OpeningBalance>& opening) {
  bool kept = false;
  if (!hasTable(db, "资产期初", kept)) return Outcome::failed(Outcome::Failure::NotRead);
  opening.reset();
  if (!kept) return Outcome::done(0);
  SqliteDataset row = db.query(
      "SELECT 期初月份, 期初累计折旧, 期初已提月数 FROM 资产期初 WHERE 固定资产名称 = ?", {name});
  if (!row.isValid()) return Outcome::done(0);
  if (row.next()) opening = openingOfRow(row, 1);
  if (row.failed()) return Outcome::failed(Outcome::Failure::NotRead, db.errorText());
  return Outcome::done(opening ? 1 : 0);
}

std::vector<FieldChange> openingFields(const std::optional<OpeningBalance>& opening) {
  if (!opening) return {{"期初月份", {}, {}}, {"期初累计折旧", {}, {}}, {"期初已提月数", {}, {}}};
  return {{"期初月份", {}, monthWords(opening->month)},
          {"期初累计折旧", {}, centsText(opening->accumulatedCents)},
          {"期初已提月数", {}, std::to_string(opening->months)}};
}

}  // namespace

std::vector<FieldChange> planFields(const std::optional<AssetPlan>& plan) {
  if (!plan) return {{"使用年限", {}, {}}, {"残值率", {}, {}}, {"折旧方法", {}, {}}};
  return {{"使用年限", {}, std::to_string(plan->years)},
          {"残值率", {}, residualRateText(plan->residualRate) + "%"},
          {"折旧方法", {}, std::string(methodName(plan->method))}};
}

AssetPlan impliedPlan(double cost, double monthly2) {
  AssetPlan plan;
  plan.years = 1;
  if (monthly2 > 0 && cost > 0) {
    const double years = std::round(cost * kDepreciableShare / (monthly2 * 12));
    if (years >= 1) plan.years = static_cast<int>(std::min<double>(years, kMostYearsOfUse));
  }
  return plan;
}

bool writeAssetPlan(Register& reg, const std::string& name, const AssetPlan& plan) {
  SqliteDB& db = reg.db();
  return db.execute(kCreateAssetPlans) &&
         db.execute(
             "INSERT OR REPLACE INTO 资产折旧 (固定资产名称, 使用年限, 残值率, 折旧方法) "
             "VALUES (?, ?, ?, ?)",
             {name, plan.years, storedRate(plan.residualRate),
              std::string(methodName(plan.method))});
}

bool writeOpeningBalance(Register& reg, const std::string& name, const OpeningBalance& opening) {
  SqliteDB& db = reg.db();
  return db.execute(kCreateOpenings) &&
         db.execute(
             "INSERT OR REPLACE INTO 资产期初 (固定资产名称, 期初月份, 期初累计折旧, 期初已提月数) "
             "VALUES (?, ?, ?, ?)",
             {name, storedMonthText(opening.month),
              static_cast<double>(opening.accumulatedCents) / 100, opening.months});
}

bool renameAssetPlans(Register& reg, const std::string& from, const std::string& to) {
  SqliteDB& db = reg.db();
  if (!renameAssetTax(reg, from, to)) return false;
  for (const char* table : {"资产折旧", "资产期初"}) {
    bool kept = false;
    if (!hasTable(db, table, kept)) return false;
    if (kept &&
        !db.execute("UPDATE " + std::string(table) + " SET 固定资产名称 = ? WHERE 固定资产名称 = ?",
                    {to, from})) {
      return false;
    }
  }
  return true;
}

bool removeAssetPlans(Register& reg, const std::string& name) {
  SqliteDB& db = reg.db();
  if (!removeAssetTax(reg, name)) return false;
  for (const char* table : {"资产折旧", "资产期初"}) {
    bool kept = false;
    if (!hasTable(db, table, kept)) return false;
    if (kept &&
        !db.execute("DELETE FROM " + std::string(table) + " WHERE 固定资产名称 = ?", {name})) {
      return false;
    }
  }
  return true;
}

bool renameCategorySettings(Register& reg, const std::string& from, const std::string& to) {
  SqliteDB& db = reg.db();
  if (!renameCategoryTax(reg, from, to)) return false;
  bool kept = false;
  if (!hasTable(db, "类别折旧", kept)) return false;
  return !kept || from == to ||
         (db.execute("DELETE FROM 类别折旧 WHERE 类别名称 = ?", {to}) &&
          db.execute("UPDATE 类别折旧 SET 类别名称 = ? WHERE 类别名称 = ?", {to, from}));
}

namespace {

// The rate and method of a category from 类别折旧; the defaults without a row.
void readCategoryRow(SqliteDB& db, CategorySettings& settings) {
  settings.residualRate = kDefaultResidualRate;
  settings.method = DepreciationMethod::StraightLine;
  if (!db.hasTable("类别折旧").value_or(false)) return;
  SqliteDataset row =
      db.query("SELECT 残值率, 折旧方法 FROM 类别折旧 WHERE 类别名称 = ?", {settings.name});
  if (!row.next()) return;
  double rate = 0;
  std::string method;
  row.readField(1, rate);
  row.readField(2, method);
  const std::optional<int> points = rateOfStored(rate);
  const std::optional<DepreciationMethod> how = methodOfName(method);
  if (points && how) {
    settings.residualRate = *points;
    settings.method = *how;
  }
}

}  // namespace

Outcome readCategorySettings(Register& reg, std::vector<CategorySettings>& settings) {
  SqliteDB& db = reg.db();
  SqliteDataset rows = db.query("SELECT 类别名称, 有效期限 FROM 类别 ORDER BY _ROWID_");
  if (!rows.isValid()) return reg.notRead();
  std::vector<CategorySettings> read;
  while (rows.next()) {
    CategorySettings one;
    rows.readField(1, one.name);
    rows.readField(2, one.years);
    read.push_back(std::move(one));
  }
  if (rows.failed()) return reg.notRead();
  for (CategorySettings& one : read) readCategoryRow(db, one);
  settings = std::move(read);
  return Outcome::done(static_cast<int>(settings.size()));
}

Outcome readCategorySetting(Register& reg, const std::string& name, CategorySettings& settings) {
  std::vector<CategorySettings> all;
  if (Outcome read = readCategorySettings(reg, all); !read.ok()) return read;
  for (CategorySettings& one : all) {
    if (one.name != name) continue;
    settings = std::move(one);
    return Outcome::done(1);
  }
  return Outcome::done(0);
}

std::optional<AssetPlan> categoryPlan(Register& reg, const std::string& category) {
  CategorySettings settings;
  if (!readCategorySetting(reg, category, settings).ok()) return std::nullopt;
  settings.name = category;
  const std::optional<int> years = usableYearsOfUse(settings.years);
  if (!years || *years > kMostYearsOfUse) return std::nullopt;
  return AssetPlan{*years, settings.residualRate, settings.method};
}

Outcome storeCategorySettings(Register& reg, const std::string& oldName,
                              const CategorySettings& settings, bool applyToAssets) {
  SqliteDB& db = reg.db();
  const std::optional<int> years = usableYearsOfUse(settings.years);
  if (applyToAssets && (!years || *years > kMostYearsOfUse)) {
    return Outcome::failed(Outcome::Failure::BadYearsOfUse, settings.name);
  }
  Transaction transaction(db);
  if (!transaction.begun()) return reg.notWritten();
  CategorySettings before;
  before.name = oldName;
  readCategoryRow(db, before);
  // The name, the years, the rate and the method, and one entry for them.
  const std::vector<FieldChange> more{{"残值率", residualRateText(before.residualRate) + "%",
                                       residualRateText(settings.residualRate) + "%"},
                                      {"折旧方法", std::string(methodName(before.method)),
                                       std::string(methodName(settings.method))}};
  if (Outcome stored = storeCategoryWithin(reg, oldName, settings.name, settings.years, more);
      !stored.ok()) {
    return stored;
  }
  if (!db.execute(kCreateCategorySettings) ||
      !db.execute("INSERT OR REPLACE INTO 类别折旧 (类别名称, 残值率, 折旧方法) VALUES (?, ?, ?)",
                  {settings.name, storedRate(settings.residualRate),
                   std::string(methodName(settings.method))})) {
    return reg.notWritten();
  }
  int applied = 0;
  if (applyToAssets) {
    std::vector<std::string> names;
    SqliteDataset rows =
        db.query("SELECT 固定资产名称 FROM 记录表 WHERE 资产类别 IN (?, ?) ORDER BY _ROWID_",
                 {oldName, settings.name});
    while (rows.next()) {
      std::string name;
      rows.readField(1, name);
      names.push_back(std::move(name));
    }
    if (!rows.isValid() || rows.failed()) return reg.notRead();
    const AssetPlan plan{*years, settings.residualRate, settings.method};
    for (const std::string& name : names) {
      std::optional<AssetPlan> own;
      if (Outcome read = readOwnPlan(db, name, own); !read.ok()) return read;
      if (own == plan) continue;
      // Rows that share a name (another tool's) cannot be told apart: left alone.
      const Outcome changed = changeAssetPlan(reg, name, plan);
      if (changed.failure == Outcome::Failure::NameNotUnique) continue;
      if (!changed.ok()) return changed;
      ++applied;
    }
  }
  if (!transaction.commit()) return reg.notWritten();
  return Outcome::done(applied);
}

Outcome readOwnAssetPlan(Register& reg, const std::string& name, std::optional<AssetPlan>& plan) {
  return readOwnPlan(reg.db(), name, plan);
}

Outcome readAssetPlan(Register& reg, const std::string& name, AssetPlan& plan) {
  StoredAsset asset;
  if (Outcome found = readStoredAsset(reg, name, asset); !found.ok()) return found;
  std::optional<AssetPlan> own;
  if (Outcome read = readOwnPlan(reg.db(), name, own); !read.ok()) return read;
  plan = own ? *own : impliedPlan(numberOfText(asset.cost), numberOfText(asset.monthly));
  return Outcome::done(own ? 1 : 0);
}

Outcome storeAssetPlan(Register& reg, const std::string& name, const AssetPlan& plan) {
  Transaction transaction(reg.db());
  if (!transaction.begun()) return reg.notWritten();
  Outcome changed = changeAssetPlan(reg, name, plan);
  if (!changed.ok()) return changed;
  if (!transaction.commit()) return reg.notWritten();
  return Outcome::done(1);
}

Outcome readOpeningBalance(Register& reg, const std::string& name, OpeningBalance& opening) {
  std::optional<OpeningBalance> own;
  if (Outcome read = readOwnOpening(reg.db(), name, own); !read.ok()) return read;
  if (!own) return Outcome::done(0);
  opening = *own;
  return Outcome::done(1);
}

Outcome storeOpeningBalance(Register& reg, const std::string& name, const OpeningBalance& opening) {
  SqliteDB& db = reg.db();
  Transaction transaction(db);
  if (!transaction.begun()) return reg.notWritten();
  StoredAsset asset;
  if (Outcome found = readStoredAsset(reg, name, asset); !found.ok()) return found;
  std::optional<AssetPlan> own;
  if (Outcome read = readOwnPlan(db, name, own); !read.ok()) return read;
  const AssetPlan plan =
      own ? *own : impliedPlan(numberOfText(asset.cost), numberOfText(asset.monthly));
  const std::int64_t cost = centsOf(amountTextValue(numberOfText(asset.cost)));
  if (const std::string fault = openingFault(opening, cost, plan); !fault.empty()) {
    return Outcome::failed(Outcome::Failure::BadPlan, fault);
  }
  std::optional<OpeningBalance> before;
  if (Outcome read = readOwnOpening(db, name, before); !read.ok()) return read;
  if (!own && !writeAssetPlan(reg, name, plan)) return reg.notWritten();
  if (!writeOpeningBalance(reg, name, opening)) return reg.notWritten();
  std::vector<FieldChange> changes = changesBetween(openingFields(before), openingFields(opening));
  if (!own) {
    const std::vector<FieldChange> taken = planFields(plan);
    changes.insert(changes.end(), taken.begin(), taken.end());
  }
  const std::string details = describeChanges(changes);
  if (!details.empty() && !appendLogEntry(reg, "修改", "资产", name, details)) {
    return reg.notWritten();
  }
  if (!transaction.commit()) return reg.notWritten();
  return Outcome::done(1);
}

Outcome clearOpeningBalance(Register& reg, const std::string& name) {
  SqliteDB& db = reg.db();
  Transaction transaction(db);
  if (!transaction.begun()) return reg.notWritten();
  std::optional<OpeningBalance> before;
  if (Outcome read = readOwnOpening(db, name, before); !read.ok()) return read;
  if (!before) return Outcome::failed(Outcome::Failure::AssetGone, name);
  if (!db.execute("DELETE FROM 资产期初 WHERE 固定资产名称 = ?", {name}) ||
      !appendLogEntry(reg, "修改", "资产", name,
                      describeChanges(changesBetween(openingFields(before), openingFields({}))))) {
    return reg.notWritten();
  }
  if (!transaction.commit()) return reg.notWritten();
  return Outcome::done(1);
}

struct PlanWriter::Inserts {
  GroupedInsert plans;
  GroupedInsert openings;
  // Bound where they lie until inserted (a deque does not move them).
  std::deque<EncodedRow> rows;
  std::size_t held = 0;
  bool openingsChecked = false;
  bool openingsKept = false;
};

PlanWriter::PlanWriter(Register& reg) : m_reg(reg), m_inserts(std::make_unique<Inserts>()) {}
PlanWriter::~PlanWriter() = default;

bool PlanWriter::add(const std::string& name, const AssetPlan& plan,
                     const std::optional<OpeningBalance>& opening) {
  SqliteDB& db = m_reg.db();
  Inserts& in = *m_inserts;
  if (!in.plans.isValid()) {
    if (!db.execute(kCreateAssetPlans)) return false;
    in.plans = GroupedInsert(
        db, "INSERT OR REPLACE INTO 资产折旧 (固定资产名称, 使用年限, 残值率, 折旧方法)", 4);
    if (!in.plans.isValid()) return false;
  }
  if (opening && !in.openings.isValid()) {
    if (!db.execute(kCreateOpenings)) return false;
    in.openings = GroupedInsert(
        db, "INSERT OR REPLACE INTO 资产期初 (固定资产名称, 期初月份, 期初累计折旧, 期初已提月数)",
        4);
    if (!in.openings.isValid()) return false;
  }
  constexpr std::size_t kHeld = 512;
  if (in.held + 2 > kHeld && !flush()) return false;
  if (in.rows.size() < in.held + 2) in.rows.resize(in.held + 2);
  EncodedRow& row = in.rows[in.held++];
  row.clear();
  if (!row.addText(name)) return false;
  row.addReal(plan.years);
  row.addReal(storedRate(plan.residualRate));
  if (!row.addText(methodName(plan.method)) || !in.plans.add(row)) return false;
  if (!opening) {
    // An opening balance another tool left under the name is no longer anyone's.
    if (!in.openingsChecked) {
      const std::optional<bool> kept = db.hasTable("资产期初");
      if (!kept) return false;
      in.openingsKept = *kept;
      in.openingsChecked = true;
    }
    return !in.openingsKept || db.execute("DELETE FROM 资产期初 WHERE 固定资产名称 = ?", {name});
  }
  EncodedRow& balance = in.rows[in.held++];
  balance.clear();
  if (!balance.addText(name) || !balance.addText(storedMonthText(opening->month))) return false;
  balance.addReal(static_cast<double>(opening->accumulatedCents) / 100);
  balance.addReal(opening->months);
  return in.openings.add(balance);
}

bool PlanWriter::flush() {
  Inserts& in = *m_inserts;
  in.held = 0;
  return (!in.plans.isValid() || in.plans.flush()) &&
         (!in.openings.isValid() || in.openings.flush());
}

namespace {

// A plan row read as its values are stored, without texts made of numbers;
// none when a value is not of the kind the table keeps (then readField's
// reading decides, as for a single plan).
std::optional<AssetPlan> storedPlan(SqliteDataset& rows, const std::array<std::string, 3>& methods,
                                    bool& plain) {
  SqliteDataset::StoredValue years, rate, method;
  plain = rows.storedValue(1, years) && rows.storedValue(2, rate) && rows.storedValue(3, method) &&
          years.kind == SqliteDataset::StoredValue::Kind::Integer &&
          rate.kind == SqliteDataset::StoredValue::Kind::Real &&
          method.kind == SqliteDataset::StoredValue::Kind::Text;
  if (!plain) return std::nullopt;
  const std::optional<int> points = rateOfStored(rate.real);
  std::size_t how = 0;
  while (how < methods.size() && methods[how] != method.bytes) ++how;
  if (years.integer < 1 || years.integer > kMostYearsOfUse || !points || how == methods.size()) {
    return std::nullopt;
  }
  return AssetPlan{static_cast<int>(years.integer), *points, static_cast<DepreciationMethod>(how)};
}

}  // namespace

PlanBook readPlanBook(SqliteDB& db) {
  PlanBook book;
  std::array<std::string, 3> methods;
  for (std::size_t m = 0; m < methods.size(); ++m) {
    methods[m] = gbk::fromUtf8(kMethodNames[m]).value_or(std::string());
  }
  if (db.hasTable("资产折旧").value_or(false)) {
    SqliteDataset rows =
        db.query("SELECT 固定资产名称, 使用年限, 残值率, 折旧方法 FROM 资产折旧 ORDER BY _ROWID_");
    std::string_view name;
    while (rows.next()) {
      if (!rows.storedText(0, name)) continue;
      bool plain = false;
      std::optional<AssetPlan> plan = storedPlan(rows, methods, plain);
      if (!plain) plan = planOfRow(rows, 2);
      if (plan) book.m_entries.push_back({std::string(name), {plan, std::nullopt}});
    }
  }
  if (db.hasTable("资产期初").value_or(false)) {
    SqliteDataset rows =
        db.query("SELECT 固定资产名称, 期初月份, 期初累计折旧, 期初已提月数 FROM 资产期初");
    std::vector<PlanBook::Entry> alone;  // opening balances of assets without a plan row
    std::string_view name;
    while (rows.next()) {
      if (!rows.storedText(0, name)) continue;
      std::optional<OpeningBalance> opening = openingOfRow(rows, 2);
      if (!opening) continue;
      if (const PlanBook::Entry* entry = book.indexed(name)) {
        const_cast<PlanBook::Entry*>(entry)->plan.opening = opening;
      } else {
        alone.push_back({std::string(name), {std::nullopt, opening}});
      }
    }
    if (!alone.empty()) {
      book.m_index.clear();
      for (PlanBook::Entry& entry : alone) book.m_entries.push_back(std::move(entry));
    }
  }
  book.m_next = 0;
  return book;
}

const PlanBook::Entry* PlanBook::indexed(std::string_view name) const {
  if (m_index.empty()) {
    m_index.reserve(m_entries.size());
    for (std::size_t e = 0; e < m_entries.size(); ++e) m_index.emplace(m_entries[e].name, e);
  }
  const auto found = m_index.find(name);
  if (found == m_index.end()) return nullptr;
  m_next = found->second + 1;
  return &m_entries[found->second];
}

const LinePlan* PlanBook::find(std::string_view name) const {
  // A few entries ahead too: the schedule passes over assets it does not list.
  constexpr std::size_t kAhead = 64;
  for (std::size_t e = m_next; e < m_entries.size() && e < m_next + kAhead; ++e) {
    if (m_entries[e].name != name) continue;
    m_next = e + 1;
    return &m_entries[e].plan;
  }
  const Entry* entry = indexed(name);
  return entry ? &entry->plan : nullptr;
}

const LinePlan* PlanBook::findName(std::string_view name) const {
  if (m_entries.empty()) return nullptr;
  const std::optional<std::string> bytes = gbk::fromUtf8(name);
  return bytes ? find(*bytes) : nullptr;
}

}  // namespace fa
