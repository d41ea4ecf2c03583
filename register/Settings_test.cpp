/*
 * Tests the settings functions against a real database file that SetUp creates anew for each test.
 * The table-driven tests put the rows they depend on into a known state with plain SQL, call one
 * store function, and compare the tables with the expected rows. The fixture's helpers read the
 * tables by SQL of their own, so a store is not judged only by the read functions it is paired
 * with. Destinations often start with a marker such as "unchanged", which shows whether a call
 * wrote to them.
 */
#include "register/Settings.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "register/Register.h"
#include "store/Rc4.h"
#include "store/Schema.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The zero byte in the middle and the 0xFF at the end would expose a store or read that treats the
// picture as text.
const Bytes kLogo = {0x89, 'P', 'N', 'G', 0, 7, 0xFF};

// A delivered file (电子设备 5, 生产设备 10, 运输设备 5; password "123456")
// in a directory of its own, open in a Register.
class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The ASSERT forms end the setup at once, since no test can run without the file.
    ASSERT_EQ("", schema::createDatabase(dir.file("test.sdb"), {"123456", kLogo}).error);
    ASSERT_TRUE(reg.open(dir.file("test.sdb")).ok());
  }

  // Every row of a query, each column as text (NULL and blobs as quote() writes them).
  Rows rows(const std::string& sql) {
    Rows all;
    SqliteDataset result = reg.db().query(sql);
    const int width = static_cast<int>(result.columnNames().size());
    while (result.next()) {
      std::vector<std::string> row(width);
      // readField counts columns from 1 while the row vector counts from 0.
      for (int c = 0; c < width; ++c) result.readField(c + 1, row[c]);
      all.push_back(std::move(row));
    }
    return all;
  }
  // Storage order keeps the rows in place after a rename, so the expected rows can be compared by
  // position.
  Rows categories() { return rows("SELECT 类别名称, 有效期限 FROM 类别 ORDER BY _ROWID_"); }
  Rows assets() { return rows("SELECT 固定资产名称, 资产类别 FROM 记录表 ORDER BY _ROWID_"); }
  Rows departments() { return rows("SELECT 部门名称 FROM 部门 ORDER BY _ROWID_"); }
  // The logo goes through quote() so that it compares as text; quoted() builds the expected form.
  Rows heading() { return rows("SELECT 标题, quote(标志) FROM 公司名 ORDER BY _ROWID_"); }

  // Declared before reg: members are destroyed in reverse order, so the Register goes before the
  // directory that holds its file.
  test::TempDir dir;
  Register reg;
};

// Bytes as the SQL blob literal that quote() gives, two upper-case digits per byte: kLogo becomes
// X'89504E470007FF'.
std::string quoted(const Bytes& bytes) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string text = "X'";
  // The high half of the byte comes first: 0x89 gives index 8, then 9.
  for (std::uint8_t b : bytes) text += {kHex[b >> 4], kHex[b & 15]};
  return text + "'";
}

