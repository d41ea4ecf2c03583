#pragma once
// One asset as the file holds it, read before a write that may change it:
// the whole row as a modify compares and logs it (readStoredRows), and the
// stored fields that decide where and how its lines show in the schedule
// (readStoredAsset; the record page compares them with what was typed). One
// reading of a row for both, so that both find the same department.
//
// Reads only: they work on the Register's open connection, hold no lock once
// they return, and fill their destination only on success.

#include <array>
#include <string>
#include <vector>

#include "register/Assets.h"
#include "register/Outcome.h"
#include "store/Schema.h"

namespace fa {

class Register;

struct StoredAsset {
  std::string category;  // 资产类别
  Date received;         // 入厂日期 as the schedule reads it (NULL: kUnreadableDate)
  Date start;            // 计提日期 likewise
  std::string cost;      // 原值 as SQLite's text of the value
  std::string monthly;   // 月折旧额2 likewise: the amount the schedule charges
  // The department whose column carries the asset's amount: 1 to 6 for the
  // first of the table's 10th to 15th columns that holds a value (neither
  // NULL nor the empty text, as the schedule reads them); 0 when none does.
  int department = 0;

  bool operator==(const StoredAsset&) const = default;
};

// An asset row whole, as a modify compares and logs it: its typed columns
// (the dates compact; department as in StoredAsset), and the texts of its
// stored depreciation fields (SQLite's own, the empty text for NULL).
struct StoredRow {
  TypedAsset typed;
  std::array<std::string, 4> amounts;  // kStoredAmountColumns
  std::array<std::string, schema::kDepartmentCount> departmentAmounts;
};

inline constexpr std::array<const char*, 4> kStoredAmountColumns = {"月折旧额", "月折旧额2",
                                                                    "已提折旧", "净值"};

// Every row of the name, in storage order; false when the table cannot be
// read, rows then unchanged. The department columns are found by their place
// in the table.
bool readStoredRows(Register& reg, const std::string& name, std::vector<StoredRow>& rows);

// The asset of the name. AssetGone when there is none; NameNotUnique (rows =
// how many) when several share the name, as a file of another tool may hold;
// NotRead when the register cannot be read. Done with rows 1.
Outcome readStoredAsset(Register& reg, const std::string& name, StoredAsset& asset);

}  // namespace fa
