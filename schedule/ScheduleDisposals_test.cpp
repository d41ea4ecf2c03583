// The schedule honours disposals: month by month, a register with disposals
// gives exactly the schedule of the same register without them up to each
// disposal month, and after it the schedule of the register without the
// disposed asset (not listed, in no total).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "register/Assets.h"
#include "register/Disposals.h"
#include "register/Register.h"
#include "schedule/Schedule.h"
#include "store/Schema.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

// Every text of the three grids, row by row, and which grids show.
std::vector<std::string> scheduleTexts(Register& reg, const Date& month) {
  Schedule schedule(reg.db());
  schedule.recompute(month, Schedule::gridCategory(0));
  std::vector<std::string> texts;
  for (int g = 0; g < kScheduleGridCount; ++g) {
    const Grid& grid = schedule.grid(g);
    texts.push_back("grid " + std::to_string(g) + " rows " + std::to_string(grid.rowCount()));
    for (int r = 0; r < grid.rowCount(); ++r) {
      std::string line;
      for (int c = 0; c < grid.columnCount(); ++c) line += grid.text(r, c) + "|";
      texts.push_back(line + (schedule.isMarked(g, r) ? "marked" : ""));
    }
  }
  return texts;
}

TEST(ScheduleDisposals, AMonthShowsTheRegisterWithoutTheAssetsDisposedOfBeforeIt) {
  test::TempDir dir;
  const std::string path = dir.file("test.sdb");
  ASSERT_EQ("", schema::createDatabase(path, {"123456", {}}).error);
  Register reg(RegisterOptions{kBusyTimeoutMs, [] { return Moment{{2010, 9, 17}, 9, 0, 0}; }});
  ASSERT_TRUE(reg.open(path).ok());
  const AssetFields assets[] = {
      {"电子设备", Date{2010, 1, 10}, Date{2010, 1, 15}, "打印机", "2", "7200", 2},
      {"电子设备", Date{2010, 3, 1}, Date{2010, 3, 1}, "服务器", "1", "36000", 3},
      {"生产设备", Date{2010, 2, 1}, Date{2010, 2, 1}, "车床", "1", "120000", 4},
      {"运输设备", Date{2010, 5, 1}, Date{2010, 5, 1}, "货车", "1", "90000", 5},
  };
  for (const AssetFields& asset : assets) ASSERT_TRUE(addAsset(reg, asset).ok());
  reg.close();
  // The plain model's registers: the same file with the disposed assets deleted.
  const struct {
    const char* name;
    Date month;
  } disposals[] = {{"打印机", {2011, 3, 1}}, {"车床", {2011, 6, 1}}, {"货车", {2011, 3, 1}}};
  ASSERT_TRUE(reg.open(path).ok());
  for (const auto& d : disposals) {
    ASSERT_TRUE(disposeAsset(reg, {d.name, d.month, "报废", "", ""}).ok()) << d.name;
  }
  for (int m = 0; m < 12; ++m) {
    const Date month{2011, 1 + m, 1};
    const std::string model = dir.file("model" + std::to_string(m) + ".sdb");
    std::filesystem::copy_file(path, model);
    Register without;
    ASSERT_TRUE(without.open(model).ok());
    for (const auto& d : disposals) ASSERT_TRUE(undoDisposal(without, d.name).ok());
    for (const auto& d : disposals) {
      if (d.month < month) {
        ASSERT_TRUE(deleteAssets(without, d.name).ok());
      }
    }
    EXPECT_EQ(scheduleTexts(without, month), scheduleTexts(reg, month)) << "2011-" << 1 + m;
  }
  // Undone, the schedule is that of the register that never had disposals
  // (January's model: nothing was disposed of before January).
  const std::vector<std::string> disposedAfter = scheduleTexts(reg, {2011, 12, 1});
  for (const auto& d : disposals) ASSERT_TRUE(undoDisposal(reg, d.name).ok());
  Register never;
  ASSERT_TRUE(never.open(dir.file("model0.sdb")).ok());
  EXPECT_EQ(scheduleTexts(never, {2011, 12, 1}), scheduleTexts(reg, {2011, 12, 1}));
  EXPECT_NE(disposedAfter, scheduleTexts(reg, {2011, 12, 1}));
}

}  // namespace
}  // namespace fa
