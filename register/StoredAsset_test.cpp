#include "register/StoredAsset.h"

#include <gtest/gtest.h>

#include "register/Register.h"
#include "store/Schema.h"
#include "store/SqliteDB.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

class StoredAssetTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ("", schema::createDatabase(dir.file("test.sdb"), {"123456", {}}).error);
    ASSERT_TRUE(reg.open(dir.file("test.sdb")).ok());
  }

  // An asset row as another tool may write it: the department columns by
  // their place, each a value, an empty text or NULL (nullptr).
  void store(const char* name, const char* start, const char* const* deps) {
    std::vector<Value> values = {std::string(name), std::string("20100110"),
                                 start ? Value(std::string(start)) : Value(), 7200.0, 108.0};
    std::string columns = "固定资产名称, 入厂日期, 计提日期, 原值, 月折旧额2";
    std::string marks = "?, ?, ?, ?, ?";
    for (int k = 0; k < 6; ++k) {
      if (deps[k] == nullptr) continue;
      columns += std::string(", ") + schema::kAssetColumns[schema::kFirstDepartmentColumn - 1 + k];
      marks += ", ?";
      values.emplace_back(std::string(deps[k]));
    }
    ASSERT_TRUE(reg.db().execute(
        "INSERT INTO 记录表 (资产类别, " + columns + ") VALUES ('电子设备', " + marks + ")",
        values));
  }

  test::TempDir dir;
  Register reg;
};

TEST_F(StoredAssetTest, ReadsTheFieldsAndTheDepartmentWhoseColumnHoldsAValue) {
  const struct {
    const char* name;
    const char* start;
    const char* deps[6];
    int department;
  } cases[] = {
      {"三号", "20100115", {nullptr, nullptr, "108", nullptr, nullptr, nullptr}, 3},
      {"空文本", "20100115", {"", nullptr, nullptr, nullptr, nullptr, "108"}, 6},
      {"无部门", nullptr, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}, 0},
      {"零也算", "20100115", {nullptr, "0", nullptr, nullptr, nullptr, nullptr}, 2},
      {"两列取前", "20100115", {nullptr, nullptr, nullptr, "1", "1", nullptr}, 4},
  };
  for (const auto& c : cases) {
    store(c.name, c.start, c.deps);
    StoredAsset asset;
    const Outcome read = readStoredAsset(reg, c.name, asset);
    ASSERT_TRUE(read.ok()) << c.name;
    EXPECT_EQ((StoredAsset{"电子设备",
                           {2010, 1, 10},
                           c.start ? Date{2010, 1, 15} : kUnreadableDate,
                           "7200.0",
                           "108.0",
                           c.department}),
              asset)
        << c.name;
  }
}

TEST_F(StoredAssetTest, NoAssetOrSeveralOfTheNameLeaveTheDestinationAlone) {
  const char* deps[6] = {"108", nullptr, nullptr, nullptr, nullptr, nullptr};
  ASSERT_TRUE(reg.db().execute("DROP INDEX 记录表_固定资产名称"));
  store("重名", "20100115", deps);
  store("重名", "20100115", deps);
  const StoredAsset untouched{"x", {1999, 9, 9}, {1999, 9, 10}, "1", "2", 4};
  const struct {
    const char* name;
    Outcome::Failure failure;
    int rows;
  } cases[] = {{"没有", Outcome::Failure::AssetGone, 0},
               {"重名", Outcome::Failure::NameNotUnique, 2}};
  for (const auto& c : cases) {
    StoredAsset asset = untouched;
    const Outcome read = readStoredAsset(reg, c.name, asset);
    EXPECT_EQ(c.failure, read.failure) << c.name;
    EXPECT_EQ(c.rows, read.rows) << c.name;
    EXPECT_EQ(untouched, asset) << c.name;
  }
}

}  // namespace
}  // namespace fa
