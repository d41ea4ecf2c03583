/*
 * Exercises SqliteDB on real files in a temporary directory, each test starting from the same two
 * small tables. Most tests go through the public calls; two drop to the SQLite C API to see what
 * the wrapper hides, the raw GBK bytes and the missing connection mutex. Others open a second
 * connection, or kill a child process in mid-write, to check behaviour between connections.
 * Datasets are tested along the way, both with a live statement and with none.
 */
#include "store/SqliteDB.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "testing/TestDatabase.h"

namespace fa {
namespace {

// Member order counts: path is built from dir, and db, declared last, is destroyed first and so
// closes the file before dir goes.
class SqliteDBTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(db.open(path, true));
    ASSERT_TRUE(db.execute("CREATE TABLE 部门 (部门名称 TEXT)"));
    ASSERT_TRUE(db.execute("CREATE TABLE 类别 (类别名称 TEXT, 有效期限 TEXT)"));
    for (const char* name : {"办公室", "财务部", "技术部"}) {
      ASSERT_TRUE(db.execute("INSERT INTO 部门 VALUES (?)", {std::string(name)}));
    }
    // The NULL lets tests see that a missing value reads back as the empty text.
    ASSERT_TRUE(db.execute("INSERT INTO 类别 VALUES ('电子设备', '5'), ('生产设备', NULL)"));
  }

  test::TempDir dir;
  std::string path = dir.file("test.sdb");
  SqliteDB db;
};

TEST_F(SqliteDBTest, OpenOfAMissingFileFailsWithoutCreatingIt) {
  const std::string missing = dir.file("missing.sdb");
  // open closes the old connection before it looks for the file, so db is left closed here and the
  // query below gets a dataset without a statement.
  EXPECT_FALSE(db.open(missing));
  EXPECT_FALSE(db.isOpen());
  EXPECT_FALSE(std::filesystem::exists(missing));
  SqliteDataset result = db.query("SELECT 1");
  EXPECT_FALSE(result.rewind());
  EXPECT_EQ(0, result.count());
  EXPECT_FALSE(result.next());
}

TEST_F(SqliteDBTest, ChangesCountTheRowsOfTheLastWrite) {
  // The cases build on each other: three rows from SetUp and two inserted make the five that the
  // last one deletes.
  const struct {
    const char* sql;
    int changes;
  } cases[] = {
      {"INSERT INTO 部门 VALUES ('生产部'), ('销售部')", 2},
      {"UPDATE 部门 SET 部门名称 = '后勤部' WHERE 部门名称 = '无此部门'", 0},
      {"DELETE FROM 部门", 5},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(db.execute(c.sql)) << c.sql;
    EXPECT_EQ(c.changes, db.changes()) << c.sql;
  }
  db.close();
  EXPECT_EQ(0, db.changes());
}

// The stamp moves with a write of this connection, a commit of another and a
// reopen, and stays while only reads happen.
TEST_F(SqliteDBTest, ChangeStampMovesWithEveryWriteAndReopen) {
  SqliteDB other;
  ASSERT_TRUE(other.open(path));
  const auto stamp = [&] {
    const std::optional<SqliteDB::ChangeStamp> taken = db.changeStamp();
    EXPECT_TRUE(taken.has_value());
    return taken.value_or(SqliteDB::ChangeStamp{});
  };
  SqliteDB::ChangeStamp before = stamp();
  // Run in order, each compared with the stamp after the one before. The DELETE ... WHERE 0 is a
  // write statement that touches no row, so the connection's total of changes, and with it the
  // stamp, stays put.
  const struct {
    const char* what;
    std::function<void()> step;
    bool moves;
  } cases[] = {
      {"a read", [&] { db.readAll("部门"); }, false},
      {"a read of the other", [&] { other.readAll("部门"); }, false},
      {"a write of its own", [&] { ASSERT_TRUE(db.execute("DELETE FROM 部门 WHERE 0")); }, false},
      {"an insert of its own", [&] { ASSERT_TRUE(db.execute("INSERT INTO 部门 VALUES ('甲')")); },
       true},
      {"a commit of the other",
       [&] { ASSERT_TRUE(other.execute("INSERT INTO 部门 VALUES ('乙')")); }, true},
      {"a reopen", [&] { ASSERT_TRUE(db.open(path)); }, true},
  };
  for (const auto& c : cases) {
    c.step();
    const SqliteDB::ChangeStamp after = stamp();
    EXPECT_EQ(c.moves, !(after == before)) << c.what;
    // Moving the base forward keeps an earlier change from counting again in the next case.
    before = after;
  }
  db.close();
  EXPECT_FALSE(db.changeStamp().has_value());
}

