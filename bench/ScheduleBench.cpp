// Speed of the schedule on large registers, side by side with yardsticks.
//
// A generated register of N assets spread over the three categories (made once
// and kept in FA_BENCH_DIR, default bench-data/ under the build directory):
//   Recompute       the full recompute in this process (three grids, totals,
//                   everything the window would show)
//   CliVsFloor      fixed-assets-cli schedule with its output to /dev/null, run
//                   in turn with schedule_floor (the least a program can do to
//                   print the same per-asset figures: one pass through the
//                   SQLite C API, no grid, no totals); ratio_cpu and
//                   ratio_wall are the product's time over the floor's
//   Sqlite3Shell    the sqlite3 shell computing months elapsed, accumulated,
//                   net and monthly amounts of the same rows with printf
// and, once, EmptyStartVsShell: the schedule of a register without assets
// against the sqlite3 shell opening the same file and answering one query,
// which is what starting a program and reading a row costs at the least.
// The child-process benchmarks report the child's wall time and its peak
// resident memory (peak_MB); Recompute reports this process's peak so far.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchRegister.h"
#include "bench/ChildLauncher.h"
#include "schedule/Schedule.h"
#include "store/GbkCodec.h"
#include "store/Schema.h"

namespace fa {
namespace {

constexpr Date kSelected{2015, 6, 15};

std::string gbk(const char* utf8) { return *gbk::fromUtf8(utf8); }

double processPeakMegabytes() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

void BM_Recompute(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string path = benchRegister(count);
  SqliteDB db;
  if (path.empty() || !db.open(path, false, SqliteDB::Mode::ReadOnly)) {
    state.SkipWithError("cannot make the register");
    return;
  }
  Schedule schedule(db);
  for (auto _ : state) {
    schedule.recompute(kSelected, "电子设备");
  }
  const int listed = schedule.assetCount(0) + schedule.assetCount(1) + schedule.assetCount(2);
  if (listed == 0 || listed > count) state.SkipWithError("the schedule lists no assets");
  state.counters["listed"] = listed;
  state.counters["process_peak_MB"] = processPeakMegabytes();
  state.SetItemsProcessed(state.iterations() * count);
}

void runChildBenchmark(benchmark::State& state, const std::vector<std::string>& args) {
  double peak = 0;
  double cpu = 0;
  for (auto _ : state) {
    const ChildRun run = Launcher::instance().run(args);
    if (!run.ok) {
      state.SkipWithError(("failed: " + args[0]).c_str());
      return;
    }
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakMegabytes);
    cpu += run.cpuSeconds;
  }
  state.counters["peak_MB"] = peak;
  // CPU time of the child: steadier than wall time on a shared machine.
  state.counters["child_cpu_ms"] =
      benchmark::Counter(cpu * 1000 / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Runs the product and its yardstick in turn, one of each per iteration, so
// that a machine that slows down slows both alike. The iteration time is the
// product's; the counters give both and their ratios.
void runPairBenchmark(benchmark::State& state, const std::vector<std::string>& product,
                      const std::vector<std::string>& yardstick) {
  ChildRun productSum, yardstickSum;
  double peak = 0;
  for (auto _ : state) {
    const ChildRun y = Launcher::instance().run(yardstick);
    const ChildRun p = Launcher::instance().run(product);
    if (!p.ok || !y.ok) {
      state.SkipWithError(("failed: " + (p.ok ? yardstick : product)[0]).c_str());
      return;
    }
    state.SetIterationTime(p.seconds);
    productSum.seconds += p.seconds;
    productSum.cpuSeconds += p.cpuSeconds;
    yardstickSum.seconds += y.seconds;
    yardstickSum.cpuSeconds += y.cpuSeconds;
    peak = std::max(peak, p.peakMegabytes);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["peak_MB"] = peak;
  state.counters["child_cpu_ms"] = productSum.cpuSeconds * 1000 / n;
  state.counters["yardstick_cpu_ms"] = yardstickSum.cpuSeconds * 1000 / n;
  state.counters["ratio_cpu"] = productSum.cpuSeconds / yardstickSum.cpuSeconds;
  state.counters["ratio_wall"] = productSum.seconds / yardstickSum.seconds;
}

void BM_CliVsFloor(benchmark::State& state) {
  const std::string path = benchRegister(static_cast<int>(state.range(0)));
  if (path.empty()) return state.SkipWithError("cannot make the register");
  runPairBenchmark(state, {FA_CLI_PATH, "schedule", "--db", path, "--month", "2015-06"},
                   {FA_FLOOR_PATH, path, "2015", "6"});
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same with plans of the assets' own: range(1) is a BenchPlans.
void BM_CliVsFloorPlanned(benchmark::State& state) {
  const std::string path =
      benchRegister(static_cast<int>(state.range(0)), static_cast<BenchPlans>(state.range(1)));
  if (path.empty()) return state.SkipWithError("cannot make the register");
  runPairBenchmark(state, {FA_CLI_PATH, "schedule", "--db", path, "--month", "2015-06"},
                   {FA_FLOOR_PATH, path, "2015", "6"});
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_EmptyStartVsShell(benchmark::State& state) {
  const std::string path = benchRegister(0);
  if (path.empty()) return state.SkipWithError("cannot make the register");
  runPairBenchmark(state, {FA_CLI_PATH, "schedule", "--db", path, "--month", "2015-06"},
                   {"sqlite3", path, "SELECT count(*) FROM sqlite_master"});
}

// The yardstick: the same figures of the same rows, computed and printed by
// the sqlite3 shell.
void BM_Sqlite3Shell(benchmark::State& state) {
  const std::string path = benchRegister(static_cast<int>(state.range(0)));
  if (path.empty()) return state.SkipWithError("cannot make the register");
  const std::string sql =
      gbk("SELECT printf('%s\t%d\t%.2f\t%.2f\t%.2f', 固定资产名称, m, m * r, 原值 - m * r, r) "
          "FROM (SELECT 固定资产名称, 原值, round(月折旧额2, 2) AS r, "
          "(2015 - CAST(substr(计提日期, 1, 4) AS INTEGER)) * 12 + "
          "(6 - CAST(substr(计提日期, 5, 2) AS INTEGER)) AS m "
          "FROM 记录表 WHERE 入厂日期 <= '20150631')");
  runChildBenchmark(state, {"sqlite3", path, sql});
}

}  // namespace
}  // namespace fa

// Sizes run in turn, the ways of each side by side, so that a busy machine
// slows them alike.
int main(int argc, char** argv) {
  fa::Launcher::instance();
  benchmark::Initialize(&argc, argv);
  for (const int count : {10'000, 100'000, 1'000'000}) {
    benchmark::RegisterBenchmark("Recompute", fa::BM_Recompute)
        ->Arg(count)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CliVsFloor", fa::BM_CliVsFloor)
        ->Arg(count)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Sqlite3Shell", fa::BM_Sqlite3Shell)
        ->Arg(count)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  // 1: every asset on its category's settings; 2: a third by an accelerated method.
  benchmark::RegisterBenchmark("CliVsFloorPlanned", fa::BM_CliVsFloorPlanned)
      ->Args({100'000, 1})
      ->Args({100'000, 2})
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("EmptyStartVsShell", fa::BM_EmptyStartVsShell)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
