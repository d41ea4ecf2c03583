#include "register/ScheduleReads.h"

#include <string_view>

namespace fa {

namespace {

constexpr std::string_view kAssetsUpTo =
    "SELECT (资产类别 IN (?1, ?2)) + 2 * (资产类别 IN (?3, ?4)) + 4 * (资产类别 IN (?5, ?6)), * "
    "FROM 记录表 NOT INDEXED "
    "WHERE 资产类别 IN (?1, ?2, ?3, ?4, ?5, ?6) AND CAST(入厂日期 AS TEXT) <= ?7 "
    "ORDER BY _ROWID_";

}  // namespace

SqliteDataset assetsUpTo(SqliteDB& db, const std::array<std::string, 6>& names,
                         const std::string& monthEnd) {
  std::vector<Value> params(names.begin(), names.end());
  params.emplace_back(monthEnd);
  return db.query(kAssetsUpTo, params);
}

int assetsInCategories(SqliteDB& db, const std::string& name, const std::string& otherName) {
  SqliteDataset count =
      db.query("SELECT count(*) FROM 记录表 WHERE 资产类别 IN (?, ?)", {name, otherName});
  int rows = 0;
  if (count.next()) count.readField(1, rows);
  return rows;
}

std::string firstUnreadableTable(SqliteDB& db, const std::vector<std::string>& tables) {
  for (const std::string& table : tables) {
    if (!db.query("SELECT * FROM " + quoteIdentifier(table) + " LIMIT 0").isValid()) return table;
  }
  return {};
}

}  // namespace fa