TEST_F(SqliteDBTest, ConnectionsTakeNoLockOfTheirOwn) {
  // One thread uses a connection: SQLite's per-connection mutex would only
  // cost time on every call. Both modes, since both are opened alike.
  for (const SqliteDB::Mode mode : {SqliteDB::Mode::ReadWrite, SqliteDB::Mode::ReadOnly}) {
    ASSERT_TRUE(db.open(path, false, mode));
    // SQLite returns a null mutex for a connection opened with SQLITE_OPEN_NOMUTEX.
    EXPECT_EQ(nullptr, sqlite3_db_mutex(db.connection().get())) << static_cast<int>(mode);
  }
}

TEST_F(SqliteDBTest, ColumnDeclarationsAsDeclared) {
  ASSERT_TRUE(
      db.execute("CREATE TABLE 记录表 (资产类别 TEXT COLLATE NOCASE, 原值, 数量 VARCHAR(8))"));
  const struct {
    const char* table;
    const char* column;
    bool found;
    const char* type;
    const char* collation;
  } cases[] = {
      {"记录表", "资产类别", true, "TEXT", "NOCASE"},
      {"记录表", "原值", true, "", "BINARY"},
      {"记录表", "数量", true, "VARCHAR(8)", "BINARY"},
      {"部门", "部门名称", true, "TEXT", "BINARY"},
      {"记录表", "无此列", false, "-", "-"},
      {"无此表", "原值", false, "-", "-"},
  };
  for (const auto& c : cases) {
    // The dashes are neither a type nor a collation, so finding them afterwards proves that a
    // failed lookup wrote nothing.
    std::string type = "-", collation = "-";
    EXPECT_EQ(c.found, db.columnDeclaration(c.table, c.column, type, collation)) << c.column;
    EXPECT_EQ(c.type, type) << c.column;
    EXPECT_EQ(c.collation, collation) << c.column;
  }
}

TEST_F(SqliteDBTest, OpenRefusesAFileThatIsNotADatabase) {
  const std::string junk = dir.file("junk.sdb");
  // SQLite itself would open this file without complaint and fail at the first statement; the
  // schema read inside open brings that failure forward. The bytes are compared to show that the
  // attempt changed nothing.
  test::writeFile(junk, std::string(4096, 'x'));
  EXPECT_FALSE(db.open(junk));
  EXPECT_FALSE(db.isOpen());
  EXPECT_EQ(std::string(4096, 'x'), test::readFile(junk));
}

TEST_F(SqliteDBTest, TextsAreGbkInTheFile) {
  // Read the raw bytes with SQLite itself: the store must have written GBK.
  sqlite3* raw = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr));
  sqlite3_stmt* statement = nullptr;
  // "部门" in GBK is B2BF C3C5.
  ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(raw, "SELECT * FROM \xB2\xBF\xC3\xC5 ORDER BY rowid", -1,
                                          &statement, nullptr));
  ASSERT_EQ(SQLITE_ROW, sqlite3_step(statement));
  EXPECT_STREQ("\xB0\xEC\xB9\xAB\xCA\xD2",  // 办公室
               reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  // The statement goes first, because sqlite3_close refuses to close a connection that still has
  // one.
  sqlite3_finalize(statement);
  sqlite3_close(raw);
}

TEST_F(SqliteDBTest, QueryPatternCountsThenReadsEveryRow) {
  SqliteDataset result = db.query("SELECT 部门名称 FROM 部门 ORDER BY _ROWID_");
  ASSERT_TRUE(result.rewind());
  // Counting must not use up the rows: the loop below still has to deliver all three.
  EXPECT_EQ(3, result.count());
  std::string name = "unchanged";
  EXPECT_TRUE(result.readField("部门名称", name));
  EXPECT_EQ("", name) << "before the first row a read gives the empty text";
  std::vector<std::string> names;
  while (result.next()) {
    result.readField("部门名称", name);
    names.push_back(name);
  }
  EXPECT_EQ((std::vector<std::string>{"办公室", "财务部", "技术部"}), names);
  EXPECT_TRUE(result.readField(1, name));
  EXPECT_EQ("", name) << "after the last row a read gives the empty text";
}

