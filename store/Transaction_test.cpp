#include "store/Transaction.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "store/SqliteDB.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

// Two connections to one file, as two running copies of the program would
// have; each gives up on a lock after a short wait instead of the usual five
// seconds.
class TransactionTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(writer.open(path, true));
    ASSERT_TRUE(writer.execute("CREATE TABLE 部门 (部门名称 TEXT)"));
    ASSERT_TRUE(writer.execute("INSERT INTO 部门 VALUES ('办公室')"));
    ASSERT_TRUE(other.open(path));
    for (SqliteDB* db : {&writer, &other}) sqlite3_busy_timeout(db->connection().get(), 50);
  }

  static bool insideTransaction(const SqliteDB& db) {
    return sqlite3_get_autocommit(db.connection().get()) == 0;
  }

  test::TempDir dir;
  std::string path = dir.file("test.sdb");
  SqliteDB writer;
  SqliteDB other;
};

TEST_F(TransactionTest, CommittedWritesAreInTheFileAndUncommittedOnesAreUndone) {
  const struct {
    const char* name;
    bool commit;
    std::vector<std::string> stored;
  } cases[] = {{"财务部", true, {"财务部"}}, {"技术部", false, {"财务部"}}};
  for (const auto& c : cases) {
    {
      Transaction transaction(writer);
      ASSERT_TRUE(transaction.begun()) << c.name;
      ASSERT_TRUE(writer.execute("UPDATE 部门 SET 部门名称 = ?", {std::string(c.name)}));
      if (c.commit) {
        EXPECT_TRUE(transaction.commit()) << c.name;
      }
    }
    EXPECT_FALSE(insideTransaction(writer)) << c.name;
    EXPECT_EQ(c.stored, other.readAll("部门")) << c.name;
  }
}

TEST_F(TransactionTest, ACommitThatAnotherConnectionsReadHoldsOffRollsBack) {
  // A result left on a row keeps its connection's read lock.
  SqliteDataset reading = other.query("SELECT * FROM 部门");
  ASSERT_TRUE(reading.next());
  Transaction transaction(writer);
  ASSERT_TRUE(transaction.begun());
  ASSERT_TRUE(writer.execute("UPDATE 部门 SET 部门名称 = '财务部'"));
  EXPECT_FALSE(transaction.commit());
  // The reason is the commit's, not the rollback's "not an error".
  EXPECT_EQ("database is locked", writer.errorText());

  // The writer's own reads show the file, and it holds no lock any more.
  EXPECT_FALSE(insideTransaction(writer));
  EXPECT_EQ(std::vector<std::string>{"办公室"}, writer.readAll("部门"));
  reading.close();
  EXPECT_TRUE(other.execute("UPDATE 部门 SET 部门名称 = '技术部'"));
  EXPECT_EQ(std::vector<std::string>{"技术部"}, writer.readAll("部门"));
}

TEST_F(TransactionTest, NoTransactionBeginsWhileAnotherConnectionWrites) {
  ASSERT_TRUE(other.execute("BEGIN IMMEDIATE"));
  Transaction transaction(writer);
  EXPECT_FALSE(transaction.begun());
  EXPECT_FALSE(transaction.commit());
  EXPECT_FALSE(insideTransaction(writer));
  ASSERT_TRUE(other.execute("COMMIT"));
  EXPECT_TRUE(Transaction(writer).begun()) << "the failed begin left nothing behind";
}

}  // namespace
}  // namespace fa
