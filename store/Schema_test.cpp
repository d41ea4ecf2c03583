/*
 * Makes database files in a temporary directory and reads them back through SqliteDB and
 * SqliteTable. The first tests check the layout, the fixed rows and the unique name of a file from
 * schema::createDatabase, the next ones its refusals and what they leave on disk. The last test
 * bypasses createDatabase and reads a file made by the sqlite3 shell, so it checks the reading
 * side alone.
 */
#include "store/Schema.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "store/GbkCodec.h"
#include "store/Rc4.h"
#include "store/SqliteDB.h"
#include "store/SqliteTable.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

TEST(Schema, NewDatabaseHasTheDeliveredLayoutAndRows) {
  test::TempDir dir;
  const std::string path = dir.file("test.sdb");
  ASSERT_EQ("", schema::createDatabase(path, {"口令1", Bytes{'P', 'N', 'G'}}).error);

  SqliteDB db;
  ASSERT_TRUE(db.open(path));
  SqliteTable assets;
  ASSERT_TRUE(assets.open("记录表", db));
  ASSERT_EQ(16u, assets.columnNames().size());
  EXPECT_EQ("固定资产名称", assets.columnNames()[3]);
  // columnNames is indexed from 0 while department k is at position 10 + k - 1 counted from 1,
  // hence index 8 + k: department 1 is at index 9.
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ("部门0" + std::to_string(k), assets.columnNames()[8 + k]) << k;
  }
  EXPECT_EQ(0, assets.rowCount());

  EXPECT_EQ((std::vector<std::string>{"电子设备", "5", "生产设备", "10", "运输设备", "5"}),
            db.readAll("类别"));
  EXPECT_EQ(6u, db.readAll("部门").size());
  EXPECT_EQ((std::vector<std::string>{"某某电子有限公司", "PNG"}), db.readAll("公司名"));

  SqliteTable password;
  ASSERT_TRUE(password.open("密码", db));
  ASSERT_TRUE(password.first());
  Bytes stored;
  ASSERT_TRUE(password.readField("口令", stored));
  EXPECT_EQ("口令1", decipherPassword(stored));
  EXPECT_NE(Bytes({'1'}), stored);
}

TEST(Schema, AssetNamesAreUniqueAndTypedTextsStayAsTyped) {
  test::TempDir dir;
  const std::string path = dir.file("test.sdb");
  ASSERT_EQ("", schema::createDatabase(path, {"", {}}).error);
  SqliteDB db;
  ASSERT_TRUE(db.open(path));
  const char* insert = "INSERT INTO 记录表 (固定资产名称, 原值, 月折旧额) VALUES (?, ?, ?)";
  ASSERT_TRUE(db.execute(insert, {std::string("电脑"), std::string("1,200.50"), 15.0}));
  // Only the name repeats the first row, so the refusal comes from the unique index and not from
  // the other values.
  EXPECT_FALSE(db.execute(insert, {std::string("电脑"), std::string("1"), 1.0}));
  SqliteDataset row = db.query("SELECT 原值, 月折旧额, typeof(原值) FROM 记录表");
  ASSERT_TRUE(row.next());
  std::string cost, monthly, type;
  row.readField(1, cost);
  row.readField(2, monthly);
  row.readField(3, type);
  EXPECT_EQ("1,200.50", cost);
  EXPECT_EQ("15.0", monthly);
  EXPECT_EQ("text", type);
}

TEST(Schema, NeverOverwritesAnExistingFile) {
  test::TempDir dir;
  const std::string path = dir.file("test.sdb");
  test::writeFile(path, "precious");
  EXPECT_NE("", schema::createDatabase(path, {"", {}}).error);
  EXPECT_EQ("precious", test::readFile(path));
}

TEST(Schema, RefusesAPasswordWithoutGbkFormAndLeavesNoFile) {
  test::TempDir dir;
  const std::string path = dir.file("test.sdb");
  // The emoji has no GBK form. The missing file matters as much as the error: a leftover would
  // make the next attempt at this path fail too.
  EXPECT_NE("", schema::createDatabase(path, {"😀", {}}).error);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A database written the way a foreign program writes it: GBK SQL text run by
// the sqlite3 shell. Our store must read every text back exactly.
TEST(Schema, ReadsADatabaseThatAnotherProgramWroteInGbk) {
  test::TempDir dir;
  const std::string path = dir.file("foreign.sdb");
  const std::string script = dir.file("make.sql");
  const std::string sql =
      "CREATE TABLE 记录表 (资产类别, 入厂日期, 计提日期, 固定资产名称, 数量, 原值, 月折旧额, "
      "月折旧额2, 已提折旧, d1, d2, d3, d4, d5, d6, 净值);\n"
      "INSERT INTO 记录表 (资产类别, 入厂日期, 计提日期, 固定资产名称, 数量, 原值, 月折旧额, "
      "d2) VALUES ('电子设备', '20100917', '20100917', '笔记本电脑（联想）€', '2台', '7200', "
      "108.0, 108.0);\n"
      "CREATE TABLE 部门 (部门名称);\n"
      "INSERT INTO 部门 VALUES ('办公室'), ('财务部');\n";
  test::writeFile(script, *gbk::fromUtf8(sql));
  // Needs the sqlite3 shell on the PATH; without it the status is not 0 and the test stops here.
  ASSERT_EQ(0, std::system(("sqlite3 '" + path + "' < '" + script + "'").c_str()));

  SqliteDB db;
  ASSERT_TRUE(db.open(path));
  EXPECT_EQ((std::vector<std::string>{"办公室", "财务部"}), db.readAll("部门"));
  // Both dates are eight-digit texts, which compare in date order: '20100917' <= '20100931' holds,
  // though September has no 31st day.
  SqliteDataset row = db.query("select * from 记录表 where 资产类别=? and 入厂日期<=?",
                               {std::string("电子设备"), std::string("20100931")});
  ASSERT_TRUE(row.next());
  std::string name, quantity, department2, monthly;
  row.readField("固定资产名称", name);
  row.readField("数量", quantity);
  // This file calls the column d2, so it is read by position: nine columns precede d1, which puts
  // d2 at 11.
  row.readField(11, department2);
  row.readField("月折旧额", monthly);
  EXPECT_EQ("笔记本电脑（联想）€", name);
  EXPECT_EQ("2台", quantity);
  EXPECT_EQ("108.0", department2);
  EXPECT_EQ("108.0", monthly);
}

}  // namespace
}  // namespace fa
