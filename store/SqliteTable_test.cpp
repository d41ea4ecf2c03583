/*
 * Checks the row cursor against a real database file: moving, reading, editing, inserting and the
 * cases that must change nothing. Each test gets a fresh fixture with a six-row, one-column table,
 * on which the shared cursor is already open at position 0, and a one-row table with a text and a
 * BLOB. Writes to the six-row table are checked through departments(), which reads through the
 * database object rather than the cursor under test.
 */
#include "store/SqliteTable.h"

#include <gtest/gtest.h>

#include "store/SqliteDB.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

class SqliteTableTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(db.open(dir.file("test.sdb"), true));
    ASSERT_TRUE(db.execute("CREATE TABLE 部门 (部门名称 TEXT)"));
    // Rows go into a new table as 1 to 6, so position n, row id n and the text ending in n belong
    // together. departments() counts from 0, so position 4 is its element 3.
    for (int i = 1; i <= 6; ++i) {
      ASSERT_TRUE(db.execute("INSERT INTO 部门 VALUES (?)", {"部门" + std::to_string(i)}));
    }
    ASSERT_TRUE(db.execute("CREATE TABLE 公司名 (标题 TEXT, 标志 BLOB)"));
    ASSERT_TRUE(db.execute("INSERT INTO 公司名 VALUES ('某某电子有限公司', x'474946')"));
    ASSERT_TRUE(table.open("部门", db));
  }

  std::vector<std::string> departments() { return db.readAll("部门"); }

  test::TempDir dir;
  SqliteDB db;
  SqliteTable table;
};

TEST_F(SqliteTableTest, PositionsFollowTheRowIdSnapshot) {
  const struct {
    int n;
    bool onRow;
    int position;
  } cases[] = {{1, true, 1}, {6, true, 6}, {7, false, 7}, {0, false, 0}, {-3, false, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.onRow, table.goTo(c.n)) << c.n;
    EXPECT_EQ(c.position, table.position()) << c.n;
  }
  table.goTo(7);
  EXPECT_FALSE(table.beginEdit()) << "no current row past the end";
}

TEST_F(SqliteTableTest, ReadsByNameOrPositionAndLeavesDestinationAloneWithoutARow) {
  std::string name = "kept";
  EXPECT_FALSE(table.readField("部门名称", name)) << "position 0 has no row";
  EXPECT_EQ("kept", name);
  ASSERT_TRUE(table.goTo(3));
  EXPECT_TRUE(table.readField(1, name));
  EXPECT_EQ("部门3", name);
  name = "kept";
  EXPECT_FALSE(table.readField("没有", name));
  EXPECT_FALSE(table.readField(2, name));
  EXPECT_EQ("kept", name);
  // A row deleted behind the cursor's back reads as nothing.
  ASSERT_TRUE(db.execute("DELETE FROM 部门 WHERE 部门名称 = '部门3'"));
  // The snapshot still lists row id 3 and the position is valid, so it is the query by id that
  // finds no row.
  EXPECT_FALSE(table.readField(1, name));
  EXPECT_EQ("kept", name);
}

TEST_F(SqliteTableTest, EditUpdatesOnlyTheSetFieldsOfTheCurrentRow) {
  ASSERT_TRUE(table.goTo(2));
  ASSERT_TRUE(table.beginEdit());
  EXPECT_TRUE(table.setField("部门名称", "财务部"));
  ASSERT_TRUE(table.post());
  EXPECT_EQ(SqliteTable::Mode::Browse, table.mode());
  EXPECT_EQ(2, table.position());
  EXPECT_EQ((std::vector<std::string>{"部门1", "财务部", "部门3", "部门4", "部门5", "部门6"}),
            departments());
}

TEST_F(SqliteTableTest, EmptyTextSetsNothingSoPostWithoutFieldsFails) {
  ASSERT_TRUE(table.goTo(4));
  ASSERT_TRUE(table.beginEdit());
  EXPECT_FALSE(table.setField("部门名称", ""));
  EXPECT_FALSE(table.post());
  EXPECT_EQ("部门4", departments()[3]);
}

TEST_F(SqliteTableTest, PostOutsideInsertOrEditModeFails) {
  ASSERT_TRUE(table.first());
  EXPECT_TRUE(table.setField(1, "x"));
  // The field was accepted, so it is browse mode that makes post fail.
  EXPECT_FALSE(table.post());
  EXPECT_EQ("部门1", departments()[0]);
}

TEST_F(SqliteTableTest, SetFieldRefusesUnknownFieldsAndPositions) {
  ASSERT_TRUE(table.beginInsert());
  EXPECT_FALSE(table.setField("没有", "x"));
  // 0 and 2 lie on either side of the single valid position, 1. With each value refused, post has
  // nothing to write.
  EXPECT_FALSE(table.setField(0, "x"));
  EXPECT_FALSE(table.setField(2, "x"));
  EXPECT_FALSE(table.post());
}

TEST_F(SqliteTableTest, InsertAddsARowAndRefreshesTheSnapshot) {
  ASSERT_TRUE(table.goTo(2));
  ASSERT_TRUE(table.beginInsert());
  EXPECT_EQ(2, table.position()) << "beginInsert keeps the position";
  ASSERT_TRUE(table.setField(1, "新部门"));
  ASSERT_TRUE(table.post());
  EXPECT_EQ(7, table.rowCount());
  // Position 7 was past the end of the old snapshot. The new row gets the highest row id, so it
  // sorts last.
  ASSERT_TRUE(table.goTo(7));
  std::string name;
  table.readField(1, name);
  EXPECT_EQ("新部门", name);
}

TEST_F(SqliteTableTest, BytesAndTextsRoundTripAndUnencodableTextWritesNothing) {
  SqliteTable heading;
  ASSERT_TRUE(heading.open("公司名", db));
  ASSERT_TRUE(heading.first());
  Bytes logo;
  ASSERT_TRUE(heading.readField("标志", logo));
  EXPECT_EQ((Bytes{'G', 'I', 'F'}), logo);

  ASSERT_TRUE(heading.beginEdit());
  // setField stores the text without converting it, so the missing GBK form shows up only in post.
  // The second field is valid, which would make a partial write visible.
  heading.setField("标题", "新标题😀");
  heading.setField("标志", Bytes{0, 1, 2});
  EXPECT_FALSE(heading.post()) << "a text without a GBK form fails the whole post";
  std::string title;
  heading.readField("标题", title);
  EXPECT_EQ("某某电子有限公司", title);
  heading.readField("标志", logo);
  EXPECT_EQ((Bytes{'G', 'I', 'F'}), logo) << "no field of the failed post was written";
}

TEST_F(SqliteTableTest, OpenOnAClosedConnectionKeepsTheCursorAsItWas) {
  ASSERT_TRUE(table.goTo(5));
  SqliteDB closed;
  EXPECT_FALSE(table.open("部门", closed));
  EXPECT_FALSE(table.open("没有这个表", db));
  EXPECT_EQ(5, table.position());
  std::string name;
  // This read needs the connection, table name, columns and row ids, so it shows that neither
  // failed open replaced them.
  EXPECT_TRUE(table.readField(1, name));
  EXPECT_EQ("部门5", name);
}

TEST_F(SqliteTableTest, ReadAllGivesTheTableInStorageOrder) {
  EXPECT_EQ(departments(), table.readAll());
  EXPECT_EQ(7u, table.readAll(true).size());
}

}  // namespace
}  // namespace fa
