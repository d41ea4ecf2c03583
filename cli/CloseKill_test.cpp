// Killing the command-line close (SIGKILL) at any moment leaves the month
// closed with every asset line the schedule shows, or not closed at all (no
// row of it in 结账月份 nor in 结账明细), and a file that passes SQLite's
// integrity check: the close is one transaction.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

#include "register/Assets.h"
#include "register/ChangeLog.h"
#include "register/Register.h"
#include "schedule/Schedule.h"
#include "store/Schema.h"
#include "testing/KilledRun.h"
#include "testing/TestCli.h"

namespace fa {
namespace {

using test::Micros;

constexpr int kAssets = 20000;
constexpr int kKills = 30;
constexpr Date kMonth{2025, 3, 1};

// Runs the close and kills it after `delay` (or lets it end without one);
// how long it ran.
Micros closeKilledAfter(const std::string& db, std::optional<Micros> delay) {
  return test::runKilledAfter({FA_CLI_PATH, "close", "--db", db, "--month", "2025-03"}, delay);
}

// What a killed close left of the month.
struct Left {
  bool listed = false;    // the tool's `closed` lists it
  int periodRows = 0;     // its rows in 结账月份
  int lineRows = 0;       // its rows in 结账明细
  int logEntries = 0;     // 结账 entries in the change log
  std::string integrity;  // what PRAGMA integrity_check says
};

int countOf(SqliteDB& db, const char* sql) {
  SqliteDataset row = db.query(sql, {storedMonthText(kMonth)});
  int count = 0;
  if (row.next()) row.readField(1, count);
  return count;
}

Left whatIsLeft(const std::string& db, const std::string& scratch) {
  Left left;
  const test::CliRun listed =
      test::runCli(FA_CLI_PATH, "closed --db " + test::shellQuoted(db), scratch);
  EXPECT_EQ(0, listed.status) << listed.err;
  left.listed = listed.out.find("\n2025-03\t") != std::string::npos;
  Register reg;
  EXPECT_TRUE(reg.open(db).ok());
  SqliteDataset check = reg.db().query("PRAGMA integrity_check");
  if (check.next()) check.readField(1, left.integrity);
  check.close();
  if (reg.db().hasTable("结账月份").value_or(false)) {
    left.periodRows = countOf(reg.db(), "SELECT count(*) FROM 结账月份 WHERE 月份 = ?");
    left.lineRows = countOf(reg.db(), "SELECT count(*) FROM 结账明细 WHERE 月份 = ?");
  }
  std::vector<LogEntry> log;
  EXPECT_TRUE(readChangeLog(reg, {}, log).ok());
  for (const LogEntry& entry : log) left.logEntries += entry.action == "结账";
  return left;
}

TEST(CloseKill, ACloseKilledAnywhereLeavesTheMonthWhollyClosedOrNotClosed) {
  test::TempDir dir;
  const std::string scratch = dir.file("scratch");
  std::filesystem::create_directory(scratch);
  const std::string original = dir.file("original.sdb");
  ASSERT_EQ("", schema::createDatabase(original, {"123456", {}}).error);
  int lines = 0;
  {
    Register reg;
    ASSERT_TRUE(reg.open(original).ok());
    const char* categories[] = {"电子设备", "生产设备", "运输设备"};
    std::vector<AssetFields> assets;
    for (int n = 0; n < kAssets; ++n) {
      const Date received{2020 + n % 5, 1 + n % 12, 10};
      assets.push_back({categories[n % 3], received, received, "设备" + std::to_string(n), "1",
                        std::to_string(1000 + n), 1 + n % 6});
    }
    ASSERT_TRUE(addAssets(reg, assets, "导入").ok());
    // The asset lines the month's schedule shows: what a close stores.
    Schedule schedule(reg.db());
    schedule.recompute(kMonth, "");
    for (int g = 0; g < kScheduleGridCount; ++g) lines += schedule.assetCount(g);
    ASSERT_GT(lines, 0);
  }
  const std::string db = dir.file("test.sdb");
  auto startOver = [&] {
    std::filesystem::remove(db);
    std::filesystem::remove(db + "-journal");
    std::filesystem::copy_file(original, db);
  };

  // The uncut close, timed.
  startOver();
  const Micros uncut = closeKilledAfter(db, std::nullopt);
  ASSERT_GT(uncut.count(), 0);
  const Left closed = whatIsLeft(db, scratch);
  ASSERT_TRUE(closed.listed);
  ASSERT_EQ(1, closed.periodRows);
  ASSERT_EQ(lines, closed.lineRows);

  std::mt19937 random(20250331);
  int none = 0, all = 0, midWrite = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    startOver();
    // Spread over 1.25 times the uncut run, each kill at a random place in its slot.
    const double slot = 1.25 * static_cast<double>(uncut.count()) / kKills;
    const Micros delay(static_cast<Micros::rep>(
        slot * (kill + std::uniform_real_distribution<double>(0, 1)(random))));
    closeKilledAfter(db, delay);
    // A kill inside the write leaves its journal for the next open to roll back.
    midWrite += std::filesystem::exists(db + "-journal");
    const Left left = whatIsLeft(db, scratch);
    SCOPED_TRACE(testing::Message() << "kill after " << delay.count() << " µs");
    EXPECT_EQ("ok", left.integrity);
    const bool nothing =
        !left.listed && left.periodRows == 0 && left.lineRows == 0 && left.logEntries == 0;
    const bool everything =
        left.listed && left.periodRows == 1 && left.lineRows == lines && left.logEntries == 1;
    EXPECT_TRUE(nothing || everything)
        << (left.listed ? "listed, " : "not listed, ") << left.periodRows << " month rows, "
        << left.lineRows << " of " << lines << " lines, " << left.logEntries << " log entries";
    none += nothing;
    all += everything;
  }
  std::cout << "close of " << lines << " lines, " << uncut.count() << " µs uncut, " << kKills
            << " kills (" << midWrite << " inside the write): " << none << " left nothing, " << all
            << " everything" << std::endl;
}

}  // namespace
}  // namespace fa
