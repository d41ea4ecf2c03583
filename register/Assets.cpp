#include "register/Assets.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "register/Amount.h"
#include "register/AssetPlans.h"
#include "register/ChangeLog.h"
#include "register/ClosedMonths.h"
#include "register/DateText.h"
#include "register/Disposals.h"
#include "register/Register.h"
#include "register/StoredAsset.h"
#include "register/StoredFields.h"
#include "store/Schema.h"
#include "store/SqliteDB.h"
#include "store/Transaction.h"

namespace fa {

namespace {

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Years of use are stored as typed; another tool may have stored 5 as a real
// ("5.0"). A whole number of one to four digits, blanks around it allowed,
// else none.
std::optional<int> wholeYears(const std::string& text) {
  std::size_t pos = 0;
  while (pos < text.size() && isBlank(text[pos])) ++pos;
  int years = 0;
  std::size_t digits = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
    years = years * 10 + (text[pos] - '0');
  }
  if (digits < 1 || digits > 4) return std::nullopt;
  if (pos < text.size() && text[pos] == '.') {
    for (++pos; pos < text.size() && text[pos] == '0'; ++pos) {
    }
  }
  while (pos < text.size() && isBlank(text[pos])) ++pos;
  if (pos != text.size()) return std::nullopt;
  return years;
}

// The years of use of a category, or none when it is not a positive whole
// number or the category is not stored.
std::optional<int> yearsOfUse(Register& reg, const std::string& category) {
  SqliteDataset result = reg.db().query("SELECT 有效期限 FROM 类别 WHERE 类别名称 = ?", {category});
  std::string text;
  if (result.next()) result.readField("有效期限", text);
  return usableYearsOfUse(text);
}

bool nameExists(Register& reg, const std::string& name) {
  SqliteDataset result =
      reg.db().query("SELECT 固定资产名称 FROM 记录表 WHERE 固定资产名称 = ?", {name});
  std::string found;
  return result.next() && result.readField("固定资产名称", found) && found == name;
}

// The typed columns of an asset, as stored, for the change log.
std::vector<FieldChange> loggedFields(const TypedAsset& stored) {
  return {{"资产类别", {}, stored.category}, {"入厂日期", {}, stored.received},
          {"计提日期", {}, stored.start},    {"固定资产名称", {}, stored.name},
          {"数量", {}, stored.quantity},     {"原值", {}, stored.cost}};
}

// The typed columns of every asset of the name, in storage order.
std::vector<TypedAsset> storedAssets(Register& reg, const std::string& name) {
  SqliteDataset result = reg.db().query(
      "SELECT 资产类别, 入厂日期, 计提日期, 固定资产名称, 数量, 原值 FROM 记录表 "
      "WHERE 固定资产名称 = ? ORDER BY _ROWID_",
      {name});
  std::vector<TypedAsset> assets;
  while (result.next()) {
    TypedAsset asset;
    std::string* columns[] = {&asset.category, &asset.received, &asset.start,
                              &asset.name,     &asset.quantity, &asset.cost};
    for (int c = 0; c < 6; ++c) result.readField(c + 1, *columns[c]);
    assets.push_back(std::move(asset));
  }
  return assets;
}

// The name of department n (1 to 6) as 部门 holds it, for the change log.
std::string departmentName(Register& reg, int n) {
  SqliteDataset result =
      reg.db().query("SELECT 部门名称 FROM 部门 ORDER BY _ROWID_ LIMIT 1 OFFSET ?", {n - 1});
  std::string name;
  if (result.next()) result.readField(1, name);
  return name;
}

// Whether a modify of an asset whose row holds this category, cost and
// department to `fields` changes what the stored depreciation fields are
// computed from: the cost as a figure (6500 and 6500.00 are one cost), the
// category or the department.
bool rewritesAmounts(const std::string& category, const std::string& cost, int department,
                     const AssetFields& fields) {
  return department != fields.department || category != fields.category ||
         numberOfText(cost) != numberOfText(fields.cost);
}

// The fields as stored: the dates in their compact form, none as the empty text.
TypedAsset storedForm(const AssetFields& fields) {
  const auto stored = [](const std::optional<Date>& date) {
    return date ? storedDateText(*date) : std::string();
  };
  return {fields.category,  stored(fields.received), stored(fields.start),
          fields.name,      fields.quantity,         fields.cost,
          fields.department};
}

// The 计提日期 the formula charges from: none counts as the earliest date.
Date startOf(const AssetFields& fields) { return fields.start.value_or(kUnreadableDate); }

// The plan an asset is added with: its own, else its category's; none when
// the category's years cannot be used.
std::optional<AssetPlan> planOf(Register& reg, const AssetFields& fields) {
  const std::optional<AssetPlan> ofCategory = categoryPlan(reg, fields.category);
  if (!ofCategory) return std::nullopt;
  return fields.plan ? fields.plan : ofCategory;
}

// The asset's cost in cents as the schedule reads it (its amount text).
std::int64_t costCents(const std::string& cost) {
  return centsOf(amountTextValue(numberOfText(cost)));
}

// Whether the asset's fields ask for tax settings other than none.
bool hasTax(const AssetFields& fields) { return fields.tax && *fields.tax != AssetTax{}; }

// BadPlan when the asset asks for a deduction it does not qualify for (by
// its cost, 入厂日期 and its category's class) or a negative basis.
// classes: the classes of the categories met so far.
Outcome taxFits(Register& reg, const AssetFields& fields,
                std::map<std::string, TaxClass>& classes) {
  if (!fields.tax) return Outcome::done();
  if (fields.tax->basisCents && *fields.tax->basisCents < 0) {
    return Outcome::failed(Outcome::Failure::BadPlan, "计税基础不能小于零！");
  }
  if (!fields.tax->deductAtOnce) return Outcome::done();
  auto [known, isNew] = classes.try_emplace(fields.category);
  if (isNew) {
    CategoryTax tax;
    if (Outcome read = readCategoryTax(reg, fields.category, tax); !read.ok()) return read;
    known->second = tax.taxClass;
  }
  const std::string fault =
      deductionFault(fields.name, costCents(fields.cost), fields.received.value_or(kUnreadableDate),
                     known->second);
  if (!fault.empty()) return Outcome::failed(Outcome::Failure::BadPlan, fault);
  return Outcome::done();
}

// BadPlan when an opening balance does not fit the asset's cost and plan.
Outcome openingFits(const AssetFields& fields, const AssetPlan& plan) {
  if (!fields.opening) return Outcome::done();
  const std::string fault = openingFault(*fields.opening, costCents(fields.cost), plan);
  if (fault.empty()) return Outcome::done();
  return Outcome::failed(Outcome::Failure::BadPlan, fields.name + "：" + fault);
}

// The plan, and the opening balance when given, as the asset's own (an
// opening balance left under the name by another tool goes).
bool writePlans(Register& reg, const AssetFields& fields, const AssetPlan& plan) {
  PlanWriter writer(reg);
  return writer.add(fields.name, plan, fields.opening) && writer.flush();
}

// An asset made ready to store: its row and its change-log entry encoded.
struct EncodedAsset {
  int shape = 0;  // which insert its row needs (AssetRowWriter)
  EncodedRow row;
  EncodedRow entry;
  bool encoded = false;  // false when a text has no GBK form
};

// Stores assets in the caller's transaction: each row with the amounts of
// the one formula, and its change-log entry. encode touches no connection
// and may run on another thread while store runs on the register's.
class AssetInserter {
 public:
  explicit AssetInserter(Register& reg)
      : m_reg(reg), m_rows(reg.db()), m_log(reg), m_today(reg.today()) {}

