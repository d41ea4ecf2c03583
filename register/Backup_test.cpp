#include "register/Backup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "register/Register.h"
#include "store/Schema.h"
#include "testing/SmallDisk.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

using test::diskWithRoomFor;

TEST(ReplaceBackup, OnlyAWholeCopyOfADatabaseReplacesThePreviousBackup) {
  struct Case {
    const char* what;
    const char* source;  // file name in the directory
    std::size_t room;    // bytes the disk takes
    bool replaced;
  };
  const Case cases[] = {
      {"missing database", "missing.sdb", SIZE_MAX, false},
      {"not a database", "notes.txt", SIZE_MAX, false},
      {"disk full at the first byte", "test.sdb", 0, false},
      {"disk full within the copy", "test.sdb", 4096, false},
      {"disk full at the last page", "test.sdb", 8191, false},
      {"room enough", "test.sdb", SIZE_MAX, true},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    ASSERT_EQ("", schema::createDatabase(dir.file("test.sdb"), {"", {}}).error);
    test::writeFile(dir.file("notes.txt"), std::string(8192, 'n'));
    test::writeFile(dir.file("test.bak"), "previous");
    const Status status =
        replaceBackup(dir.file(c.source), dir.file("test.bak"), diskWithRoomFor(c.room));
    EXPECT_EQ(c.replaced, status.ok()) << c.what << ": " << status.error;
    EXPECT_EQ(c.replaced ? test::readFile(dir.file("test.sdb")) : "previous",
              test::readFile(dir.file("test.bak")))
        << c.what;
    EXPECT_EQ(3u, std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()))
        << c.what << ": no temporary file is left beside them";
  }
}

TEST(CompactAndBackUp, ShrinksTheFileClosesItAndLeavesAWholeCopy) {
  test::TempDir dir;
  ASSERT_EQ("", schema::createDatabase(dir.file("test.sdb"), {"", {}}).error);
  Register reg;
  ASSERT_TRUE(reg.open(dir.file("test.sdb")).ok());
  ASSERT_TRUE(reg.db().execute("CREATE TABLE filler (x)"));
  ASSERT_TRUE(reg.db().execute("INSERT INTO filler VALUES (randomblob(300000))"));
  ASSERT_TRUE(reg.db().execute("DROP TABLE filler"));
  const auto bloated = std::filesystem::file_size(dir.file("test.sdb"));
  const Outcome result = compactAndBackUp(reg, dir.file("test.bak"));
  EXPECT_TRUE(result.ok()) << result.detail;
  EXPECT_FALSE(reg.isOpen());
  const std::string database = test::readFile(dir.file("test.sdb"));
  EXPECT_LT(database.size(), bloated);
  EXPECT_TRUE(database == test::readFile(dir.file("test.bak")));
}

// The backup holds what the database holds: it takes the database's
// permissions, whether it is new or replaces one that anybody could read.
TEST(CompactAndBackUp, TheBackupTakesTheDatabasesPermissions) {
  namespace fs = std::filesystem;
  const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
  for (const bool existed : {false, true}) {
    test::TempDir dir;
    ASSERT_EQ("", schema::createDatabase(dir.file("test.sdb"), {"", {}}).error);
    fs::permissions(dir.file("test.sdb"), ownerOnly);
    if (existed) {
      test::writeFile(dir.file("test.bak"), "previous");
      fs::permissions(dir.file("test.bak"),
                      ownerOnly | fs::perms::group_read | fs::perms::others_read);
    }
    Register reg;
    ASSERT_TRUE(reg.open(dir.file("test.sdb")).ok());
    const Outcome result = compactAndBackUp(reg, dir.file("test.bak"));
    ASSERT_TRUE(result.ok()) << result.detail;
    EXPECT_EQ(ownerOnly, fs::status(dir.file("test.bak")).permissions()) << existed;
    EXPECT_EQ(ownerOnly, fs::status(dir.file("test.sdb")).permissions()) << existed;
  }
}

}  // namespace
}  // namespace fa