TEST_F(SqliteDBTest, FailedQueryOrUnknownFieldLeavesTheDestinationUnchanged) {
  SqliteDataset bad = db.query("SELECT nothing FROM nowhere");
  EXPECT_FALSE(bad.rewind());
  EXPECT_EQ(0, bad.count());
  EXPECT_FALSE(bad.next());
  std::string text = "kept";
  int number = 42;
  Bytes bytes = {1, 2};
  EXPECT_FALSE(bad.readField(1, text));
  EXPECT_FALSE(bad.readField(1, number));
  EXPECT_FALSE(bad.readField(1, bytes));
  EXPECT_EQ("kept", text);
  EXPECT_EQ(42, number);
  EXPECT_EQ((Bytes{1, 2}), bytes);

  SqliteDataset good = db.query("SELECT * FROM 类别");
  // Now the row is valid and only the field is wrong. The table has two columns counted from 1, so
  // both 3 and 0 lie outside.
  ASSERT_TRUE(good.next());
  EXPECT_FALSE(good.readField("没有", text));
  EXPECT_FALSE(good.readField(3, text));
  EXPECT_FALSE(good.readField(0, text));
  EXPECT_EQ("kept", text);
}

TEST_F(SqliteDBTest, FieldsConvertIntoTheirDestinationKinds) {
  // Columns without a declared type keep each value in the kind it was bound as, so the reads
  // below test the conversion and not SQLite's column rules.
  ASSERT_TRUE(db.execute("CREATE TABLE t (a, b, c, d)"));
  ASSERT_TRUE(db.execute("INSERT INTO t VALUES (?, ?, ?, ?)",
                         {std::string("5"), 0.1 + 0.2, Bytes{0, 1, 255}, std::monostate()}));
  SqliteDataset row = db.query("SELECT * FROM t");
  ASSERT_TRUE(row.next());
  int years = 0;
  std::string real, blobText, null = "x";
  Bytes blob, nullBytes = {9};
  EXPECT_TRUE(row.readField("A", years));  // names match with ASCII case ignored
  EXPECT_EQ(5, years);
  EXPECT_TRUE(row.readField("b", real));
  // The sum is stored as 0.30000000000000004; rounding to 15 digits drops the tail.
  EXPECT_EQ("0.3", real) << "a REAL reads back as text with 15 significant digits";
  EXPECT_TRUE(row.readField("c", blob));
  EXPECT_EQ((Bytes{0, 1, 255}), blob);
  EXPECT_TRUE(row.readField("d", null));
  EXPECT_EQ("", null);
  EXPECT_TRUE(row.readField("d", nullBytes));
  EXPECT_TRUE(nullBytes.empty());
}

TEST_F(SqliteDBTest, ReadAllFlattensRowsAndTellsTablesFromSql) {
  EXPECT_EQ((std::vector<std::string>{"办公室", "财务部", "技术部"}), db.readAll("部门"));
  EXPECT_EQ((std::vector<std::string>{"电子设备", "5", "生产设备", ""}), db.readAll("类别"));
  EXPECT_EQ((std::vector<std::string>{"类别名称", "有效期限", "电子设备", "5", "生产设备", ""}),
            db.readAll("类别", true));
  // The blanks in the text make readAll run it as SQL; the bare names above are taken as tables.
  EXPECT_EQ((std::vector<std::string>{"财务部"}),
            db.readAll("SELECT 部门名称 FROM 部门 WHERE _ROWID_ = 2"));
  EXPECT_TRUE(db.readAll("SELECT * FROM 部门 WHERE 0").empty());
  EXPECT_TRUE(db.readAll("SELECT * FROM 部门 WHERE 0", true).empty());
  EXPECT_TRUE(db.readAll("没有这个表").empty());
}

TEST_F(SqliteDBTest, ExecuteBindsValuesSoQuotesAndFragmentsAreStoredAsTyped) {
  // Spliced into the SQL, this text would end the literal at its first quote. Bound, it is plain
  // data, which the lookup with the same value and the surviving table of 3 + 1 rows confirm.
  const std::string nasty = "A'B\\C\"; DROP TABLE 部门; --";
  ASSERT_TRUE(db.execute("INSERT INTO 部门 VALUES (?)", {nasty}));
  SqliteDataset found = db.query("SELECT count(*) FROM 部门 WHERE 部门名称 = ?", {nasty});
  ASSERT_TRUE(found.next());
  int count = 0;
  found.readField(1, count);
  EXPECT_EQ(1, count);
  EXPECT_EQ(4u, db.readAll("部门").size());
}

