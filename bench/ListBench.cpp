// The register's list as a workbook (register --format xlsx) on a register
// of 100,000 assets, against the schedule's workbook export of the same
// register: one month recomputed and each of its three grids exported, as
// export does for each category. Both read the register in every iteration.
// Target: the list costs no more than the export (ratio at most 1).
// Iteration time is the list's; the counters give both and their ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/BenchRegister.h"
#include "register/Import.h"
#include "register/Register.h"
#include "reports/ListWorkbook.h"
#include "reports/WorkbookExport.h"
#include "schedule/Schedule.h"

namespace fa {
namespace {

constexpr int kAssets = 100000;
constexpr Date kSelected{2015, 6, 15};

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The register listed and written as a workbook; false when either failed.
bool listWorkbook(const std::string& path, const std::string& out, std::string& error) {
  Register reg;
  TextTable list;
  if (!reg.open(path).ok() || !readAssetList(reg, list).ok()) {
    error = "cannot read the register";
    return false;
  }
  error = writeListWorkbook(out, list).error;
  return error.empty();
}

// One month recomputed and its three grids exported.
bool exportSchedule(const std::string& path, const std::string& dir, std::string& error,
                    long& lines) {
  SqliteDB db;
  if (!db.open(path, false, SqliteDB::Mode::ReadOnly)) {
    error = "cannot open the register";
    return false;
  }
  Schedule schedule(db);
  schedule.recompute(kSelected, kNoCategoryChosen);
  lines = 0;
  for (int g = 0; g < kScheduleGridCount; ++g) {
    ReportInputs in;
    in.grid = &schedule.grid(g);
    in.rows = &schedule.rowKinds(g);
    in.gridIndex = g;
    in.heading = "某某电子有限公司";
    in.category = schedule.categoryName(g);
    in.month = kSelected;
    in.departments = schedule.departments();
    ExportFiles files = exportFilesIn(dir, kSelected);
    files.templatePath = FA_TEMPLATE_PATH;
    files.resultPath = dir + "/export-" + std::to_string(g) + ".xlsx";
    const Status result = exportWorkbook(in, files);
    if (!result.ok()) {
      error = exportFailureLine(result, files);
      return false;
    }
    lines += schedule.assetCount(g);
  }
  return true;
}

void BM_ListWorkbookAgainstExport100k(benchmark::State& state) {
  const std::string path = benchRegister(kAssets);
  if (path.empty()) {
    state.SkipWithError("cannot make the register");
    return;
  }
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "fa-list-bench";
  std::filesystem::create_directories(dir);
  const std::string list = (dir / "list.xlsx").string();
  double listSeconds = 0, exportSeconds = 0;
  long lines = 0;
  for (auto _ : state) {
    std::string error;
    Clock::time_point start = Clock::now();
    if (!listWorkbook(path, list, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    const double listed = secondsSince(start);
    start = Clock::now();
    if (!exportSchedule(path, dir.string(), error, lines)) {
      state.SkipWithError(error.c_str());
      break;
    }
    exportSeconds += secondsSince(start);
    listSeconds += listed;
    state.SetIterationTime(listed);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["list_ms"] = listSeconds * 1000 / n;
  state.counters["export_ms"] = exportSeconds * 1000 / n;
  state.counters["ratio"] = listSeconds / exportSeconds;
  state.counters["list_MB"] = std::filesystem::file_size(list) / 1048576.0;
  state.counters["lines_exported"] = static_cast<double>(lines);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ListWorkbookAgainstExport100k)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
}  // namespace fa

BENCHMARK_MAIN();
