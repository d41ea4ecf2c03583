/*
 * Runs the asset operations (add, bulk add, modify, delete and the reads) against a real SQLite
 * file in a temporary directory and compares what is stored with rows written out by hand. Most
 * tests walk a table of cases and call startOver() for each, so a case begins with the same two
 * assets and leaves nothing to the next. The usual path is to snapshot the rows, run one
 * operation, then check its Outcome and the rows again. Expected amounts rest on the fixture's
 * fixed clock, so changing its month changes the accumulated and net values throughout.
 */
#include "register/Assets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "register/ChangeLog.h"
#include "register/Disposals.h"
#include "register/Register.h"
#include "store/Schema.h"
#include "store/SqliteDB.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

using Failure = Outcome::Failure;
using Row = std::vector<std::string>;

// Gives failure messages a readable name, since gtest cannot print an enumerator's name by itself.
// The switch has no default, so GCC and Clang can warn when a new Failure is not handled here; the
// "?" after it serves a value outside the enumeration.
const char* failureName(Failure failure) {
  switch (failure) {
    case Failure::None:
      return "None";
    case Failure::NotRead:
      return "NotRead";
    case Failure::NotWritten:
      return "NotWritten";
    case Failure::DuplicateName:
      return "DuplicateName";
    case Failure::NameNotUnique:
      return "NameNotUnique";
    case Failure::AssetGone:
      return "AssetGone";
    case Failure::BadYearsOfUse:
      return "BadYearsOfUse";
    case Failure::Stopped:
      return "Stopped";
    case Failure::BadPlan:
      return "BadPlan";
    case Failure::BadDisposal:
      return "BadDisposal";
    case Failure::Damaged:
      return "Damaged";
    case Failure::MonthClosed:
      return "MonthClosed";
  }
  return "?";
}

// A new register in a temporary directory, open, whose today is 17 September
// 2010, holding 打印机 (电子设备, five years) and 车床 (生产设备, ten years).
class AssetsTest : public testing::Test {
 protected:
  // A fatal ASSERT inside startOver() only returns from startOver(). This wrapper also stops
  // SetUp(), and gtest then skips the test body instead of running it on a half-built register.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(startOver()); }

  // Replaces the directory and the register, then builds the database and fills it. Tests call it
  // again inside their loops to drop what the previous case stored. It returns void because ASSERT
  // macros need that, and callers wrap it in ASSERT_NO_FATAL_FAILURE to notice that it gave up.
  void startOver() {
    m_dir = std::make_unique<test::TempDir>();
    // The clock always answers the same moment. Accumulated depreciation counts months up to
    // today, so with the system clock the expected amounts would go stale.
    m_reg = std::make_unique<Register>(RegisterOptions{kBusyTimeoutMs, [] {
                                                         return Moment{{2010, 9, 17}, 9, 30, 5};
                                                       }});
    ASSERT_EQ("", schema::createDatabase(m_dir->file("test.sdb"), {"123456", {}}).error);
    ASSERT_TRUE(m_reg->open(m_dir->file("test.sdb")).ok());
    // The two assets go in through addAsset() itself, so they are logged as well as stored; tests
    // that count log entries must include both. The printer is row 0 and the lathe row 1, an order
    // later tests index by.
    ASSERT_TRUE(addAsset(reg(), kPrinter).ok());
    ASSERT_TRUE(addAsset(reg(), kLathe).ok());
  }

  Register& reg() { return *m_reg; }

  // Every row of 记录表 in storage order, each column as quote() writes it:
  // texts in single quotes, reals with a decimal point, NULL.
  std::vector<Row> assetRows() {
    std::string columns;
    // The column list follows kAssetColumns, so a position in a Row is a position in that array: 0
    // to 5 are the typed texts, 6 to 8 the two monthly amounts and the accumulated one, 9 to 14
    // departments 1 to 6, and 15 the net value.
    for (const char* column : schema::kAssetColumns) {
      columns += (columns.empty() ? "quote(" : ", quote(") + std::string(column) + ")";
    }
    SqliteDataset result = reg().db().query("SELECT " + columns + " FROM 记录表 ORDER BY _ROWID_");
    std::vector<Row> rows;
    while (result.next()) {
      Row row(schema::kAssetColumns.size());
      // readField() counts columns from 1 while the row counts from 0, hence c + 1.
      for (std::size_t c = 0; c < row.size(); ++c)
        result.readField(static_cast<int>(c + 1), row[c]);
      rows.push_back(std::move(row));
    }
    return rows;
  }

