/*
 * Finds stored assets by name and turns their rows into the register's own types. readStoredRows
 * collects all rows of a name as texts and amounts, and readStoredAsset builds on it: it accepts
 * exactly one row, converts the dates and reports none or several as separate failures. Both fill
 * their result only on success.
 */
#include "register/StoredAsset.h"

#include "register/DateText.h"
#include "register/Register.h"
#include "store/SqliteDB.h"

namespace fa {
namespace {

// Whether a field holds a value: neither NULL nor the empty text, as the
// schedule reads a department's column.
bool carriesValue(SqliteDataset& row, int index) {
  SqliteDataset::StoredValue value;
  // A column the table lacks has index -1 and counts as empty.
  if (index < 0 || !row.storedValue(index, value)) return false;
  if (value.kind == SqliteDataset::StoredValue::Kind::Null) return false;
  // Text counts only when it has bytes; a number counts even when it is 0.
  return value.kind != SqliteDataset::StoredValue::Kind::Text || !value.bytes.empty();
}

}  // namespace

bool readStoredRows(Register& reg, const std::string& name, std::vector<StoredRow>& rows) {
  SqliteDataset result =
      reg.db().query(std::string("SELECT * FROM ") + quoteIdentifier(schema::kAssets) +
                         " WHERE 固定资产名称 = ? ORDER BY _ROWID_",
                     {name});
  if (!result.isValid()) return false;
  // Must stay in the same order as the pointers in typed, which are paired with these names by
  // position.
  const char* typedColumns[] = {"资产类别", "入厂日期", "计提日期", "固定资产名称", "数量", "原值"};
  std::vector<StoredRow> read;
  while (result.next()) {
    StoredRow row;
    std::string* typed[] = {&row.typed.category, &row.typed.received, &row.typed.start,
                            &row.typed.name,     &row.typed.quantity, &row.typed.cost};
    for (int c = 0; c < 6; ++c) result.readField(typedColumns[c], *typed[c]);
    for (std::size_t a = 0; a < kStoredAmountColumns.size(); ++a) {
      result.readField(kStoredAmountColumns[a], row.amounts[a]);
    }
    for (int d = 0; d < schema::kDepartmentCount; ++d) {
      const int index = result.indexOf(schema::kFirstDepartmentColumn + d);
      if (index < 0) continue;
      // readField counts columns from 1, indexOf and storedValue from 0.
      result.readField(index + 1, row.departmentAmounts[static_cast<std::size_t>(d)]);
      // The first department with a value wins: with departments 3 and 5 filled, the result is 3.
      // It stays 0 when none is.
      if (row.typed.department == 0 && carriesValue(result, index)) row.typed.department = d + 1;
    }
    read.push_back(std::move(row));
  }
  if (result.failed()) return false;
  rows = std::move(read);
  return true;
}

Outcome readStoredAsset(Register& reg, const std::string& name, StoredAsset& asset) {
  std::vector<StoredRow> rows;
  if (!readStoredRows(reg, name, rows)) return reg.notRead();
  if (rows.empty()) return Outcome::failed(Outcome::Failure::AssetGone, name);
  // Nothing here can tell which row is meant, so none is picked and the failure carries the number
  // of rows.
  if (rows.size() > 1) {
    return Outcome::failed(Outcome::Failure::NameNotUnique, name, static_cast<int>(rows.size()));
  }
  const StoredRow& row = rows.front();
  asset = {row.typed.category,
           dateOfText(row.typed.received),
           dateOfText(row.typed.start),
           row.typed.cost,
           row.amounts[1],
           row.typed.department};
  return Outcome::done(1);
}

}  // namespace fa