  // Reads the name of department n for the log, once; every asset's
  // department is read so before the asset is encoded.
  void readDepartment(int n) {
    auto [name, isNew] = m_departments.try_emplace(n);
    if (isNew) name->second = departmentName(m_reg, n);
  }

  void encode(const AssetFields& fields, const AssetPlan& plan, const std::string& action,
              EncodedAsset& asset) const {
    const TypedAsset stored = storedForm(fields);
    std::vector<FieldChange> logged = loggedFields(stored);
    logged.push_back({"使用部门", {}, m_departments.at(fields.department)});
    const std::vector<FieldChange> planned = planFields(plan);
    logged.insert(logged.end(), planned.begin(), planned.end());
    if (hasTax(fields)) {
      const std::vector<FieldChange> taxed = assetTaxFields(*fields.tax);
      logged.insert(logged.end(), taxed.begin(), taxed.end());
    }
    asset.encoded = m_rows.encode(stored,
                                  storedFields(fields.cost, plan.years, startOf(fields), m_today,
                                               plan.residualRate),
                                  asset.row, asset.shape) &&
                    LogAppender::encode(action, "资产", fields.name, describeFields(logged, false),
                                        asset.entry);
  }

  // Adds an encoded asset; it must stay unchanged until flush.
  bool store(EncodedAsset& asset) {
    return asset.encoded && m_rows.store(asset.shape, asset.row) && m_log.append(asset.entry);
  }

  // Inserts the rows and entries of every asset stored and not yet inserted.
  bool flush() { return m_rows.flush() && m_log.flush(); }

  bool insert(const AssetFields& fields, const AssetPlan& plan,
              const std::string& action = "添加") {
    EncodedAsset asset;
    readDepartment(fields.department);
    encode(fields, plan, action, asset);
    return store(asset) && flush();
  }

 private:
  Register& m_reg;
  AssetRowWriter m_rows;
  LogAppender m_log;
  Date m_today;
  std::map<int, std::string> m_departments;
};

// Encodes a list of assets on a thread of its own, a few batches ahead of
// the one being stored, so that the register's thread does little besides
// SQLite's own work. Batches come out in the list's order; a short list is
// encoded in place, as is everything when no thread can be started.
class EncodedAhead {
 public:
  // The inserter and plans are read, never changed, while encoding.
  EncodedAhead(const AssetInserter& inserter, const std::vector<AssetFields>& assets,
               const std::vector<AssetPlan>& plans, const std::string& action)
      : m_inserter(inserter), m_assets(assets), m_plans(plans), m_action(action) {
    if (assets.size() <= 2 * kBatch) return;
    try {
      m_thread = std::thread([this] { encodeAll(); });
    } catch (const std::system_error&) {
      // Encoded in place by next().
    }
  }

  ~EncodedAhead() {
    if (!m_thread.joinable()) return;
    {
      std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
  }

  EncodedAhead(const EncodedAhead&) = delete;
  EncodedAhead& operator=(const EncodedAhead&) = delete;

  // The next batch into `batch` (whose rows it may reuse); false when every
  // asset has been given.
  bool next(std::vector<EncodedAsset>& batch) {
    if (!m_thread.joinable()) {
      if (m_given >= m_assets.size()) return false;
      encodeBatch(m_given, batch);
      m_given += batch.size();
      return true;
    }
    std::unique_lock lock(m_mutex);
    if (!batch.empty()) m_spare.push_back(std::move(batch));
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return !m_ready.empty() || m_given >= m_assets.size(); });
    if (m_ready.empty()) return false;
    batch = std::move(m_ready.front());
    m_ready.pop_front();
    m_given += batch.size();
    m_changed.notify_all();
    return true;
  }