  // A second asset of the name, as a tool without the unique index could store it.
  void storeSecond(const std::string& name) {
    // The unique index has to go first, or SQLite would refuse the second row of the same name.
    ASSERT_TRUE(reg().db().execute("DROP INDEX 记录表_固定资产名称"));
    // Plain SQL bypasses addAsset() and its duplicate check. The columns not listed stay NULL, and
    // the row lands after the fixture's two, so the first row is still the asset that was there
    // before.
    ASSERT_TRUE(
        reg().db().execute("INSERT INTO 记录表 (资产类别, 固定资产名称, 数量, 原值) VALUES "
                           "('运输设备', ?, '6', '500')",
                           {name}));
  }

  // True when another connection can take the write lock at once: the
  // operation left no transaction open behind it.
  bool writeLockFree() {
    SqliteDB other;
    // With no waiting time, a lock still held makes the check fail at once instead of being waited
    // out.
    other.setBusyTimeout(0);
    // BEGIN IMMEDIATE asks for the write lock straight away. A plain BEGIN takes no lock until its
    // first statement and would succeed even while another connection was writing.
    if (!other.open(m_dir->file("test.sdb")) || !other.execute("BEGIN IMMEDIATE")) return false;
    return other.execute("ROLLBACK");
  }

  // Department 1 at 7200 over five years: 108 a month and, after eight months, 864 accumulated and
  // 6336 net. Several tests below spell out this row.
  inline static const AssetFields kPrinter{
      "电子设备", Date{2010, 1, 10}, Date{2010, 1, 15}, "打印机", "1", "7200", 1};
  // Department 4 at 12000 over ten years: 90 a month, and 1350 after the fifteen months since June
  // 2009.
  inline static const AssetFields kLathe{
      "生产设备", Date{2009, 6, 1}, Date{2009, 6, 1}, "车床", "1", "12000", 4};

  // Members are destroyed in reverse order of declaration, so the register goes before the
  // directory that holds its file. Keep the directory declared first.
  std::unique_ptr<test::TempDir> m_dir;
  std::unique_ptr<Register> m_reg;
};

