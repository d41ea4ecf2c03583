#pragma once
// Test support: a database in the delivered layout holding a few assets,
// stored the way the asset page stores them (typed texts as typed, computed
// amounts as REALs, the monthly amount also in the department's column).

#include <gtest/gtest.h>

#include <string>

#include "register/Assets.h"
#include "register/StoredFields.h"
#include "store/Schema.h"
#include "store/SqliteDB.h"

namespace fa::test {

struct StoredAsset {
  std::string category;
  std::string name;
  std::string quantity;
  std::string arrivalDate;  // 入厂日期, YYYYMMDD
  std::string startDate;    // 计提日期, YYYYMMDD
  std::string cost;         // 原值 as typed
  int years;                // the category's years of use when it was added
  int department;           // 1 to 6
};

// Makes a new database at path and opens db on it.
inline void createRegister(const std::string& path, SqliteDB& db) {
  ASSERT_EQ("", schema::createDatabase(path, {"123456", {}}).error);
  ASSERT_TRUE(db.open(path));
}

// The amounts are those of an add on the day depreciation starts: nothing has
// accumulated yet, the net value is the cost.
inline void addAsset(SqliteDB& db, const StoredAsset& a) {
  const Date start = dateOfText(a.startDate);
  const StoredFields stored = storedFields(a.cost, a.years, start, start);
  ASSERT_TRUE(appendAssetRow(
      db, {a.category, a.arrivalDate, a.startDate, a.name, a.quantity, a.cost, a.department},
      stored))
      << a.name;
}

}  // namespace fa::test