 private:
  static constexpr std::size_t kBatch = 256;
  static constexpr std::size_t kAhead = 8;  // batches ready and waiting at most

  void encodeBatch(std::size_t first, std::vector<EncodedAsset>& batch) const {
    batch.resize(std::min(kBatch, m_assets.size() - first));
    for (std::size_t i = 0; i < batch.size(); ++i) {
      m_inserter.encode(m_assets[first + i], m_plans[first + i], m_action, batch[i]);
    }
  }

  void encodeAll() {
    for (std::size_t first = 0; first < m_assets.size(); first += kBatch) {
      std::vector<EncodedAsset> batch;
      {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_stop || m_ready.size() < kAhead; });
        if (m_stop) return;
        if (!m_spare.empty()) {
          batch = std::move(m_spare.back());
          m_spare.pop_back();
        }
      }
      encodeBatch(first, batch);
      {
        std::lock_guard lock(m_mutex);
        m_ready.push_back(std::move(batch));
      }
      m_changed.notify_all();
    }
  }

  const AssetInserter& m_inserter;
  const std::vector<AssetFields>& m_assets;
  const std::vector<AssetPlan>& m_plans;
  const std::string& m_action;
  std::size_t m_given = 0;  // assets handed out, on the register's thread

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<std::vector<EncodedAsset>> m_ready;   // encoded, in order
  std::vector<std::vector<EncodedAsset>> m_spare;  // stored batches, for their buffers
  bool m_stop = false;
  std::thread m_thread;
};

// The six texts of an asset row, in the order of AssetRowWriter's named columns.
using AssetTexts = std::array<const std::string*, 6>;
AssetTexts textsOf(const TypedAsset& stored) {
  return {&stored.category, &stored.received, &stored.start,
          &stored.name,     &stored.quantity, &stored.cost};
}

// Below this many assets an add keeps the indexes as they are.
constexpr std::size_t kRebuiltIndexesFrom = 1000;

// Drops the indexes of 记录表 that its schema declares, in the caller's
// transaction, giving the statements that make them again.
bool dropIndexes(SqliteDB& db, std::vector<std::string>& made) {
  SqliteDataset declared = db.query(
      "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT "
      "NULL ORDER BY rowid",
      {schema::kAssets});
  std::vector<std::string> names;
  while (declared.next()) {
    std::string name, sql;
    if (!declared.readField(1, name) || !declared.readField(2, sql)) return false;
    names.push_back(std::move(name));
    made.push_back(std::move(sql));
  }
  if (!declared.isValid() || declared.failed()) return false;
  declared = SqliteDataset();
  for (const std::string& name : names) {
    if (!db.execute("DROP INDEX " + quoteIdentifier(name))) return false;
  }
  return true;
}

}  // namespace

AssetRowWriter::AssetRowWriter(SqliteDB& db) : m_db(db) {
  const std::vector<std::string> columns =
      db.query(std::string("SELECT * FROM ") + quoteIdentifier(schema::kAssets) + " LIMIT 0")
          .columnNames();
  m_columns.reserve(columns.size());
  for (const std::string& column : columns) m_columns.push_back(quoteIdentifier(column));
  const Field fields[kWritten] = {"资产类别", "入厂日期", "计提日期",  "固定资产名称", "数量",
                                  "原值",     "月折旧额", "月折旧额2", "已提折旧",     "净值"};
  for (int f = 0; f < kWritten; ++f) m_where[f] = fieldIndex(fields[f], columns);
  // A column without a default holds NULL whether an insert leaves it out or
  // names it with NULL: naming it keeps every row to one insert.
  SqliteDataset defaults = db.query(
      "SELECT dflt_value IS NULL FROM pragma_table_info(?) ORDER BY cid", {schema::kAssets});
  m_nullByDefault.assign(columns.size(), false);
  for (std::size_t c = 0; c < columns.size() && defaults.next(); ++c) {
    int none = 0;
    m_nullByDefault[c] = defaults.readField(1, none) && none == 1;
  }
  m_departmentsNamed = true;
  for (int d = 0; d < schema::kDepartmentCount; ++d) {
    const int place = schema::kFirstDepartmentColumn - 1 + d;
    m_departmentsNamed = m_departmentsNamed && place < static_cast<int>(columns.size()) &&
                         m_nullByDefault[static_cast<std::size_t>(place)];
  }
}

int AssetRowWriter::shapeOf(const TypedAsset& stored) const {
  const AssetTexts texts = textsOf(stored);
  int shape = m_departmentsNamed ? 0 : std::max(stored.department, 0) << 6;
  for (int f = 0; f < 6; ++f) {
    if (m_where[f] < 0) continue;
    if (!texts[f]->empty() || m_nullByDefault[static_cast<std::size_t>(m_where[f])]) {
      shape |= 1 << f;
    }
  }
  return shape;
}

