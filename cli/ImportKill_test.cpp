// Killing the command-line import (SIGKILL) at any moment leaves the register
// with none of the file's assets or all of them, and a change-log entry for
// exactly those stored: the import is one transaction.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

#include "register/Assets.h"
#include "register/ChangeLog.h"
#include "register/Register.h"
#include "store/Schema.h"
#include "testing/KilledRun.h"
#include "testing/TestCli.h"

namespace fa {
namespace {

using test::Micros;

constexpr int kRows = 500;
constexpr int kKills = 30;

// Runs the import and kills it after `delay` (or lets it end without one);
// how long it ran.
Micros importKilledAfter(const std::string& db, const std::string& file,
                         std::optional<Micros> delay) {
  return test::runKilledAfter({FA_CLI_PATH, "import", "--db", db, file}, delay);
}

TEST(ImportKill, AnImportKilledAnywhereStoresAllOfTheFileOrNothing) {
  test::TempDir dir;
  const std::string original = dir.file("original.sdb");
  ASSERT_EQ("", schema::createDatabase(original, {"123456", {}}).error);
  {
    Register reg;
    ASSERT_TRUE(reg.open(original).ok());
    ASSERT_TRUE(
        addAsset(reg, {"电子设备", Date{2010, 1, 10}, std::nullopt, "打印机", "1", "7200", 1})
            .ok());
  }
  std::string csv = "资产类别,入厂日期,计提日期,固定资产名称,数量,原值,使用部门\n";
  for (int n = 0; n < kRows; ++n) {
    csv += "生产设备,2012-03-04,2012-04-01,机床" + std::to_string(n) + ",1,12000,生产部\n";
  }
  const std::string file = dir.file("assets.csv");
  test::writeFile(file, csv);
  const std::string db = dir.file("test.sdb");

  auto assetsAndEntries = [&] {
    Register reg;
    std::vector<std::string> names;
    std::vector<LogEntry> log;
    EXPECT_TRUE(reg.open(db).ok());
    EXPECT_TRUE(readAssetNames(reg, names).ok());
    EXPECT_TRUE(readChangeLog(reg, {}, log).ok());
    return std::pair<int, int>(static_cast<int>(names.size()), static_cast<int>(log.size()));
  };

  // The uncut import, timed.
  std::filesystem::copy_file(original, db);
  const Micros uncut = importKilledAfter(db, file, std::nullopt);
  ASSERT_GT(uncut.count(), 0);
  ASSERT_EQ((std::pair<int, int>(kRows + 1, kRows + 1)), assetsAndEntries());

  std::mt19937 random(20240615);
  int none = 0, all = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    std::filesystem::remove(db);
    std::filesystem::remove(db + "-journal");
    std::filesystem::copy_file(original, db);
    // Spread over 1.25 times the uncut run, each kill at a random place in its slot.
    const double slot = 1.25 * static_cast<double>(uncut.count()) / kKills;
    const Micros delay(static_cast<Micros::rep>(
        slot * (kill + std::uniform_real_distribution<double>(0, 1)(random))));
    importKilledAfter(db, file, delay);
    const std::pair<int, int> left = assetsAndEntries();
    SCOPED_TRACE(testing::Message() << "kill after " << delay.count() << " µs");
    const bool nothing = left == std::pair<int, int>(1, 1);
    const bool everything = left == std::pair<int, int>(kRows + 1, kRows + 1);
    EXPECT_TRUE(nothing || everything)
        << left.first << " assets, " << left.second << " log entries";
    none += left.first == 1;
    all += left.first == kRows + 1;
  }
  std::cout << "import of " << kRows << " rows, " << uncut.count() << " µs uncut, " << kKills
            << " kills: " << none << " left nothing, " << all << " everything" << std::endl;
}

}  // namespace
}  // namespace fa