TEST_F(SettingsTest, StoringACategoryWritesYearsAndNameAndMovesOnlyAssetsOfAPastName) {
  // One call of storeCategory with the state before it and what must be there after it: the
  // category rows, the asset rows and the names that categoryNames lists.
  struct Case {
    const char* what;
    std::vector<const char*> names;  // the category names before, in storage order
    std::vector<std::pair<const char*, const char*>> assets;  // name, category
    const char* oldName;
    const char* newName;
    const char* years;
    Rows categories;
    Rows assetsAfter;
    std::vector<std::string> listed;
  };
  // The third case shows the order of the updates. 电子产品 gets its years 7 while it still has its
  // own name, and then becomes 生产设备; the other 生产设备 keeps 10. With the rename first, both rows
  // would end with 7. In the fourth case two rows match the old name, so both take 8 and the new
  // name, while the asset stays because the count is 2.
  const Case cases[] = {
      {"a grid's own name: its assets stay under it",
       {"电子设备", "生产设备", "运输设备"},
       {{"打印机", "电子设备"}, {"车床", "生产设备"}},
       "电子设备",
       "电子产品",
       "6",
       {{"电子产品", "6"}, {"生产设备", "10"}, {"运输设备", "5"}},
       {{"打印机", "电子设备"}, {"车床", "生产设备"}},
       {"电子产品", "生产设备", "运输设备"}},
      {"a past name: its assets follow",
       {"电子产品", "生产设备", "运输设备"},
       {{"打印机", "电子设备"}, {"扫描仪", "电子产品"}},
       "电子产品",
       "办公电子",
       "5",
       {{"办公电子", "5"}, {"生产设备", "10"}, {"运输设备", "5"}},
       {{"打印机", "电子设备"}, {"扫描仪", "办公电子"}},
       {"办公电子", "生产设备", "运输设备"}},
      {"onto another category's name: both rows share it, listed once",
       {"电子产品", "生产设备", "运输设备"},
       {{"扫描仪", "电子产品"}, {"车床", "生产设备"}},
       "电子产品",
       "生产设备",
       "7",
       {{"生产设备", "7"}, {"生产设备", "10"}, {"运输设备", "5"}},
       {{"扫描仪", "生产设备"}, {"车床", "生产设备"}},
       {"生产设备", "运输设备"}},
      {"a past name two categories carry: both renamed, assets stay",
       {"电子产品", "电子产品", "运输设备"},
       {{"扫描仪", "电子产品"}},
       "电子产品",
       "办公电子",
       "8",
       {{"办公电子", "8"}, {"办公电子", "8"}, {"运输设备", "5"}},
       {{"扫描仪", "电子产品"}},
       {"办公电子", "运输设备"}},
      {"the years alone",
       {"电子产品", "生产设备", "运输设备"},
       {{"扫描仪", "电子产品"}},
       "电子产品",
       "电子产品",
       "9",
       {{"电子产品", "9"}, {"生产设备", "10"}, {"运输设备", "5"}},
       {{"扫描仪", "电子产品"}},
       {"电子产品", "生产设备", "运输设备"}},
      {"no category of that name: nothing changes",
       {"电子设备", "生产设备", "运输设备"},
       {{"扫描仪", "其他设备"}},
       "其他设备",
       "办公电子",
       "9",
       {{"电子设备", "5"}, {"生产设备", "10"}, {"运输设备", "5"}},
       {{"扫描仪", "其他设备"}},
       {"电子设备", "生产设备", "运输设备"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set by row number, not by name, because the case before may have left two rows with the same
    // name.
    for (int n = 0; n < 3; ++n) {
      ASSERT_TRUE(reg.db().execute("UPDATE 类别 SET 类别名称 = ? WHERE _ROWID_ = ?",
                                   {std::string(c.names[n]), std::int64_t{n + 1}}));
    }
    // Assets of the case before would otherwise show up in this one's comparison.
    ASSERT_TRUE(reg.db().execute("DELETE FROM 记录表"));
    for (const auto& [name, category] : c.assets) {
      ASSERT_TRUE(reg.db().execute("INSERT INTO 记录表 (固定资产名称, 资产类别) VALUES (?, ?)",
                                   {std::string(name), std::string(category)}));
    }

    const Outcome outcome = storeCategory(reg, c.oldName, c.newName, c.years);

    EXPECT_TRUE(outcome.ok()) << outcome.detail;
    EXPECT_EQ(c.categories, categories());
    EXPECT_EQ(c.assetsAfter, assets());
    // The marker must be gone afterwards: the list is replaced, not added to.
    std::vector<std::string> listed = {"unchanged"};
    EXPECT_TRUE(categoryNames(reg, listed).ok());
    EXPECT_EQ(c.listed, listed);
    // Restore the delivered years for the next case.
    ASSERT_TRUE(
        reg.db().execute("UPDATE 类别 SET 有效期限 = CASE _ROWID_ WHEN 2 THEN '10' "
                         "ELSE '5' END"));
  }
}

TEST_F(SettingsTest, ACategoryStoreThatFailsChangesNeitherYearsNorNameNorAssets) {
  // 电子产品 is not a delivered name and one row carries it, so the store does try to move the asset.
  ASSERT_TRUE(reg.db().execute("UPDATE 类别 SET 类别名称 = '电子产品' WHERE _ROWID_ = 1"));
  ASSERT_TRUE(reg.db().execute(
      "INSERT INTO 记录表 (固定资产名称, 资产类别) VALUES ('扫描仪', '电子产品')"));
  const Rows categoriesBefore = categories();
  const Rows assetsBefore = assets();

  // The new name has no GBK form: the assets' update fails after the years were written.
  const Outcome outcome = storeCategory(reg, "电子产品", "办公😀", "9");

  EXPECT_EQ(Outcome::Failure::NotWritten, outcome.failure);
  // The years' update to 9 had already run, so equal rows here show that it was undone.
  EXPECT_EQ(categoriesBefore, categories());
  EXPECT_EQ(assetsBefore, assets());
}

TEST_F(SettingsTest, CategoryYearsAreTheStoredTextOrEmpty) {
  const struct {
    const char* category;
    // The last category does not exist; its read must succeed and replace the marker with the
    // empty text.
    const char* years;
  } cases[] = {{"生产设备", "10"}, {"运输设备", "5"}, {"其他设备", ""}};
  for (const auto& c : cases) {
    std::string years = "unchanged";
    EXPECT_TRUE(categoryYears(reg, c.category, years).ok()) << c.category;
    EXPECT_EQ(c.years, years) << c.category;
  }
}

TEST_F(SettingsTest, ReadsOfAClosedRegisterFailAndLeaveTheirDestinations) {
  // With the connection closed, each read below must report NotRead. The destinations hold values
  // beforehand, so that a read which cleared or filled them would be noticed.
  reg.close();
  std::vector<std::string> names = {"kept"};
  std::string text = "kept";
  Bytes bytes = {1, 2};
  EXPECT_EQ(Outcome::Failure::NotRead, categoryNames(reg, names).failure);
  EXPECT_EQ(Outcome::Failure::NotRead, departmentNames(reg, names).failure);
  // Checked once after two reads into the same vector: neither may have touched it.
  EXPECT_EQ(std::vector<std::string>{"kept"}, names);
  EXPECT_EQ(Outcome::Failure::NotRead, categoryYears(reg, "生产设备", text).failure);
  EXPECT_EQ(Outcome::Failure::NotRead, headingTitle(reg, text).failure);
  EXPECT_EQ("kept", text);
  EXPECT_EQ(Outcome::Failure::NotRead, headingLogo(reg, bytes).failure);
  EXPECT_EQ(Outcome::Failure::NotRead, storedPassword(reg, bytes).failure);
  EXPECT_EQ((Bytes{1, 2}), bytes);
}

TEST_F(SettingsTest, StoringDepartmentNamesWritesAllSixOrNone) {
  // Serves both to reset the table before each case and as the expected result of the case that
  // fails.
  const Rows delivered = {{"办公室"}, {"财务部"}, {"技术部"}, {"生产部"}, {"销售部"}, {"后勤部"}};
  // In the last case the third name is the bad one. Two good names come before it, so the
  // unchanged table proves that they were taken back too.
  const struct {
    const char* what;
    DepartmentNames names;
    bool ok;
    Rows stored;
  } cases[] = {
      {"six new names",
       {"行政部", "会计部", "研发部", "一车间", "市场部", "总务部"},
       true,
       {{"行政部"}, {"会计部"}, {"研发部"}, {"一车间"}, {"市场部"}, {"总务部"}}},
      {"empty names keep theirs",
       {"", "会计部", "", "", "", "总务部"},
       true,
       {{"办公室"}, {"会计部"}, {"技术部"}, {"生产部"}, {"销售部"}, {"总务部"}}},
      {"a name without a GBK form: none is written",
       {"行政部", "会计部", "研发😀", "一车间", "市场部", "总务部"},
       false,
       delivered},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the delivered names, since the case before may have replaced them.
    for (int n = 0; n < 6; ++n) {
      ASSERT_TRUE(reg.db().execute("UPDATE 部门 SET 部门名称 = ? WHERE _ROWID_ = ?",
                                   {delivered[n][0], std::int64_t{n + 1}}));
    }
    const Outcome outcome = storeDepartmentNames(reg, c.names);
    EXPECT_EQ(c.ok, outcome.ok()) << outcome.detail;
    EXPECT_EQ(c.stored, departments());
    std::vector<std::string> read;
    EXPECT_TRUE(departmentNames(reg, read).ok());
    // Six names are read whether or not the store succeeded, because a store neither adds nor
    // removes rows.
    EXPECT_EQ(6u, read.size());
  }
}

TEST_F(SettingsTest, StoringTheHeadingLeavesAFieldGivenEmptyAsItIs) {
  // Differs from kLogo in content and length, so a kept logo cannot be mistaken for a stored one.
  const Bytes red = {'G', 'I', 'F', '8', '9', 'a', 0, 0xFE};
  // In the last case the logo by itself could be stored, but the title cannot. Both fields must
  // keep their old values, as they are written together.
  const struct {
    const char* what;
    const char* title;
    Bytes logo;
    bool ok;
    const char* storedTitle;
    Bytes storedLogo;
  } cases[] = {
      {"both", "宏达精密机械有限公司", red, true, "宏达精密机械有限公司", red},
      {"a title alone", "新标题", {}, true, "新标题", kLogo},
      {"a logo alone", "", red, true, "某某电子有限公司", red},
      {"neither", "", {}, true, "某某电子有限公司", kLogo},
      {"a title without a GBK form", "新标题😀", red, false, "某某电子有限公司", kLogo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts back the heading that the later columns expect wherever a field is kept.
    ASSERT_TRUE(reg.db().execute("UPDATE 公司名 SET 标题 = '某某电子有限公司', 标志 = ?", {kLogo}));
    ReportHeading stored{"unchanged", {}};

    const Outcome outcome = storeHeading(reg, c.title, c.logo, stored);

    EXPECT_EQ(c.ok, outcome.ok()) << outcome.detail;
    // The table itself is checked first, then the row handed back in stored, and last what the two
    // read functions give; all three must agree.
    EXPECT_EQ((Rows{{c.storedTitle, quoted(c.storedLogo)}}), heading());
    EXPECT_EQ(c.storedTitle, stored.title) << "read back whatever the write did";
    EXPECT_EQ(c.storedLogo, stored.logo);
    std::string title;
    Bytes logo;
    EXPECT_TRUE(headingTitle(reg, title).ok());
    EXPECT_TRUE(headingLogo(reg, logo).ok());
    EXPECT_EQ(c.storedTitle, title);
    EXPECT_EQ(c.storedLogo, logo);
  }
}

TEST_F(SettingsTest, AHeadingTableWithoutARowIsNotWrittenAndReadsEmpty) {
  ASSERT_TRUE(reg.db().execute("DELETE FROM 公司名"));
  // Values that differ from an empty row, so that a failed store which cleared them would show.
  ReportHeading stored{"unchanged", {1}};
  EXPECT_EQ(Outcome::Failure::NotRead, storeHeading(reg, "新标题", kLogo, stored).failure);
  EXPECT_EQ("unchanged", stored.title);
  // The store must not have added a row to make up for the missing one.
  EXPECT_EQ(Rows{}, heading());
  std::string title = "unchanged";
  Bytes logo = {1};
  // For the reads, unlike for the store, a missing row is a success with empty results.
  EXPECT_TRUE(headingTitle(reg, title).ok());
  EXPECT_TRUE(headingLogo(reg, logo).ok());
  EXPECT_EQ("", title);
  EXPECT_EQ(Bytes{}, logo);
}

TEST_F(SettingsTest, AStoredPasswordReadsBackAsItsEncipheredBytes) {
  Bytes stored;
  ASSERT_TRUE(storedPassword(reg, stored).ok());
  EXPECT_EQ("123456", decipherPassword(stored)) << "the new file's password";

  // A Chinese text, one with a space and a single character: they differ in length and in kind of
  // character. Each one replaces the password stored before it.
  for (const char* password : {"新口令", "abc def", "x"}) {
    // The dereference needs a value, so a password used here must be one that encipherPassword
    // accepts.
    const Bytes enciphered = *encipherPassword(password);
    EXPECT_TRUE(storePassword(reg, enciphered).ok()) << password;
    Bytes read;
    EXPECT_TRUE(storedPassword(reg, read).ok()) << password;
    EXPECT_EQ(enciphered, read) << password;
    // Equal bytes show that the table kept them whole; deciphering shows that they still give the
    // password.
    EXPECT_EQ(password, decipherPassword(read));
  }
}

TEST_F(SettingsTest, WithoutAPasswordRowTheStoreFailsAndTheReadKeepsThePreviousBytes) {
  ASSERT_TRUE(reg.db().execute("DELETE FROM 密码"));
  // The store stops where it moves to the first row, before anything is edited or logged.
  EXPECT_EQ(Outcome::Failure::NotWritten, storePassword(reg, *encipherPassword("新口令")).failure);
  EXPECT_EQ(Rows{}, rows("SELECT * FROM 密码"));
  Bytes previous = {7, 8};
  // The read reports success although it found nothing, which is why the bytes have to be checked
  // as well.
  EXPECT_TRUE(storedPassword(reg, previous).ok());
  EXPECT_EQ((Bytes{7, 8}), previous);
}

}  // namespace
}  // namespace fa