// A shape tells which of the six texts are named (bits 0 to 5) and, unless
// every department's column is, the department (above them): together they
// decide the columns an insert names.
int AssetRowWriter::columnsOf(int shape, int department, Named (&named)[kNamedMost]) const {
  int count = 0;
  for (int f = 0; f < kWritten; ++f) {
    if (m_where[f] < 0 || (f < 6 && (shape & (1 << f)) == 0)) continue;
    named[count++] = {m_where[f], f};
  }
  // A department's column is a place in the table, not a name; when a named
  // column stands at the asset's department's, it takes the department's amount.
  auto place = [&](int d) {
    const int column = schema::kFirstDepartmentColumn + d - 1;
    return column >= 1 && column <= static_cast<int>(m_columns.size()) ? column - 1 : -1;
  };
  auto name = [&](int at, int value) {
    if (at < 0) return;
    Named* same = std::find_if(named, named + count, [&](const Named& n) { return n.place == at; });
    if (same == named + count) {
      named[count++] = {at, value};
    } else if (value == kDepartmentAmount) {
      same->value = value;
    }
  };
  if (m_departmentsNamed) {
    for (int d = 1; d <= schema::kDepartmentCount; ++d) {
      name(place(d), d == department ? kDepartmentAmount : kNothing);
    }
  } else {
    name(place(department), kDepartmentAmount);
  }
  std::sort(named, named + count, [](const Named& a, const Named& b) { return a.place < b.place; });
  return count;
}

bool AssetRowWriter::encode(const TypedAsset& stored, const StoredFields& amounts, EncodedRow& row,
                            int& shape) const {
  const AssetTexts texts = textsOf(stored);
  const double numbers[] = {amounts.monthly, amounts.monthly, amounts.accumulated, amounts.net,
                            amounts.monthly};
  shape = shapeOf(stored);
  Named named[kNamedMost];
  const int count = columnsOf(shape, std::max(stored.department, 0), named);
  row.clear();
  for (int n = 0; n < count; ++n) {
    const int value = named[n].value;
    if (value == kNothing || (value < 6 && texts[value]->empty())) {
      row.addNull();
    } else if (value < 6) {
      if (!row.addText(*texts[value])) return false;
    } else {
      row.addReal(numbers[value - 6]);
    }
  }
  return count > 0;
}

bool AssetRowWriter::store(int shape, const EncodedRow& row) {
  auto [insert, isNew] = m_inserts.try_emplace(shape);
  if (isNew) {
    Named named[kNamedMost];
    const int count = columnsOf(shape, shape >> 6, named);
    std::string columns;
    for (int n = 0; n < count; ++n)
      columns += (columns.empty() ? "" : ",") + m_columns[named[n].place];
    insert->second = GroupedInsert(
        m_db, "INSERT INTO " + quoteIdentifier(schema::kAssets) + "(" + columns + ")", count);
  }
  // Rows of another shape go in first, so that the rows keep their order.
  if (m_waiting != &insert->second && !flush()) return false;
  m_waiting = &insert->second;
  return insert->second.isValid() && insert->second.add(row);
}

bool AssetRowWriter::flush() {
  GroupedInsert* waiting = std::exchange(m_waiting, nullptr);
  return waiting == nullptr || waiting->flush();
}

bool AssetRowWriter::append(const TypedAsset& stored, const StoredFields& amounts) {
  EncodedRow row;
  int shape = 0;
  return encode(stored, amounts, row, shape) && store(shape, row) && flush();
}

bool appendAssetRow(SqliteDB& db, const TypedAsset& stored, const StoredFields& amounts) {
  return AssetRowWriter(db).append(stored, amounts);
}

Outcome addAsset(Register& reg, const AssetFields& fields) {
  // Never a named column in place of a department's.
  if (fields.department < 1 || fields.department > schema::kDepartmentCount) {
    return Outcome::failed(Outcome::Failure::NotWritten,
                           "no department " + std::to_string(fields.department));
  }
  // The checks and the insert form one transaction, so that another running
  // copy cannot store the same name in between.
  Transaction transaction(reg.db());
  if (!transaction.begun()) return reg.notWritten();
  const std::optional<AssetPlan> plan = planOf(reg, fields);
  if (!plan) return Outcome::failed(Outcome::Failure::BadYearsOfUse, fields.category);
  if (nameExists(reg, fields.name)) {
    return Outcome::failed(Outcome::Failure::DuplicateName, fields.name);
  }
  if (Outcome fits = openingFits(fields, *plan); !fits.ok()) return fits;
  std::map<std::string, TaxClass> classes;
  if (Outcome fits = taxFits(reg, fields, classes); !fits.ok()) return fits;
  if (!removeOrphanDisposals(reg, [&](const std::string& name) { return name == fields.name; }) ||
      !AssetInserter(reg).insert(fields, *plan) || !writePlans(reg, fields, *plan) ||
      (hasTax(fields) && !writeAssetTax(reg, fields.name, *fields.tax))) {
    return reg.notWritten();
  }
  if (!transaction.commit()) return reg.notWritten();
  return Outcome::done(1);
}

