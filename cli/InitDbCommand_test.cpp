#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "store/Rc4.h"
#include "store/SqliteDB.h"
#include "store/SqliteTable.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

int runCli(const std::string& arguments) {
  const int status =
      std::system((std::string(FA_CLI_PATH) + " " + arguments + " 2>/dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string storedPassword(SqliteDB& db) {
  SqliteTable table;
  table.open("密码", db);
  table.first();
  Bytes stored;
  table.readField("口令", stored);
  return decipherPassword(stored);
}

TEST(InitDbCommand, WritesANewDatabaseWithThePasswordGiven) {
  test::TempDir dir;
  const std::string path = dir.file("test.sdb");
  ASSERT_EQ(0, runCli("init-db '" + path + "' --password 'abc 1'"));
  SqliteDB db;
  ASSERT_TRUE(db.open(path));
  EXPECT_EQ("abc 1", storedPassword(db));
  EXPECT_TRUE(db.readAll("记录表").empty());
  EXPECT_EQ(3u * 2, db.readAll("类别").size());
}

// "-" reads the password from standard input, where no other user's ps sees
// it: the first line, without its line end.
TEST(InitDbCommand, ThePasswordDashIsReadFromStandardInput) {
  const struct {
    const char* input;   // printf's format
    const char* stored;  // null: refused
  } cases[] = {
      {"abc 1\\n", "abc 1"},
      {"abc 1\\r\\nmore\\n", "abc 1"},
      {"no line end", "no line end"},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    const std::string path = dir.file("test.sdb");
    const int status = std::system(("printf '" + std::string(c.input) + "' | " + FA_CLI_PATH +
                                    " init-db '" + path + "' --password - 2>/dev/null")
                                       .c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.input;
    EXPECT_EQ(c.stored ? 0 : 2, WEXITSTATUS(status)) << c.input;
    SqliteDB db;
    if (c.stored) {
      ASSERT_TRUE(db.open(path)) << c.input;
      EXPECT_EQ(c.stored, storedPassword(db)) << c.input;
    } else {
      EXPECT_FALSE(std::filesystem::exists(path)) << c.input;
    }
  }
}

TEST(InitDbCommand, DemoAddsASampleRegisterOverTheThreeCategories) {
  test::TempDir dir;
  const std::string path = dir.file("test.sdb");
  ASSERT_EQ(0, runCli("init-db '" + path + "' --demo"));
  SqliteDB db;
  ASSERT_TRUE(db.open(path));
  for (const char* category : {"电子设备", "生产设备", "运输设备"}) {
    SqliteDataset count =
        db.query("SELECT count(*) FROM 记录表 WHERE 资产类别 = ?", {std::string(category)});
    ASSERT_TRUE(count.next());
    int n = 0;
    count.readField(1, n);
    EXPECT_GE(n, 3) << category;
  }
  // Each asset's monthly amount also stands in exactly one department column.
  SqliteDataset rows = db.query(
      "SELECT count(*) FROM 记录表 WHERE 月折旧额 = 月折旧额2 AND "
      "(部门01 IS NOT NULL) + (部门02 IS NOT NULL) + (部门03 IS NOT NULL) + "
      "(部门04 IS NOT NULL) + (部门05 IS NOT NULL) + (部门06 IS NOT NULL) = 1 AND "
      "coalesce(部门01, 部门02, 部门03, 部门04, 部门05, 部门06) = 月折旧额");
  ASSERT_TRUE(rows.next());
  int consistent = 0;
  rows.readField(1, consistent);
  EXPECT_EQ(static_cast<int>(db.readAll("记录表").size() / 16), consistent);
}

TEST(InitDbCommand, RefusesAnExistingFileAndBadArguments) {
  test::TempDir dir;
  const std::string path = dir.file("test.sdb");
  test::writeFile(path, "mine");
  EXPECT_EQ(1, runCli("init-db '" + path + "' --demo"));
  EXPECT_EQ("mine", test::readFile(path));
  EXPECT_EQ(2, runCli("init-db"));
  EXPECT_EQ(2, runCli("init-db '" + dir.file("a.sdb") + "' --bogus"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("a.sdb")));
  EXPECT_EQ(2, runCli("no-such-command"));
}

}  // namespace
}  // namespace fa