// Department n puts the monthly amount in position 8 + n and leaves the other five NULL:
// department 3 fills position 11. The net value is the cost less the accumulated amount, 7200 -
// 864 = 6336, and it is not held at zero: with no start date, 22928 x 108 = 2476224 is subtracted
// and the result is negative.
TEST_F(AssetsTest, AddStoresTheTypedFieldsAndTheFormulasAmountsForToday) {
  const struct {
    AssetFields fields;
    Row stored;
  } cases[] = {
      // Eight months from January to September: 7200 x 0.9 / 5 / 12 = 108 a month.
      {{"电子设备", Date{2010, 1, 10}, Date{2010, 1, 15}, "扫描仪", "2", "7200", 3},
       {"'电子设备'", "'20100110'", "'20100115'", "'扫描仪'", "'2'", "'7200'", "108.0", "108.0",
        "864.0", "NULL", "NULL", "108.0", "NULL", "NULL", "NULL", "6336.0"}},
      // Ten years; fifteen months from June 2009; the cost stored as typed.
      {{"生产设备", Date{2009, 6, 1}, Date{2009, 6, 1}, "铣床", "1", "12000.00", 6},
       {"'生产设备'", "'20090601'", "'20090601'", "'铣床'", "'1'", "'12000.00'", "90.0", "90.0",
        "1350.0", "NULL", "NULL", "NULL", "NULL", "NULL", "90.0", "10650.0"}},
      // Starting this month: nothing accumulated yet.
      {{"运输设备", Date{2010, 9, 1}, Date{2010, 9, 30}, "O'Neil's 货车", "1", "60000", 5},
       {"'运输设备'", "'20100901'", "'20100930'", "'O''Neil''s 货车'", "'1'", "'60000'", "900.0",
        "900.0", "0.0", "NULL", "NULL", "NULL", "NULL", "900.0", "NULL", "60000.0"}},
      // No dates: both stay NULL; the missing start counts as the earliest
      // date (22928 months).
      {{"电子设备", std::nullopt, std::nullopt, "投影仪", "1", "7200", 1},
       {"'电子设备'", "NULL", "NULL", "'投影仪'", "'1'", "'7200'", "108.0", "108.0", "2476224.0",
        "108.0", "NULL", "NULL", "NULL", "NULL", "NULL", "-2469024.0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields.name);
    ASSERT_NO_FATAL_FAILURE(startOver());
    // Taking the rows before the add and appending just the new one also proves that the existing
    // assets were left untouched.
    std::vector<Row> expected = assetRows();
    expected.push_back(c.stored);

    const Outcome added = addAsset(reg(), c.fields);

    EXPECT_EQ(Failure::None, added.failure) << failureName(added.failure) << " " << added.detail;
    EXPECT_EQ(expected, assetRows());
  }
}

// Many assets at once are stored and logged exactly as the same assets added
// one by one, in their order: enough of them to be encoded on a thread of
// their own and inserted by groups, their shapes (an empty start date, the
// department's column) changing within a group and from one batch to the next;
// and a fifth of them disposed of, as the same disposals made one by one.
TEST_F(AssetsTest, ManyAddedAtOnceAreStoredAndLoggedAsAddedOneByOne) {
  std::vector<AssetFields> assets;
  std::vector<Disposal> disposals;
  // The moduli make the shapes vary at different rates. The start date is empty for whole blocks
  // of 300 (300 to 599 and 900 to 1199) and for n % 7 == 3 elsewhere, while the department changes
  // every 40 assets. Names carry single quotes, so a value pasted unescaped into SQL would break.
  for (int n = 0; n < 1500; ++n) {
    const bool started = n % 7 != 3 && (n / 300) % 2 == 0;
    assets.push_back({n % 3 == 0 ? "生产设备" : "电子设备", Date{2009, n % 12 + 1, 5},
                      started ? std::optional<Date>(Date{2009, 12, 1}) : std::nullopt,
                      "资产 '" + std::to_string(n) + "'", std::to_string(n % 9 + 1),
                      std::to_string(100 + n * 37) + ".5", (n / 40) % 6 + 1});
    // Picks 300 of the 1500 assets, from 2 to 1497. The name comes from the asset just appended,
    // so a disposal refers to an asset of the same call. The last two fields are sometimes empty:
    // for n = 7 they are "7.50" and "卖给 '7'", for n = 12 both are empty.
    if (n % 5 == 2) {
      disposals.push_back({assets.back().name, {2010, n % 12 + 1, 1},
                           kDisposalWays[static_cast<std::size_t>(n) % kDisposalWays.size()],
                           n % 2 == 0 ? "" : std::to_string(n) + ".50",
                           n % 3 == 0 ? "" : "卖给 '" + std::to_string(n) + "'"});
    }
  }
  auto logged = [&] {
    std::vector<LogEntry> entries;
    EXPECT_TRUE(readChangeLog(reg(), {}, entries).ok());
    return entries;
  };

  // The indexes too: those of 记录表 are made anew after so many rows.
  auto indexes = [&] {
    return reg().db().readAll(
        "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = '记录表' "
        "ORDER BY name", false);
  };

  auto disposed = [&] {
    return reg().db().readAll("SELECT * FROM 资产处置 ORDER BY _ROWID_", false);
  };

  // The disposals travel in the same call as the assets they refer to, though the row count in the
  // Outcome covers the assets alone.
  const Outcome added = addAssets(reg(), assets, "添加", nullptr, disposals);
  ASSERT_EQ(Failure::None, added.failure) << failureName(added.failure) << " " << added.detail;
  EXPECT_EQ(1500, added.rows);
  // Everything the bulk add left is copied out here, because startOver() below replaces the
  // database before the one-by-one run.
  const std::vector<Row> rows = assetRows();
  const std::vector<LogEntry> entries = logged();
  const std::vector<std::string> disposalRows = disposed();
  const std::vector<std::string> indexed = indexes();
  // Adding a stored name again must still be refused, which shows that uniqueness survived the
  // bulk add and the rebuilt indexes.
  EXPECT_EQ(Failure::DuplicateName, addAsset(reg(), assets[700]).failure);
  EXPECT_EQ("ok", reg().db().readAll("PRAGMA integrity_check", false).at(0));

  ASSERT_NO_FATAL_FAILURE(startOver());
  // All the adds come before the first disposal. The log is compared in order, so the bulk call
  // has to log in this same sequence: every addition, then the disposals.
  for (const AssetFields& fields : assets) ASSERT_TRUE(addAsset(reg(), fields).ok()) << fields.name;
  for (const Disposal& disposal : disposals) {
    ASSERT_TRUE(disposeAsset(reg(), disposal).ok()) << disposal.name;
  }
  // 1500 assets plus the fixture's two. The sizes are asserted first, so that two equally empty
  // results could not pass as equal.
  ASSERT_EQ(1502u, rows.size());
  EXPECT_TRUE(rows == assetRows());
  ASSERT_EQ(1502u + disposals.size(), entries.size());
  EXPECT_TRUE(entries == logged());
  // readAll() returns the fields in one flat list, so each disposal accounts for five strings
  // here, and the four index strings below are two indexes with a name and a definition each.
  ASSERT_EQ(5 * disposals.size(), disposalRows.size());
  EXPECT_TRUE(disposalRows == disposed());
  ASSERT_EQ(4u, indexed.size());
  EXPECT_EQ(indexes(), indexed);
}

// A file another tool made may give columns a default: a text left empty and
// the other departments' columns then keep it, whether the assets are added
// one by one or many at once, or moved to another department; a column
// without one holds NULL.
TEST_F(AssetsTest, ColumnsWithADefaultKeepItWhenAnAddLeavesThemOut) {
  std::string table = "CREATE TABLE 记录表 (";
  for (std::size_t c = 0; c < schema::kAssetColumns.size(); ++c) {
    const std::string column = schema::kAssetColumns[c];
    table += (c == 0 ? "" : ", ") + column + (c < 6 ? " TEXT" : " REAL");
    if (column == "计提日期") table += " DEFAULT '19000101'";
    if (column == "部门03") table += " DEFAULT 0";
  }
  table += ")";
  const std::vector<AssetFields> assets = {
      {"电子设备", Date{2010, 1, 10}, std::nullopt, "扫描仪", "2", "7200", 3},
      {"电子设备", Date{2010, 1, 10}, std::nullopt, "投影仪", "1", "7200", 1},
  };
  // The start date column shows its default, but the amounts follow the empty date that was typed:
  // 22928 months. Counting from the default 1900 would give only 1328 months, or 143424. The
  // default of 部门03 is overwritten, since this asset belongs to that department.
  const Row scanner = {"'电子设备'", "'20100110'", "'19000101'", "'扫描仪'", "'2'", "'7200'",
                       "108.0",      "108.0",      "2476224.0",  "NULL",     "NULL", "108.0",
                       "NULL",       "NULL",       "NULL",       "-2469024.0"};
  // The same asset in department 1: its amount sits in position 9, and position 11 keeps the
  // column's default, read as 0.0 because the column is REAL.
  Row projector = scanner;
  projector[3] = "'投影仪'";
  projector[4] = "'1'";
  projector[9] = "108.0";
  projector[11] = "0.0";
  for (const bool atOnce : {false, true}) {
    SCOPED_TRACE(atOnce ? "at once" : "one by one");
    ASSERT_NO_FATAL_FAILURE(startOver());
    // Dropping the table also drops its indexes and the fixture's two assets, so afterwards the
    // table holds exactly the two rows added below.
    ASSERT_TRUE(reg().db().execute("DROP TABLE 记录表"));
    ASSERT_TRUE(reg().db().execute(table));
    if (atOnce) {
      ASSERT_TRUE(addAssets(reg(), assets, "导入").ok());
    } else {
      for (const AssetFields& fields : assets) ASSERT_TRUE(addAsset(reg(), fields).ok());
    }
    EXPECT_EQ((std::vector<Row>{scanner, projector}), assetRows());
  }
  // A modify to another department leaves the columns as an add to it would.
  AssetFields moved = assets[0];
  // Works on the table the last pass of the loop left, without starting over. Leaving department 3
  // must put its column back to the default 0, not to NULL.
  moved.department = 1;
  ASSERT_TRUE(modifyAsset(reg(), "扫描仪", moved).ok());
  Row movedRow = projector;
  movedRow[3] = "'扫描仪'";
  movedRow[4] = "'2'";
  movedRow[2] = "''";  // a modify stores an empty text as such
  EXPECT_EQ(movedRow, assetRows().front());
}

// Each case sets the years of use of one category, tries an add and expects either one more row or
// the very same rows. Departments run from 1 to 6, so 0 and 7 are both refused. The lock check
// follows accepted adds as well, since either way out must end its transaction.
TEST_F(AssetsTest, AnAddThatIsRefusedChangesNothingAndHoldsNoLock) {
  const struct {
    const char* what;
    const char* years;  // 有效期限 of 电子设备
    AssetFields fields;
    Failure failure;
  } cases[] = {
      {"years of use 0",
       "0",
       {"电子设备", Date{2010, 1, 1}, std::nullopt, "扫描仪", "1", "100", 1},
       Failure::BadYearsOfUse},
      {"years of use not a number",
       "五",
       {"电子设备", Date{2010, 1, 1}, std::nullopt, "扫描仪", "1", "100", 1},
       Failure::BadYearsOfUse},
      {"years of use with a fraction",
       "5.5",
       {"电子设备", Date{2010, 1, 1}, std::nullopt, "扫描仪", "1", "100", 1},
       Failure::BadYearsOfUse},
      {"category not stored",
       "5",
       {"办公家具", Date{2010, 1, 1}, std::nullopt, "扫描仪", "1", "100", 1},
       Failure::BadYearsOfUse},
      {"name of a stored asset",
       "5",
       {"生产设备", Date{2010, 1, 1}, std::nullopt, "打印机", "1", "100", 1},
       Failure::DuplicateName},
      {"no department",
       "5",
       {"电子设备", Date{2010, 1, 1}, std::nullopt, "扫描仪", "1", "100", 0},
       Failure::NotWritten},
      {"department 7",
       "5",
       {"电子设备", Date{2010, 1, 1}, std::nullopt, "扫描仪", "1", "100", 7},
       Failure::NotWritten},
      // Accepted: another tool may store the years as a real, with blanks.
      {"years of use 5.0",
       "5.0",
       {"电子设备", Date{2010, 1, 1}, std::nullopt, "扫描仪", "1", "100", 1},
       Failure::None},
      {"years of use \" 5 \"",
       " 5 ",
       {"电子设备", Date{2010, 1, 1}, std::nullopt, "扫描仪", "1", "100", 1},
       Failure::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(startOver());
    // Runs after startOver(), so the fixture's printer was already computed with the original
    // years and only the add under test meets the changed value.
    ASSERT_TRUE(reg().db().execute("UPDATE 类别 SET 有效期限 = ? WHERE 类别名称 = '电子设备'",
                                   {std::string(c.years)}));
    const std::vector<Row> before = assetRows();

    const Outcome added = addAsset(reg(), c.fields);

    EXPECT_EQ(c.failure, added.failure) << failureName(added.failure);
    EXPECT_EQ(before.size() + (c.failure == Failure::None ? 1 : 0), assetRows().size());
    if (c.failure != Failure::None) {
      EXPECT_EQ(before, assetRows());
    }
    EXPECT_TRUE(writeLockFree());
  }
}

// Successful cases keep category, cost and department, so only the typed columns may differ; an
// empty date becomes an empty text, not NULL. Refused cases expect the printer's row unchanged.
TEST_F(AssetsTest, AModifyRewritesTheTypedColumnsOfExactlyOneAssetOrNothing) {
  const Row printer = {"'电子设备'", "'20100110'", "'20100115'", "'打印机'", "'1'",  "'7200'",
                       "108.0",      "108.0",      "864.0",      "108.0",    "NULL", "NULL",
                       "NULL",       "NULL",       "NULL",       "6336.0"};
  const struct {
    const char* what;
    bool secondPrinter;  // a second asset named 打印机 is stored
    const char* picked;
    AssetFields fields;
    Failure failure;
    // 1 on success and 0 for the other refusals, but NameNotUnique reports the 2 assets that share
    // the name although neither is changed.
    int rows;
    Row stored;  // the first row afterwards
  } cases[] = {
      {"rename, other dates and quantity; amounts and department stay",
       false,
       "打印机",
       {"电子设备", Date{2011, 2, 3}, std::nullopt, "激光打印机", "3", "7200", 1},
       Failure::None,
       1,
       {"'电子设备'", "'20110203'", "''", "'激光打印机'", "'3'", "'7200'", "108.0", "108.0",
        "864.0", "108.0", "NULL", "NULL", "NULL", "NULL", "NULL", "6336.0"}},
      {"name kept",
       false,
       "打印机",
       {"电子设备", Date{2010, 1, 10}, Date{2010, 1, 15}, "打印机", "2", "7200", 1},
       Failure::None,
       1,
       {"'电子设备'", "'20100110'", "'20100115'", "'打印机'", "'2'", "'7200'", "108.0", "108.0",
        "864.0", "108.0", "NULL", "NULL", "NULL", "NULL", "NULL", "6336.0"}},
      {"picked asset gone",
       false,
       "扫描仪",
       {"电子设备", Date{2010, 1, 10}, std::nullopt, "扫描仪", "2", "7200", 1},
       Failure::AssetGone,
       0,
       printer},
      {"new name of another asset",
       false,
       "打印机",
       {"电子设备", Date{2010, 1, 10}, std::nullopt, "车床", "2", "7200", 1},
       Failure::DuplicateName,
       0,
       printer},
      {"a category without years of use",
       false,
       "打印机",
       {"办公家具", Date{2010, 1, 10}, Date{2010, 1, 15}, "打印机", "1", "7200", 1},
       Failure::BadYearsOfUse,
       0,
       printer},
      {"a name two assets share",
       true,
       "打印机",
       {"电子设备", Date{2010, 1, 10}, std::nullopt, "打印机", "2", "7200", 1},
       Failure::NameNotUnique,
       2,
       printer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(startOver());
    if (c.secondPrinter) {
      ASSERT_NO_FATAL_FAILURE(storeSecond("打印机"));
    }
    // Only the first row is replaced in the expectation, so the lathe, and the second printer
    // where there is one, must come through unchanged.
    std::vector<Row> expected = assetRows();
    expected.front() = c.stored;

    const Outcome modified = modifyAsset(reg(), c.picked, c.fields);

    EXPECT_EQ(c.failure, modified.failure) << failureName(modified.failure);
    EXPECT_EQ(c.rows, modified.rows);
    EXPECT_EQ(expected, assetRows());
    EXPECT_TRUE(writeLockFree());
  }
}

// The stored depreciation fields follow a modify of what they are computed
// from, as an add would write them today, and the log says how they changed;
// every other modify leaves them byte for byte.
TEST_F(AssetsTest, AModifyRewritesTheStoredAmountsOnlyWhenTheirGroundsChange) {
  // 打印机 was added on 17 September 2010: 7200 over five years from January.
  const Row printer = {"'电子设备'", "'20100110'", "'20100115'", "'打印机'", "'1'",  "'7200'",
                       "108.0",      "108.0",      "864.0",      "108.0",    "NULL", "NULL",
                       "NULL",       "NULL",       "NULL",       "6336.0"};
  const struct {
    const char* what;
    AssetFields fields;
    Row stored;
    // Each change reads as field：old → new, joined by ；, with nothing on the side where the column
    // is NULL. Unchanged fields are left out, and the years of use appear when a new category
    // alters them.
    const char* logged;
  } cases[] = {
      {"another department: the amount moves to its column",
       {"电子设备", Date{2010, 1, 10}, Date{2010, 1, 15}, "打印机", "1", "7200", 3},
       {"'电子设备'", "'20100110'", "'20100115'", "'打印机'", "'1'", "'7200'", "108.0", "108.0",
        "864.0", "NULL", "NULL", "108.0", "NULL", "NULL", "NULL", "6336.0"},
       "使用部门：办公室 → 技术部；办公室折旧额：108.0 → ；技术部折旧额： → 108.0"},
      {"another cost: 8000 over five years",
       {"电子设备", Date{2010, 1, 10}, Date{2010, 1, 15}, "打印机", "1", "8000", 1},
       {"'电子设备'", "'20100110'", "'20100115'", "'打印机'", "'1'", "'8000'", "120.0", "120.0",
        "960.0", "120.0", "NULL", "NULL", "NULL", "NULL", "NULL", "7040.0"},
       "原值：7200 → 8000；月折旧额：108.0 → 120.0；月折旧额2：108.0 → 120.0；已提折旧：864.0 → "
       "960.0；净值：6336.0 → 7040.0；办公室折旧额：108.0 → 120.0"},
      {"another category: ten years",
       {"生产设备", Date{2010, 1, 10}, Date{2010, 1, 15}, "打印机", "1", "7200", 1},
       {"'生产设备'", "'20100110'", "'20100115'", "'打印机'", "'1'", "'7200'", "54.0", "54.0",
        "432.0", "54.0", "NULL", "NULL", "NULL", "NULL", "NULL", "6768.0"},
       "资产类别：电子设备 → 生产设备；月折旧额：108.0 → 54.0；月折旧额2：108.0 → 54.0；已提折旧："
       "864.0 → 432.0；净值：6336.0 → 6768.0；办公室折旧额：108.0 → 54.0；"
       "使用年限：5 → 10"},
      {"the same cost written otherwise",
       {"电子设备", Date{2010, 1, 10}, Date{2010, 1, 15}, "打印机", "1", "7200.00", 1},
       {"'电子设备'", "'20100110'", "'20100115'", "'打印机'", "'1'", "'7200.00'", "108.0", "108.0",
        "864.0", "108.0", "NULL", "NULL", "NULL", "NULL", "NULL", "6336.0"},
       "原值：7200 → 7200.00"},
      {"name, quantity and dates only",
       {"电子设备", Date{2009, 1, 1}, Date{2010, 3, 1}, "旧打印机", "2", "7200", 1},
       {"'电子设备'", "'20090101'", "'20100301'", "'旧打印机'", "'2'", "'7200'", "108.0", "108.0",
        "864.0", "108.0", "NULL", "NULL", "NULL", "NULL", "NULL", "6336.0"},
       "入厂日期：20100110 → 20090101；计提日期：20100115 → 20100301；固定资产名称：打印机 → "
       "旧打印机；数量：1 → 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(startOver());
    ASSERT_EQ(printer, assetRows().front());
    std::vector<Row> expected = assetRows();
    expected.front() = c.stored;

    const Outcome modified = modifyAsset(reg(), "打印机", c.fields);

    ASSERT_EQ(Failure::None, modified.failure) << failureName(modified.failure);
    EXPECT_EQ(expected, assetRows());
    std::vector<LogEntry> entries;
    // Looks the log up by the name after the modify, so a rename must be found under the new name.
    // The newest entry comes first: the printer's own add is older than the modify checked here.
    ASSERT_TRUE(readChangeLog(reg(), c.fields.name, entries).ok());
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ("修改", entries.front().action);
    EXPECT_EQ(c.logged, entries.front().details);
  }
}

// The department is the first of the six department columns that holds a
// value, whichever tool wrote the row.
TEST_F(AssetsTest, TheDepartmentOfAnAssetIsTheColumnThatCarriesItsAmount) {
  const struct {
    const char* what;
    const char* columns;  // SET clause for 打印机, or nullptr
    int department;
  } cases[] = {
      {"as added", nullptr, 1},
      {"an amount of 0 is a value", "部门01 = NULL, 部门05 = 0", 5},
      {"an empty text is none", "部门01 = '', 部门04 = 12.5", 4},
      {"two columns: the first", "部门01 = NULL, 部门06 = 1, 部门02 = 1", 2},
      {"none at all", "部门01 = NULL", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(startOver());
    if (c.columns) {
      ASSERT_TRUE(reg().db().execute(std::string("UPDATE 记录表 SET ") + c.columns +
                                     " WHERE 固定资产名称 = '打印机'"));
    }
    // No case expects -1, so a read that reported success without setting the department would be
    // caught.
    int department = -1;
    ASSERT_TRUE(readAssetDepartment(reg(), "打印机", department).ok());
    EXPECT_EQ(c.department, department);
  }
  // 7 lies outside the valid answers 0 to 6, so finding it unchanged proves the failed read wrote
  // nothing.
  int kept = 7;
  EXPECT_EQ(Failure::AssetGone, readAssetDepartment(reg(), "扫描仪", kept).failure);
  EXPECT_EQ(7, kept);
}

// Unlike a modify, a delete accepts a name that two assets share and removes both, reporting 2. A
// name nobody has is AssetGone with 0 rows.
TEST_F(AssetsTest, ADeleteRemovesEveryAssetOfTheNameAndSaysHowMany) {
  const struct {
    const char* name;
    bool secondPrinter;
    Failure failure;
    int rows;
    std::size_t left;  // rows of 记录表 afterwards
  } cases[] = {
      {"打印机", false, Failure::None, 1, 1},
      {"打印机", true, Failure::None, 2, 1},
      {"扫描仪", false, Failure::AssetGone, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << (c.secondPrinter ? " twice" : ""));
    ASSERT_NO_FATAL_FAILURE(startOver());
    if (c.secondPrinter) {
      ASSERT_NO_FATAL_FAILURE(storeSecond("打印机"));
    }
    // The lathe is row 1 before the delete, also when a second printer follows it. Afterwards it
    // is row 0 if the printers went, or still row 1 if nothing was deleted.
    const Row lathe = assetRows().at(1);

    const Outcome deleted = deleteAssets(reg(), c.name);

    EXPECT_EQ(c.failure, deleted.failure) << failureName(deleted.failure);
    EXPECT_EQ(c.rows, deleted.rows);
    const std::vector<Row> after = assetRows();
    EXPECT_EQ(c.left, after.size());
    EXPECT_EQ(lathe, after.at(c.left == 1 ? 0 : 1)) << "another asset was deleted";
  }
}

TEST_F(AssetsTest, AReadFillsItsDestinationOnlyWhenItFindsWhatItReads) {
  // A date that no stored asset has, so an overwritten destination shows.
  const Date kept{1999, 9, 9};
  Date received = kept;
  Date start = kept;
  std::vector<std::string> categories = {"kept"};

  EXPECT_EQ(Failure::AssetGone, readAssetDates(reg(), "扫描仪", received, start).failure);
  EXPECT_EQ(kept, received);
  EXPECT_EQ(kept, start);
  ASSERT_TRUE(
      addAsset(reg(), {"电子设备", Date{2010, 1, 10}, std::nullopt, "扫描仪", "1", "100", 1}).ok());
  EXPECT_TRUE(readAssetDates(reg(), "扫描仪", received, start).ok());
  EXPECT_EQ((Date{2010, 1, 10}), received);
  EXPECT_EQ(kUnreadableDate, start) << "NULL reads as the earliest date, as the schedule reads it";
  EXPECT_TRUE(readCategoryNames(reg(), categories).ok());
  EXPECT_EQ((std::vector<std::string>{"电子设备", "生产设备", "运输设备"}), categories);

  // With the register closed the same reads must fail as NotRead, not as AssetGone, and again
  // leave their destinations alone. The categories are reset first because the successful read
  // above replaced them; the received date still holds that read's value.
  reg().close();
  categories = {"kept"};
  EXPECT_EQ(Failure::NotRead, readAssetDates(reg(), "打印机", received, start).failure);
  EXPECT_EQ(Failure::NotRead, readCategoryNames(reg(), categories).failure);
  EXPECT_EQ((Date{2010, 1, 10}), received);
  EXPECT_EQ((std::vector<std::string>{"kept"}), categories);
}

}  // namespace
}  // namespace fa