Outcome addAssets(Register& reg, const std::vector<AssetFields>& assets, const std::string& action,
                  WorkProgress* progress, const std::vector<Disposal>& disposals) {
  for (const AssetFields& fields : assets) {
    if (fields.department < 1 || fields.department > schema::kDepartmentCount) {
      return Outcome::failed(Outcome::Failure::NotWritten,
                             "no department " + std::to_string(fields.department));
    }
  }
  if (progress != nullptr) {
    progress->setTotal(static_cast<std::int64_t>(assets.size() + disposals.size()));
  }
  Transaction transaction(reg.db());
  if (!transaction.begun()) return reg.notWritten();
  // The names are read once, inside the transaction: asking the table for
  // each would scan it once an asset (the name has no index).
  std::vector<std::string> stored;
  if (Outcome read = readAssetNames(reg, stored); !read.ok()) return read;
  const std::unordered_set<std::string_view> taken(stored.begin(), stored.end());
  // Every asset is checked before the first is stored; the first that fails
  // is told, as if they were stored one by one.
  std::map<std::string, std::optional<AssetPlan>> categoryPlans;
  std::map<std::string, TaxClass> classes;
  std::vector<AssetPlan> plans;
  plans.reserve(assets.size());
  std::unordered_map<std::string_view, const AssetFields*> added;
  added.reserve(assets.size());
  AssetInserter inserter(reg);
  for (const AssetFields& fields : assets) {
    auto [known, isNew] = categoryPlans.try_emplace(fields.category);
    if (isNew) known->second = categoryPlan(reg, fields.category);
    if (!known->second) return Outcome::failed(Outcome::Failure::BadYearsOfUse, fields.category);
    if (!added.try_emplace(fields.name, &fields).second || taken.count(fields.name) > 0) {
      return Outcome::failed(Outcome::Failure::DuplicateName, fields.name);
    }
    plans.push_back(fields.plan.value_or(*known->second));
    if (Outcome fits = openingFits(fields, plans.back()); !fits.ok()) return fits;
    if (Outcome fits = taxFits(reg, fields, classes); !fits.ok()) return fits;
    inserter.readDepartment(fields.department);
  }
  if (!removeOrphanDisposals(reg, [&](const std::string& name) { return added.count(name) > 0; })) {
    return reg.notWritten();
  }
  // Adding at least as many assets as there are, and many: the indexes of
  // 记录表 are made again once the rows are in, which SQLite does from the
  // sorted keys far faster than it adds the keys one by one.
  std::vector<std::string> indexes;
  if (assets.size() >= kRebuiltIndexesFrom && assets.size() >= stored.size() &&
      !dropIndexes(reg.db(), indexes)) {
    return reg.notWritten();
  }
  {
    EncodedAhead encoded(inserter, assets, plans, action);
    std::vector<EncodedAsset> batch;
    while (encoded.next(batch)) {
      for (EncodedAsset& asset : batch) {
        if (stopRequested(progress)) return Outcome::failed(Outcome::Failure::Stopped);
        if (!inserter.store(asset)) return reg.notWritten();
        advance(progress);
      }
      // The batch goes back to be encoded into: its rows must be in first.
      if (!inserter.flush()) return reg.notWritten();
    }
  }
  for (const std::string& index : indexes) {
    if (!reg.db().execute(index)) return reg.notWritten();
  }
  {
    PlanWriter planWriter(reg);
    for (std::size_t a = 0; a < assets.size(); ++a) {
      if (!planWriter.add(assets[a].name, plans[a], assets[a].opening)) return reg.notWritten();
    }
    if (!planWriter.flush()) return reg.notWritten();
  }
  for (const AssetFields& fields : assets) {
    if (hasTax(fields) && !writeAssetTax(reg, fields.name, *fields.tax)) return reg.notWritten();
  }
  if (!disposals.empty()) {
    if (const std::string foreign = foreignDisposalsTable(reg.db()); !foreign.empty()) {
      return Outcome::failed(Outcome::Failure::NotWritten, foreign);
    }
  }
  DisposalWriter disposalWriter(reg);
  const std::optional<ClosedPeriod> lastClosed =
      disposals.empty() ? std::nullopt : lastClosedPeriod(reg.db());
  for (const Disposal& disposal : disposals) {
    if (stopRequested(progress)) return Outcome::failed(Outcome::Failure::Stopped);
    const auto asset = added.find(disposal.name);
    if (asset == added.end()) return Outcome::failed(Outcome::Failure::AssetGone, disposal.name);
    if (const std::string fault = disposalFault(disposal); !fault.empty()) {
      return Outcome::failed(Outcome::Failure::BadDisposal, fault);
    }
    const Date receipt = asset->second->received.value_or(kUnreadableDate);
    if (Date{disposal.month.year, disposal.month.month, 1} < Date{receipt.year, receipt.month, 1}) {
      return Outcome::failed(Outcome::Failure::BadDisposal, kBeforeReceiptText);
    }
    if (const std::string fault = closedDisposalFault(lastClosed, disposal.month); !fault.empty()) {
      return Outcome::failed(Outcome::Failure::MonthClosed, disposal.name + "：" + fault);
    }
    if (!disposalWriter.add(disposal)) return reg.notWritten();
    advance(progress);
  }
  if (!disposalWriter.flush()) return reg.notWritten();
  if (stopRequested(progress)) return Outcome::failed(Outcome::Failure::Stopped);
  if (!transaction.commit()) return reg.notWritten();
  return Outcome::done(static_cast<int>(assets.size()));
}

std::optional<int> usableYearsOfUse(const std::string& stored) {
  const std::optional<int> years = wholeYears(stored);
  if (!years || *years < 1) return std::nullopt;
  return years;
}

Outcome readAssetNames(Register& reg, std::vector<std::string>& names) {
  SqliteDataset result = reg.db().query("SELECT 固定资产名称 FROM 记录表 ORDER BY _ROWID_");
  std::vector<std::string> read;
  while (result.next()) {
    std::string name;
    result.readField(1, name);
    read.push_back(std::move(name));
  }
  if (!result.isValid() || result.failed()) return reg.notRead();
  names = std::move(read);
  return Outcome::done(static_cast<int>(names.size()));
}

