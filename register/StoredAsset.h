#pragma once
// One asset as the file holds it: the stored fields that decide where and how
// its lines show in the schedule, read before a write that may change them
// (the record page compares them with what was typed).
//
// A read only: it works on the Register's open connection, holds no lock
// once it returns, and fills its destination only on success.

#include <string>

#include "register/Outcome.h"

namespace fa {

class Register;

struct StoredAsset {
  std::string category;  // 资产类别
  std::string received;  // 入厂日期 as stored (20100917); the empty text for NULL
  std::string start;     // 计提日期 as stored; the empty text for NULL
  std::string cost;      // 原值 as SQLite's text of the value
  std::string monthly;   // 月折旧额2 likewise: the amount the schedule charges
  // The department whose column carries the asset's amount: 1 to 6 for the
  // first of the table's 10th to 15th columns that holds a value (neither
  // NULL nor the empty text, as the schedule reads them); 0 when none does.
  int department = 0;

  bool operator==(const StoredAsset&) const = default;
};

// The asset of the name. AssetGone when there is none; NameNotUnique (rows =
// how many) when several share the name, as a file of another tool may hold;
// NotRead when the register cannot be read. Done with rows 1.
Outcome readStoredAsset(Register& reg, const std::string& name, StoredAsset& asset);

}  // namespace fa
