#include "register/ScheduleReads.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string_view>

#include "register/Amount.h"
#include "register/Disposals.h"
#include "store/GbkCodec.h"
#include "store/Schema.h"
#include "store/SqliteText.h"

namespace fa {

namespace {

// A bit of the grid set for each grid: CASE compares as "=" does, and is
// worth the same as "资产类别 IN (?1, ?2)" here (a NULL category belongs to no
// grid either way) at half the work per row.
constexpr std::string_view kGridSet =
    "SELECT CASE 资产类别 WHEN ?1 THEN 1 WHEN ?2 THEN 1 ELSE 0 END + "
    "CASE 资产类别 WHEN ?3 THEN 2 WHEN ?4 THEN 2 ELSE 0 END + "
    "CASE 资产类别 WHEN ?5 THEN 4 WHEN ?6 THEN 4 ELSE 0 END";
constexpr std::string_view kReceivedUpTo =
    " FROM 记录表 NOT INDEXED WHERE CAST(入厂日期 AS TEXT) <= ?7";
// An asset disposed of in an earlier month is not listed: it is depreciated in
// the month it leaves and not from the next month on (Disposals.h).
// Only a row whose month, way and proceeds can stand counts (Disposals.h).
constexpr std::string_view kNotDisposedBefore =
    " AND NOT EXISTS (SELECT 1 FROM 资产处置 WHERE 资产处置.固定资产名称 = 记录表.固定资产名称 "
    "AND CAST(资产处置.处置月份 AS TEXT) < ?8 AND fa_disposal_counts(资产处置.处置月份, "
    "资产处置.处置方式, 资产处置.处置收入))";
constexpr std::string_view kInStorageOrder = " ORDER BY _ROWID_";

// Whether SQL's "=" on 资产类别 against a bound text is byte equality: a
// declared type of TEXT affinity (numbers are stored as their texts) and the
// binary collating sequence.
bool comparesAsBytes(SqliteDB& db) {
  std::string type, collation;
  if (!db.columnDeclaration(schema::kAssets, "资产类别", type, collation)) return false;
  for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (char& c : collation) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool textAffinity =
      type.find("INT") == std::string::npos &&
      (type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos ||
       type.find("TEXT") != std::string::npos);
  return textAffinity && collation == "BINARY";
}

constexpr std::array<const char*, 6> kNamedFields = {"固定资产名称", "数量",     "计提日期",
                                                     "原值",         "月折旧额", "月折旧额2"};

}  // namespace

namespace {

// One scan over 记录表 with the schedule's fields: column 0 the category (or
// the grid set), then `extras` (SQL expressions), then the fields. scan is
// the query's FROM, WHERE and ORDER BY; params fill every "?n" of it.
AssetRows scanAssets(SqliteDB& db, const std::array<std::string, 6>& names,
                     const std::vector<std::string>& extras, const std::string& scan,
                     const std::vector<Value>& params) {
  // The table's columns, to name the fields in the query.
  const SqliteDataset table = db.query("SELECT * FROM 记录表 LIMIT 0");
  std::array<int, kScheduleFields> columns{};
  for (std::size_t f = 0; f < kNamedFields.size(); ++f) {
    columns[f] = table.indexOf(kNamedFields[f]);
  }
  for (int k = 0; k < schema::kDepartmentCount; ++k) {
    columns[kNamedFields.size() + k] = table.indexOf(schema::kFirstDepartmentColumn + k);
  }
  AssetRows result;
  result.categoryBytes = comparesAsBytes(db);
  for (std::size_t i = 0; i < names.size() && result.categoryBytes; ++i) {
    const std::optional<std::string> bytes = gbk::fromUtf8(names[i]);
    if (bytes) result.gbkNames[i] = *bytes;
    result.categoryBytes = bytes.has_value();
  }
  std::string first = result.categoryBytes ? "SELECT 资产类别" : std::string(kGridSet);
  for (const std::string& extra : extras) first += ", " + extra;
  const int offset = 1 + static_cast<int>(extras.size());
  std::string sql = first;
  bool named = true;
  for (const int column : columns) {
    if (column < 0) {
      sql += ", NULL";
      continue;
    }
    const std::string& name = table.columnNames()[column];
    named = named && gbk::canEncode(name);
    sql += ", " + quoteIdentifier(name);
  }
  if (named) {
    result.rows = db.query(sql + scan, params);
    for (int f = 0; f < kScheduleFields; ++f) result.fields[f] = columns[f] < 0 ? -1 : f + offset;
  } else {
    // A department column whose name is not valid GBK cannot be named in
    // SQL: every column, then.
    result.rows = db.query(first + ", *" + scan, params);
    for (int f = 0; f < kScheduleFields; ++f) {
      result.fields[f] = columns[f] < 0 ? -1 : columns[f] + offset;
    }
  }
  return result;
}

}  // namespace

AssetRows assetsUpTo(SqliteDB& db, const std::array<std::string, 6>& names,
                     const std::string& monthEnd) {
  std::vector<Value> params(names.begin(), names.end());
  params.emplace_back(monthEnd);
  std::string scan(kReceivedUpTo);
  if (db.hasTable("资产处置").value_or(false) && foreignDisposalsTable(db).empty() &&
      addDisposalCheck(db)) {
    // 处置月份 is YYYYMM, monthEnd YYYYMMDD.
    scan += kNotDisposedBefore;
    params.emplace_back(monthEnd.substr(0, 6));
  }
  scan += kInStorageOrder;
  return scanAssets(db, names, {}, scan, params);
}

AssetRows assetsOfYear(SqliteDB& db, const std::array<std::string, 6>& names,
                       const std::array<std::string, 12>& monthEnds, const std::string* onlyName) {
  // ?1 to ?6 the names, ?7 to ?18 the month ends, ?19 to ?30 the months (YYYYMM)
  // where there are disposals to compare them with.
  std::vector<Value> params(names.begin(), names.end());
  for (const std::string& end : monthEnds) params.emplace_back(end);
  // The month ends grow, so the first that passes is the first month listed.
  std::string firstMonth = "CASE";
  for (int m = 1; m <= 12; ++m) {
    firstMonth +=
        " WHEN CAST(入厂日期 AS TEXT) <= ?" + std::to_string(6 + m) + " THEN " + std::to_string(m);
  }
  firstMonth += " END";
  // A month is not listed once a disposal lies before it: the earliest
  // disposal decides, compared as each month's scan compares.
  std::string lastMonth = "12";
  if (db.hasTable("资产处置").value_or(false) && foreignDisposalsTable(db).empty() &&
      addDisposalCheck(db)) {
    for (const std::string& end : monthEnds) params.emplace_back(end.substr(0, 6));
    const std::string first = "min(CAST(处置月份 AS TEXT))";
    lastMonth = "(SELECT CASE WHEN " + first + " IS NULL THEN 12";
    for (int m = 1; m <= 12; ++m) {
      lastMonth +=
          " WHEN " + first + " < ?" + std::to_string(18 + m) + " THEN " + std::to_string(m - 1);
    }
    lastMonth +=
        " ELSE 12 END FROM 资产处置 WHERE 资产处置.固定资产名称 = 记录表.固定资产名称 AND "
        "fa_disposal_counts(处置月份, 处置方式, 处置收入))";
  }
  std::string only;
  if (onlyName) {
    params.emplace_back(*onlyName);
    only = " AND 固定资产名称 = ?" + std::to_string(params.size());
  }
  const std::string scan = " FROM 记录表 NOT INDEXED WHERE CAST(入厂日期 AS TEXT) <= ?18" + only +
                           std::string(kInStorageOrder);
  AssetRows result =
      scanAssets(db, names, {firstMonth, lastMonth, "CAST(入厂日期 AS TEXT)"}, scan, params);
  result.firstMonthField = 1;
  result.lastMonthField = 2;
  result.receivedField = 3;
  return result;
}

void AssetRows::fieldTexts(std::string& buffer,
                           std::array<std::string_view, kScheduleFields>& texts) {
  std::array<std::size_t, kScheduleFields + 1> ends{};
  buffer.clear();
  for (int f = 0; f < kScheduleFields; ++f) {
    rows.appendText(fields[f], buffer);
    ends[f + 1] = buffer.size();
  }
  for (int f = 0; f < kScheduleFields; ++f) {
    texts[f] = std::string_view(buffer).substr(ends[f], ends[f + 1] - ends[f]);
  }
}

void AssetRows::assetFields(std::string& buffer, ScheduleFields& out) {
  enum { kName, kQuantity, kStart, kCost, kMonthly, kMonthly2, kFirstDepartment };
  constexpr std::array<int, 4> kShown = {kName, kQuantity, kStart, kMonthly2};
  std::array<std::size_t, kShown.size() + 1> ends{};
  buffer.clear();
  for (std::size_t i = 0; i < kShown.size(); ++i) {
    rows.appendText(fields[kShown[i]], buffer);
    ends[i + 1] = buffer.size();
  }
  const auto text = [&](std::size_t i) {
    return std::string_view(buffer).substr(ends[i], ends[i + 1] - ends[i]);
  };
  out.name = text(0);
  out.quantity = text(1);
  out.startDate = text(2);
  out.monthly2Text = text(3);
  bool empty = false;
  out.cost = fieldNumber(kCost, empty);
  out.monthly = fieldNumber(kMonthly, empty);
  out.monthly2 = fieldNumber(kMonthly2, empty);
  out.departmentSet = 0;
  for (int k = 0; k < schema::kDepartmentCount; ++k) {
    out.departments[k] = fieldNumber(kFirstDepartment + k, empty);
    if (!empty) out.departmentSet |= 1u << k;
  }
}

double AssetRows::fieldNumber(int f, bool& empty) {
  SqliteDataset::StoredValue value;
  empty = false;
  if (!rows.storedValue(fields[f], value)) {
    empty = true;
    return 0;
  }
  switch (value.kind) {
    case SqliteDataset::StoredValue::Kind::Null:
      empty = true;
      return 0;
    case SqliteDataset::StoredValue::Kind::Integer: {
      char text[kNumberTextCapacity];
      return numberOfText(std::string_view(text, integerText(value.integer, text)));
    }
    case SqliteDataset::StoredValue::Kind::Real: {
      // A row's monthly amount is stored in three fields alike (月折旧额,
      // 月折旧额2 and the department's): it is read once.
      const auto bits = std::bit_cast<std::uint64_t>(value.real);
      if (!m_lastReal || *m_lastReal != bits) {
        m_lastReal = bits;
        m_lastRealNumber = numberOfRealText(value.real);
      }
      return m_lastRealNumber;
    }
    case SqliteDataset::StoredValue::Kind::Text:
      break;
  }
  m_decoded.clear();
  gbk::appendUtf8(value.bytes, m_decoded);
  empty = m_decoded.empty();
  return numberOfText(m_decoded);
}

int AssetRows::gridSet() {
  if (!categoryBytes) {
    int set = 0;
    rows.readField(1, set);
    return set;
  }
  std::string_view category;
  if (!rows.storedText(0, category)) return 0;
  int set = 0;
  for (int g = 0; g < 3; ++g) {
    if (category == gbkNames[2 * g] || category == gbkNames[2 * g + 1]) set |= 1 << g;
  }
  return set;
}

int assetRowsHint(SqliteDB& db) {
  // Each subquery is a single descent of the table's b-tree; their
  // difference overflows into a REAL, which reads back as the largest
  // integer, for ids at the far ends of the range.
  SqliteDataset span =
      db.query("SELECT (SELECT max(_ROWID_) FROM 记录表) - (SELECT min(_ROWID_) FROM 记录表) + 1");
  std::int64_t rows = 0;
  if (span.next()) span.readField(1, rows);
  return static_cast<int>(std::clamp<std::int64_t>(rows, 0, kAssetRowsHintCap));
}

std::string firstUnreadableTable(SqliteDB& db, const std::vector<std::string>& tables) {
  for (const std::string& table : tables) {
    if (!db.query("SELECT * FROM " + quoteIdentifier(table) + " LIMIT 0").isValid()) return table;
  }
  return {};
}

std::vector<std::string> categoryTexts(SqliteDB& db) { return db.readAll(schema::kCategories); }

std::vector<std::string> departmentTexts(SqliteDB& db) { return db.readAll(schema::kDepartments); }

static_assert(schema::kDefaultCategories.size() == kDeliveredCategoryCount);

std::optional<Date> receivedDateOf(SqliteDB& db, const std::string& name) {
  SqliteDataset row = db.query(
      "SELECT CAST(入厂日期 AS TEXT) FROM 记录表 WHERE 固定资产名称 = ? ORDER BY _ROWID_ LIMIT 1",
      {name});
  if (!row.next()) return std::nullopt;
  std::string text;
  row.readField(1, text);
  return dateOfText(text);
}

std::string_view deliveredCategoryName(int position) {
  return schema::kDefaultCategories.at(position).name;
}

}  // namespace fa