Outcome checkNameFree(Register& reg, const std::string& name) {
  if (nameExists(reg, name)) return Outcome::failed(Outcome::Failure::DuplicateName, name);
  return Outcome::done();
}

namespace {

// The label of a department's amount in the change log: "技术部折旧额", or the
// column's place when the department has no name.
std::string departmentAmountLabel(Register& reg, int department) {
  const std::string name = departmentName(reg, department);
  return (name.empty() ? "部门0" + std::to_string(department) : name) + "折旧额";
}

// The SET clause of the stored depreciation fields of a modify that
// rewrites them, with their values: the formula's amounts, the monthly one in
// the department's column and in the others what an add leaves there (NULL,
// or the column's default). Columns the file's table lacks are left out.
// False when a column cannot be named.
bool rewrittenFields(Register& reg, int department, const StoredFields& amounts, std::string& set,
                     std::vector<Value>& values) {
  SqliteDataset columns = reg.db().query(
      "SELECT name, dflt_value FROM pragma_table_info(?) ORDER BY cid", {schema::kAssets});
  std::vector<std::string> names;
  std::vector<std::string> defaults;  // the default expression's text, empty for none
  while (columns.next()) {
    std::string name, fallback;
    if (!columns.readField(1, name)) return false;
    columns.readField(2, fallback);
    names.push_back(std::move(name));
    defaults.push_back(std::move(fallback));
  }
  if (!columns.isValid() || columns.failed()) return false;
  const double numbers[] = {amounts.monthly, amounts.monthly, amounts.accumulated, amounts.net};
  for (std::size_t a = 0; a < kStoredAmountColumns.size(); ++a) {
    const int place = fieldIndex(kStoredAmountColumns[a], names);
    if (place < 0) continue;
    set += ", " + quoteIdentifier(names[static_cast<std::size_t>(place)]) + " = ?";
    values.emplace_back(numbers[a]);
  }
  // A named column that stands at another department's place keeps its value,
  // as an add leaves it.
  const char* named[] = {"资产类别", "入厂日期", "计提日期",  "固定资产名称", "数量",
                         "原值",     "月折旧额", "月折旧额2", "已提折旧",     "净值"};
  auto isNamed = [&](std::size_t place) {
    return std::any_of(std::begin(named), std::end(named), [&](const char* column) {
      return fieldIndex(column, names) == static_cast<int>(place);
    });
  };
  for (int d = 1; d <= schema::kDepartmentCount; ++d) {
    const auto place = static_cast<std::size_t>(schema::kFirstDepartmentColumn + d - 2);
    if (place >= names.size() || (d != department && isNamed(place))) continue;
    set += ", " + quoteIdentifier(names[place]) + " = ";
    if (d == department) {
      set += "?";
      values.emplace_back(amounts.monthly);
    } else {
      // The schema's own default expression, as the add's insert leaves it.
      set += defaults[place].empty() ? "NULL" : "(" + defaults[place] + ")";
    }
  }
  return true;
}

}  // namespace

