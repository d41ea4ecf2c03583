#include "register/StoredAsset.h"

#include "register/Register.h"
#include "store/Schema.h"

namespace fa {

Outcome readStoredAsset(Register& reg, const std::string& name, StoredAsset& asset) {
  // Every column: the departments are known by their place in the table.
  SqliteDataset result =
      reg.db().query("SELECT * FROM 记录表 WHERE 固定资产名称 = ? ORDER BY _ROWID_", {name});
  std::vector<StoredAsset> found;
  while (result.next()) {
    StoredAsset row;
    const struct {
      const char* column;
      std::string* text;
    } fields[] = {{"资产类别", &row.category},
                  {"入厂日期", &row.received},
                  {"计提日期", &row.start},
                  {"原值", &row.cost},
                  {"月折旧额2", &row.monthly}};
    for (const auto& f : fields) {
      if (!result.readField(f.column, *f.text)) return reg.notRead();
    }
    for (int k = 1; k <= schema::kDepartmentCount && row.department == 0; ++k) {
      std::string amount;
      if (result.readField(schema::kFirstDepartmentColumn + k - 1, amount) && !amount.empty()) {
        row.department = k;
      }
    }
    found.push_back(std::move(row));
  }
  if (!result.isValid() || result.failed()) return reg.notRead();
  if (found.empty()) return Outcome::failed(Outcome::Failure::AssetGone, name);
  if (found.size() > 1) {
    return Outcome::failed(Outcome::Failure::NameNotUnique, name, static_cast<int>(found.size()));
  }
  asset = std::move(found.front());
  return Outcome::done(1);
}

}  // namespace fa
