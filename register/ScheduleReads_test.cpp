#include "register/ScheduleReads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "register/Amount.h"
#include "register/Assets.h"
#include "register/Register.h"
#include "store/Schema.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

// 记录表 without declared types, as another tool may write it: every value
// stays of the kind it was bound as.
void createUntypedRegister(SqliteDB& db, const std::string& path) {
  ASSERT_TRUE(db.open(path, true));
  std::string columns;
  for (const char* column : schema::kAssetColumns) {
    columns += std::string(columns.empty() ? "" : ", ") + column;
  }
  ASSERT_TRUE(db.execute("CREATE TABLE 记录表 (" + columns + ")"));
}

std::string describe(const Value& v) {
  switch (v.index()) {
    case 0:
      return "NULL";
    case 1:
      return "INTEGER " + std::to_string(std::get<std::int64_t>(v));
    case 2:
      return "REAL " + std::to_string(std::get<double>(v));
    case 3:
      return "TEXT '" + std::get<std::string>(v) + "'";
    default:
      return "BLOB of " + std::to_string(std::get<Bytes>(v).size()) + " bytes";
  }
}

// A row's fields as a line takes them are its texts, and the numbers those
// texts read as, for every kind of stored value: NULL, integers, reals at
// and beyond the plain decimal form, texts in full-width digits or no number
// at all, blobs, and empty ones.
TEST(ScheduleFields, AreWhatTheFieldTextsRead) {
  test::TempDir dir;
  SqliteDB db;
  createUntypedRegister(db, dir.file("untyped.sdb"));
  const Value values[] = {
      Value{},
      Value{std::int64_t{1234}},
      Value{std::int64_t{12345678901234567}},
      Value{std::int64_t{-5}},
      Value{0.1},
      Value{-20.576},
      Value{1234.56 / 60},
      Value{1e-5},
      Value{1e20},
      Value{5e-324},
      Value{-0.0},
      Value{std::numeric_limits<double>::infinity()},
      Value{std::string("12.5")},
      Value{std::string("１２３.５")},
      Value{std::string(" 7e2")},
      Value{std::string("1,234.5")},
      Value{std::string("")},
      Value{std::string("笔记本")},
      Value{Bytes{'1', '2', '.', '5'}},
      Value{Bytes{}},
  };
  for (std::size_t i = 0; i < std::size(values); ++i) {
    // The value in every figure field and in department i mod 6, the other
    // departments empty; a name that keeps the cases apart.
    std::string sql =
        "INSERT INTO 记录表 (资产类别, 入厂日期, 计提日期, 固定资产名称, 数量, 原值, 月折旧额, "
        "月折旧额2, 部门0" +
        std::to_string(i % 6 + 1) + ") VALUES ('电子设备', '20100101', ?, ?, ?, ?, ?, ?, ?)";
    const Value& v = values[i];
    ASSERT_TRUE(db.execute(sql, {v, "资产" + std::to_string(i), v, v, v, v, v})) << describe(v);
  }

  const std::array<std::string, 6> names = {"电子设备", "电子设备", "生产设备",
                                            "生产设备", "运输设备", "运输设备"};
  AssetRows read = assetsUpTo(db, names, "20301231");
  const auto same = [](double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
  };
  std::string textBuffer, fieldBuffer;
  std::array<std::string_view, kScheduleFields> texts;
  ScheduleFields fields;
  std::size_t row = 0;
  for (; read.rows.next(); ++row) {
    ASSERT_LT(row, std::size(values));
    const std::string what = describe(values[row]);
    read.fieldTexts(textBuffer, texts);
    read.assetFields(fieldBuffer, fields);
    EXPECT_EQ(texts[0], fields.name) << what;
    EXPECT_EQ(texts[1], fields.quantity) << what;
    EXPECT_EQ(texts[2], fields.startDate) << what;
    EXPECT_EQ(texts[5], fields.monthly2Text) << what;
    EXPECT_TRUE(same(numberOfText(texts[3]), fields.cost)) << what;
    EXPECT_TRUE(same(numberOfText(texts[4]), fields.monthly)) << what;
    EXPECT_TRUE(same(numberOfText(texts[5]), fields.monthly2)) << what;
    for (int k = 0; k < 6; ++k) {
      const std::string_view text = texts[6 + k];
      EXPECT_EQ(!text.empty(), (fields.departmentSet >> k & 1u) != 0) << what << ", dept " << k;
      if (!text.empty()) {
        EXPECT_TRUE(same(numberOfText(text), fields.departments[k])) << what << ", dept " << k;
      }
    }
  }
  EXPECT_EQ(std::size(values), row);
}

// What the register adds (its AssetFields) is what the schedule reads back
// (its ScheduleFields): both types live in one program, and one unit sees both.
TEST(ScheduleFields, ReadBackWhatTheRegisterAdded) {
  test::TempDir dir;
  ASSERT_EQ("", schema::createDatabase(dir.file("test.sdb"), {"123456", {}}).error);
  Register reg;
  ASSERT_TRUE(reg.open(dir.file("test.sdb")).ok());
  const AssetFields added{"生产设备", Date{2010, 3, 5}, Date{2010, 4, 1}, "车床", "2", "12000.50",
                          3};
  ASSERT_TRUE(addAsset(reg, added).ok());

  const std::array<std::string, 6> names = {"电子设备", "电子设备", "生产设备",
                                            "生产设备", "运输设备", "运输设备"};
  AssetRows read = assetsUpTo(reg.db(), names, "20301231");
  ASSERT_TRUE(read.rows.next());
  std::string buffer;
  ScheduleFields fields;
  read.assetFields(buffer, fields);
  EXPECT_EQ(added.name, fields.name);
  EXPECT_EQ(added.quantity, fields.quantity);
  EXPECT_EQ("20100401", fields.startDate);
  EXPECT_EQ(12000.5, fields.cost);
  EXPECT_EQ(1u << 2, fields.departmentSet);  // the third department carries the amount
  EXPECT_EQ(fields.monthly, fields.departments[2]);
  EXPECT_GT(fields.monthly, 0);
  EXPECT_FALSE(read.rows.next());
}

// The hint follows the span of the row ids, whatever the rows between, and
// stays within its cap for ids far apart.
TEST(AssetRowsHint, SpanOfTheRowIds) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  const struct Case {
    std::vector<std::int64_t> ids;
    int want;
  } cases[] = {
      {{}, 0},
      {{1, 2, 3}, 3},
      {{5, 1000}, 996},
      {{-10, 10}, 21},
      {{1, 5'000'000}, kAssetRowsHintCap},
      {{-kMost, kMost}, kAssetRowsHintCap},
  };
  test::TempDir dir;
  SqliteDB db;
  createUntypedRegister(db, dir.file("ids.sdb"));
  for (const Case& c : cases) {
    ASSERT_TRUE(db.execute("DELETE FROM 记录表"));
    std::string ids;
    for (const std::int64_t id : c.ids) {
      ASSERT_TRUE(db.execute("INSERT INTO 记录表 (_ROWID_, 固定资产名称) VALUES (?, ?)",
                             {id, "资产" + std::to_string(id)}));
      ids += std::to_string(id) + " ";
    }
    EXPECT_EQ(c.want, assetRowsHint(db)) << "ids " << ids;
  }
}

}  // namespace
}  // namespace fa