namespace {

// modifyAsset within the caller's transaction.
Outcome modifyInTransaction(Register& reg, const std::string& picked, const AssetFields& fields) {
  // Never a named column in place of a department's.
  if (fields.department < 1 || fields.department > schema::kDepartmentCount) {
    return Outcome::failed(Outcome::Failure::NotWritten,
                           "no department " + std::to_string(fields.department));
  }
  SqliteDB& db = reg.db();
  // A second row of the same name would be deleted together with this one.
  if (fields.name != picked && nameExists(reg, fields.name)) {
    return Outcome::failed(Outcome::Failure::DuplicateName, fields.name);
  }
  // The modify stands only for exactly the picked asset: a second asset of
  // that name must not take on this one's category, cost and quantity.
  std::vector<StoredRow> before;
  if (!readStoredRows(reg, picked, before)) return reg.notWritten();
  if (before.empty()) return Outcome::failed(Outcome::Failure::AssetGone, picked);
  if (before.size() > 1) {
    return Outcome::failed(Outcome::Failure::NameNotUnique, picked,
                           static_cast<int>(before.size()));
  }
  const StoredRow& old = before.front();
  const TypedAsset stored = storedForm(fields);
  // The months already closed keep the dates they were closed with.
  const auto dateOf = [](const std::string& text) {
    return text.empty() ? std::nullopt : std::optional(dateOfText(text));
  };
  if (const std::string fault = closedDatesFault(db, picked, dateOfText(old.typed.received),
                                                 fields.received.value_or(kUnreadableDate),
                                                 dateOf(old.typed.start), fields.start);
      !fault.empty()) {
    return Outcome::failed(Outcome::Failure::MonthClosed, fault);
  }
  // When what the stored depreciation fields are computed from changes, they
  // are rewritten as an add writes them. Any other change, 计提日期 included,
  // leaves them as they are, byte for byte.
  // An asset moves only to a category whose years of use can be used, as an
  // add goes only to one.
  if (fields.category != old.typed.category && !yearsOfUse(reg, fields.category)) {
    return Outcome::failed(Outcome::Failure::BadYearsOfUse, fields.category);
  }
  std::optional<AssetPlan> own;
  if (Outcome read = readOwnAssetPlan(reg, picked, own); !read.ok()) return read;
  // The plan the asset has now: its own, or the one its stored fields imply.
  const AssetPlan had =
      own ? *own : impliedPlan(numberOfText(old.typed.cost), numberOfText(old.amounts[1]));
  // An asset with a plan of its own that moves to another category without
  // being given one takes the new category's, as it would be added there.
  std::optional<AssetPlan> wanted = fields.plan;
  if (!wanted && own && fields.category != old.typed.category) {
    wanted = categoryPlan(reg, fields.category);
  }
  const bool planChanged = wanted && *wanted != had;
  const std::optional<AssetPlan> plan = planChanged ? wanted : own;
  const bool rewritten =
      rewritesAmounts(old.typed.category, old.typed.cost, old.typed.department, fields) ||
      (planChanged && (wanted->years != had.years || wanted->residualRate != had.residualRate));
  if (plan) {
    OpeningBalance opening;
    const Outcome hasOpening = readOpeningBalance(reg, picked, opening);
    if (!hasOpening.ok()) return hasOpening;
    if (hasOpening.rows == 1) {
      const std::string fault = openingFault(opening, costCents(fields.cost), *plan);
      if (!fault.empty()) return Outcome::failed(Outcome::Failure::BadPlan, fault);
    }
  }
  // What the closed months charged stays charged: the new cost less its
  // residual value must still cover it.
  if (rewritten) {
    if (const std::optional<std::int64_t> posted = postedAccumulated(db, picked)) {
      const std::int64_t cost = costCents(fields.cost);
      const std::int64_t depreciable =
          cost - residualCents(cost, plan ? plan->residualRate : kDefaultResidualRate);
      if (*posted > depreciable) {
        return Outcome::failed(
            Outcome::Failure::MonthClosed,
            "“" + picked + "”已结账的累计折旧 " + amountText(static_cast<double>(*posted) / 100) +
                " 超过新原值减残值后的 " + amountText(static_cast<double>(depreciable) / 100) +
                "，修改未保存！");
      }
    }
  }
  std::string set =
      "资产类别 = ?, 数量 = ?, 原值 = ?, 入厂日期 = ?, 计提日期 = ?, 固定资产名称 = ?";
  std::vector<Value> values = {stored.category, stored.quantity, stored.cost,
                               stored.received, stored.start,    stored.name};
  if (rewritten) {
    const std::optional<int> years = plan ? plan->years : yearsOfUse(reg, stored.category);
    if (!years) return Outcome::failed(Outcome::Failure::BadYearsOfUse, stored.category);
    const StoredFields amounts = storedFields(fields.cost, *years, startOf(fields), reg.today(),
                                              plan ? plan->residualRate : kDefaultResidualRate);
    if (!rewrittenFields(reg, fields.department, amounts, set, values)) return reg.notWritten();
  }
  values.emplace_back(picked);
  if (!db.execute("UPDATE 记录表 SET " + set + " WHERE 固定资产名称 = ?", values)) {
    return reg.notWritten();
  }
  if (db.changes() != 1) return reg.notWritten();
  // A disposal follows the asset's new name.
  if (fields.name != picked) {
    if (const std::string foreign = foreignDisposalsTable(db); !foreign.empty()) {
      return Outcome::failed(Outcome::Failure::NotWritten, foreign);
    }
    if (!renameDisposal(reg, picked, fields.name) || !renameAssetPlans(reg, picked, fields.name) ||
        !renameClosedLines(reg, picked, fields.name)) {
      return reg.notWritten();
    }
  }
  if (planChanged && !writeAssetPlan(reg, fields.name, *wanted)) return reg.notWritten();
  // The tax settings, when given and changed, checked against the fields as
  // they now stand.
  AssetTax taxHad;
  if (fields.tax) {
    if (Outcome read = readAssetTax(reg, fields.name, taxHad); !read.ok()) return read;
  }
  const bool taxChanged = fields.tax && *fields.tax != taxHad;
  std::map<std::string, TaxClass> classes;
  if (Outcome fits = taxFits(reg, fields, classes); !fits.ok()) return fits;
  if (taxChanged && !writeAssetTax(reg, fields.name, *fields.tax)) return reg.notWritten();
  // The fields that changed, old and new; a store of the same values is no
  // change. The rewritten amounts as the file now holds them.
  std::vector<FieldChange> changes = changesBetween(loggedFields(old.typed), loggedFields(stored));
  if (rewritten) {
    std::vector<StoredRow> after;
    if (!readStoredRows(reg, fields.name, after) || after.size() != 1) return reg.notWritten();
    const StoredRow& now = after.front();
    changes.push_back({"使用部门",
                       old.typed.department == 0 ? "" : departmentName(reg, old.typed.department),
                       departmentName(reg, fields.department)});
    for (std::size_t a = 0; a < kStoredAmountColumns.size(); ++a) {
      changes.push_back({kStoredAmountColumns[a], old.amounts[a], now.amounts[a]});
    }
    for (int d = 1; d <= schema::kDepartmentCount; ++d) {
      const auto k = static_cast<std::size_t>(d - 1);
      if (old.departmentAmounts[k] == now.departmentAmounts[k]) continue;
      changes.push_back(
          {departmentAmountLabel(reg, d), old.departmentAmounts[k], now.departmentAmounts[k]});
    }
  }
  if (planChanged) {
    const std::vector<FieldChange> planned = changesBetween(planFields(had), planFields(wanted));
    changes.insert(changes.end(), planned.begin(), planned.end());
  }
  if (taxChanged) {
    const std::vector<FieldChange> taxed =
        changesBetween(assetTaxFields(taxHad), assetTaxFields(*fields.tax));
    changes.insert(changes.end(), taxed.begin(), taxed.end());
  }
  std::string details = describeChanges(changes);
  // A change of what the asset charges applies from the first open month.
  if ((rewritten || planChanged) && !details.empty()) {
    if (const std::optional<ClosedPeriod> last = lastClosedPeriod(db);
        last && listedInClosedMonths(db, fields.name)) {
      details += "；已结账至" + monthWords(last->month) + "，自下月起按新数字计提（未来适用）";
    }
  }
  if (!details.empty() && !appendLogEntry(reg, "修改", "资产", fields.name, details)) {
    return reg.notWritten();
  }
  return Outcome::done(1);
}

}  // namespace