TEST_F(SqliteDBTest, ExecuteFailsOnEmptyRejectedOrUnencodableInput) {
  EXPECT_FALSE(db.execute(""));
  EXPECT_FALSE(db.execute("NOT SQL"));
  // The text is refused while binding, before any step, so no partial row can arise.
  EXPECT_FALSE(db.execute("INSERT INTO 部门 VALUES (?)", {std::string("坏😀")}));
  EXPECT_EQ(3u, db.readAll("部门").size()) << "nothing was stored";
  // SQLite's reason names the file's GBK identifiers; it is told in UTF-8.
  EXPECT_FALSE(db.execute("SELECT 固定资产名称 FROM 部门"));
  EXPECT_EQ("no such column: 固定资产名称", db.errorText());
  // query does not store its failure as execute does; the text checked next comes from SQLite's
  // current error.
  EXPECT_FALSE(db.query("SELECT * FROM 没有的表").isValid());
  EXPECT_EQ("no such table: 没有的表", db.errorText());
  db.close();
  EXPECT_FALSE(db.execute("SELECT 1"));
}

TEST_F(SqliteDBTest, ReopeningWhileAResultIsOpenKeepsTheResultReadable) {
  SqliteDataset result = db.query("SELECT 部门名称 FROM 部门 ORDER BY _ROWID_");
  // The result has not been stepped yet, so its first row is read after db has moved to a new
  // connection. It works because the dataset shares the old one.
  ASSERT_TRUE(db.open(path));
  ASSERT_TRUE(result.next());
  std::string name;
  result.readField(1, name);
  EXPECT_EQ("办公室", name);
  result.close();
  EXPECT_EQ(3u, db.readAll("部门").size());
}

TEST_F(SqliteDBTest, ReadOnlyConnectionsRefuseWrites) {
  SqliteDB reader;
  ASSERT_TRUE(reader.open(path, false, SqliteDB::Mode::ReadOnly));
  // The statement fails inside SQLite because of the open flags; the row count read through the
  // writing connection shows that nothing went.
  EXPECT_FALSE(reader.execute("DELETE FROM 部门"));
  EXPECT_EQ(3u, db.readAll("部门").size());
}

TEST_F(SqliteDBTest, AReadOnlyOpenUndoesAWriteThatACrashCutShort) {
  // Closed before the fork, since an SQLite connection must not be carried into a child process.
  db.close();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Another process dies inside a write that has gone beyond its cache
    // into the file: its journal stays behind.
    SqliteDB writer;
    // A two-page cache cannot hold the changes: four copies of a three-row table give 81 rows of
    // 1000 hex digits each, so SQLite has to write pages into the file before any commit. The
    // journal then holds what is needed to undo them. _exit runs no destructors; a normal end
    // would close the writer, roll back and remove the journal, leaving nothing to recover.
    const bool written =
        writer.open(path) && writer.execute("PRAGMA cache_size = 2") && writer.execute("BEGIN") &&
        writer.execute("UPDATE 部门 SET 部门名称 = '断电'") &&
        writer.execute("INSERT INTO 部门 SELECT hex(randomblob(500)) FROM 部门, 部门, 部门, 部门");
    ::_exit(written && std::filesystem::exists(path + "-journal") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  // The child reports 0 only if its writes worked and the journal exists, so the test cannot pass
  // without a real recovery.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "no write was cut short";

  SqliteDB reader;
  // This open meets the journal, gets SQLITE_READONLY_ROLLBACK, lets a short read-write connection
  // undo the write and opens again read-only.
  ASSERT_TRUE(reader.open(path, false, SqliteDB::Mode::ReadOnly));
  // Neither the changed names nor the added rows were committed, so just the three names from
  // SetUp remain.
  EXPECT_EQ((std::vector<std::string>{"办公室", "财务部", "技术部"}), reader.readAll("部门"));
  EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
  EXPECT_FALSE(reader.execute("DELETE FROM 部门")) << "the connection is still read-only";
}

TEST_F(SqliteDBTest, VacuumCompactsTheFile) {
  // Two thousand blobs of 100 bytes make about 200 KB. Dropping the table only marks its pages as
  // free inside the file, so the size taken next is still the large one and vacuum has something
  // to give back.
  ASSERT_TRUE(db.execute("CREATE TABLE big (x)"));
  ASSERT_TRUE(
      db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                 "INSERT INTO big SELECT randomblob(100) FROM n"));
  ASSERT_TRUE(db.execute("DROP TABLE big"));
  const auto before = std::filesystem::file_size(path);
  ASSERT_TRUE(db.vacuum());
  EXPECT_LT(std::filesystem::file_size(path), before);
  EXPECT_EQ(3u, db.readAll("部门").size());
}

}  // namespace
}  // namespace fa
