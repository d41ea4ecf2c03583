#pragma once
// The layout of the database file and the making of a new one.
//
// Five tables whose names, columns and texts are GBK in the file:
//   记录表  one row per fixed asset; sixteen columns, departments 1 to 6 in the
//          10th to 15th column, addressed only by position
//   类别    three categories (name, years of use), bound to the three
//          schedule grids by storage order
//   公司名  one row: report heading text and logo picture bytes
//   密码    one row: the login password, RC4-enciphered
//   部门    six department names in storage order

#include <array>
#include <string>
#include <string_view>

#include "store/Status.h"
#include "store/Value.h"

namespace fa::schema {

// Table names.
inline constexpr const char* kAssets = "记录表";
inline constexpr const char* kCategories = "类别";
inline constexpr const char* kHeading = "公司名";
inline constexpr const char* kPassword = "密码";
inline constexpr const char* kDepartments = "部门";

// The columns of 记录表 in table order.
inline constexpr std::array<const char*, 16> kAssetColumns = {
    "资产类别", "入厂日期", "计提日期", "固定资产名称", "数量",   "原值",
    "月折旧额", "月折旧额2", "已提折旧", "部门01",       "部门02", "部门03",
    "部门04",   "部门05",   "部门06",   "净值"};
// Position (from 1) of department 1's column; department k is at kFirstDepartmentColumn + k - 1.
inline constexpr int kFirstDepartmentColumn = 10;
inline constexpr int kDepartmentCount = 6;

// The three categories of a delivered file, in storage order, with years of use.
struct CategoryRow {
  const char* name;
  const char* years;
};
inline constexpr std::array<CategoryRow, 3> kDefaultCategories = {
    {{"电子设备", "5"}, {"生产设备", "10"}, {"运输设备", "5"}}};
inline constexpr std::array<const char*, 6> kDefaultDepartments = {
    "办公室", "财务部", "技术部", "生产部", "销售部", "后勤部"};
inline constexpr const char* kDefaultHeading = "某某电子有限公司";

// What a new database starts with.
struct NewDatabase {
  std::string password;  // the initial login password, UTF-8
  Bytes logo;            // picture file bytes for 公司名.标志
};

// Writes a new database at path in the delivered layout (tables, fixed rows,
// indexes for the schedule query and a unique index on the asset name). Never
// touches an existing file: fails when path exists or on any failure (and then
// leaves no file behind).
Status createDatabase(const std::string& path, const NewDatabase& contents);

}  // namespace fa::schema