Outcome modifyAsset(Register& reg, const std::string& picked, const AssetFields& fields) {
  Transaction transaction(reg.db());
  if (!transaction.begun()) return reg.notWritten();
  Outcome modified = modifyInTransaction(reg, picked, fields);
  if (!modified.ok()) return modified;
  if (!transaction.commit()) return reg.notWritten();
  return modified;
}

Outcome changeAssetPlan(Register& reg, const std::string& name, const AssetPlan& plan) {
  std::vector<StoredRow> rows;
  if (!readStoredRows(reg, name, rows)) return reg.notRead();
  if (rows.empty()) return Outcome::failed(Outcome::Failure::AssetGone, name);
  if (rows.size() > 1) {
    return Outcome::failed(Outcome::Failure::NameNotUnique, name, static_cast<int>(rows.size()));
  }
  const TypedAsset& typed = rows.front().typed;
  AssetFields fields;
  fields.category = typed.category;
  fields.received =
      typed.received.empty() ? std::nullopt : std::optional(dateOfText(typed.received));
  fields.start = typed.start.empty() ? std::nullopt : std::optional(dateOfText(typed.start));
  fields.name = typed.name;
  fields.quantity = typed.quantity;
  fields.cost = typed.cost;
  fields.department = typed.department;
  fields.plan = plan;
  return modifyInTransaction(reg, name, fields);
}

std::optional<double> rewrittenMonthly(Register& reg, const StoredAsset& stored,
                                       const AssetFields& fields) {
  if (!rewritesAmounts(stored.category, stored.cost, stored.department, fields)) {
    return std::nullopt;
  }
  std::optional<AssetPlan> own;
  readOwnAssetPlan(reg, fields.name, own);
  const std::optional<AssetPlan> plan = fields.plan ? fields.plan : own;
  const std::optional<int> years = plan ? plan->years : yearsOfUse(reg, fields.category);
  if (!years) return std::nullopt;
  return storedFields(fields.cost, *years, startOf(fields), reg.today(),
                      plan ? plan->residualRate : kDefaultResidualRate)
      .monthly;
}

Outcome readAssetDepartment(Register& reg, const std::string& name, int& department) {
  std::vector<StoredRow> rows;
  if (!readStoredRows(reg, name, rows)) return reg.notRead();
  if (rows.empty()) return Outcome::failed(Outcome::Failure::AssetGone, name);
  department = rows.front().typed.department;
  return Outcome::done(1);
}

Outcome deleteAssets(Register& reg, const std::string& name) {
  SqliteDB& db = reg.db();
  Transaction transaction(db);
  if (!transaction.begun()) return reg.notWritten();
  if (listedInClosedMonths(db, name)) {
    return Outcome::failed(
        Outcome::Failure::MonthClosed,
        "“" + name + "”已列入已结账月份的折旧表，不能删除；资产减少请用资产处置。");
  }
  const std::vector<TypedAsset> removedAssets = storedAssets(reg, name);
  if (!db.execute("DELETE FROM 记录表 WHERE 固定资产名称 = ?", {name})) return reg.notWritten();
  const int removed = db.changes();
  if (removed == 0) return Outcome::failed(Outcome::Failure::AssetGone, name);
  // Its disposal goes with it.
  if (const std::string foreign = foreignDisposalsTable(db); !foreign.empty()) {
    return Outcome::failed(Outcome::Failure::NotWritten, foreign);
  }
  if (!removeDisposal(reg, name) || !removeAssetPlans(reg, name)) return reg.notWritten();
  // One entry for each asset that left the register.
  for (const TypedAsset& asset : removedAssets) {
    if (!appendLogEntry(reg, "删除", "资产", name, describeFields(loggedFields(asset), false))) {
      return reg.notWritten();
    }
  }
  if (!transaction.commit()) return reg.notWritten();
  return Outcome::done(removed);
}

Outcome readAssetDates(Register& reg, const std::string& name, Date& received, Date& start) {
  SqliteDataset result =
      reg.db().query("SELECT 入厂日期, 计提日期 FROM 记录表 WHERE 固定资产名称 = ?", {name});
  if (!result.next()) {
    if (!result.isValid() || result.failed()) return reg.notRead();
    return Outcome::failed(Outcome::Failure::AssetGone, name);
  }
  std::string receivedText;
  std::string startText;
  if (!result.readField("入厂日期", receivedText) || !result.readField("计提日期", startText)) {
    return reg.notRead();
  }
  received = dateOfText(receivedText);
  start = dateOfText(startText);
  return Outcome::done(1);
}

Outcome readCategoryNames(Register& reg, std::vector<std::string>& names) {
  // The whole table in storage order, flattened: the names are items 0, 2, 4.
  const std::vector<std::string> items = reg.db().readAll(schema::kCategories);
  if (items.empty()) return reg.notRead();
  std::vector<std::string> found;
  for (std::size_t item = 0; item < items.size(); item += 2) found.push_back(items[item]);
  names = std::move(found);
  return Outcome::done(static_cast<int>(names.size()));
}

}  // namespace fa
