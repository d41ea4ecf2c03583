// Speed of the schedule on large registers, side by side with yardsticks.
//
// A generated register of N assets spread over the three categories (made once
// and kept in FA_BENCH_DIR, default bench-data/ under the build directory):
//   Recompute       the full recompute in this process (three grids, totals,
//                   everything the window would show)
//   RecomputeClosed the same month once it is closed (结账): the grids rebuilt
//                   from what the close stored, checked first to show exactly
//                   what Recompute shows
//   RecomputeNext   the month after, on the register without a close
//   RecomputeAfterClosed
//                   the month after the closed one: computed from the register
//                   on what the closed month posted
//   CloseMonth      closing the month: the recompute and the write of its
//                   lines (/0 the file's first close, /1 the next month's
//                   close after it), each on a fresh copy of the register;
//                   growth_MB is what the close adds to the file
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
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchRegister.h"
#include "bench/ChildLauncher.h"
#include "register/Register.h"
#include "schedule/MonthClose.h"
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

// The month after the selected one: the first open month once the selected
// month is closed.
constexpr Date kNextMonth{2015, 7, 15};

// Everything a recompute leaves for the window, the print and the export to
// read (every cell's text and look, the rows' kinds and marks, the figures of
// the totals), as one 64-bit FNV-1a hash of the whole: two recomputes show
// the same when their hashes are equal. Hashed as it goes, so that the check
// adds nothing to the process's peak memory.
class Shown {
 public:
  explicit Shown(const Schedule& schedule) {
    addText(schedule.caption());
    add(schedule.visibleGrid());
    add(schedule.registerReadable() ? 1 : 0);
    for (const std::string& name : schedule.departments()) addText(name);
    for (const std::string& item : schedule.categoryList()) addText(item);
    for (int g = 0; g < 3; ++g) addGrid(schedule, g);
  }
  std::uint64_t hash() const { return m_hash; }

 private:
  void addBytes(std::string_view bytes) {
    for (const char c : bytes) {
      m_hash ^= static_cast<unsigned char>(c);
      m_hash *= 0x100000001b3ULL;
    }
    // A separator, so that "ab" + "c" differs from "a" + "bc".
    m_hash ^= 0x1f;
    m_hash *= 0x100000001b3ULL;
  }
  void addText(std::string_view text) { addBytes(text); }
  void add(long long value) { addBytes(std::to_string(value)); }
  void addReal(double value) {
    char number[40];
    std::snprintf(number, sizeof number, "%.17g", value);
    addBytes(number);
  }
  void addGrid(const Schedule& schedule, int g) {
    const Grid& grid = schedule.grid(g);
    add(schedule.assetCount(g));
    const GridMonthFigures& figures = schedule.monthFigures(g);
    for (const double value : figures.departments) addReal(value);
    addReal(figures.monthly);
    addReal(figures.withoutDepartment);
    add(grid.rowCount());
    add(grid.columnCount());
    add(grid.headerRows());
    add(grid.headerBackground());
    add(grid.visible() ? 1 : 0);
    addText(grid.printTitle());
    for (int c = 0; c < grid.columnCount(); ++c) add(grid.columnWidth(c));
    for (const CellRange& m : grid.merges()) {
      add(m.firstRow), add(m.firstColumn), add(m.lastRow), add(m.lastColumn);
    }
    for (int r = 0; r < grid.rowCount(); ++r) {
      add(static_cast<int>(schedule.rowKind(g, r)));
      add(schedule.isMarked(g, r) ? 1 : 0);
      for (int c = 0; c < grid.columnCount(); ++c) {
        addText(grid.textView(r, c));
        add(grid.background(r, c));
        add(grid.displayBackground(r, c));
        add(grid.textColour(r, c));
        add(grid.fontStyle(r, c));
        add(static_cast<int>(grid.alignment(r, c)));
        add(grid.wordWrap(r, c) ? 1 : 0);
      }
    }
  }

  std::uint64_t m_hash = 0xcbf29ce484222325ULL;
};

// The hash of what the schedule of `selected` shows on the register at
// `path`; none when it cannot be read.
std::optional<std::uint64_t> shownOn(const std::string& path, const Date& selected) {
  SqliteDB db;
  if (!db.open(path, false, SqliteDB::Mode::ReadOnly)) return std::nullopt;
  Schedule schedule(db);
  schedule.recompute(selected, "电子设备");
  if (!schedule.registerReadable()) return std::nullopt;
  return Shown(schedule).hash();
}

// Recomputes `selected` on the register at `path` again and again, in this
// process, as the window does when the date changes. `check` is asked once,
// after the first recompute, and its error (if any) ends the case.
template <typename Check>
void runRecompute(benchmark::State& state, const std::string& path, const Date& selected,
                  Check check) {
  const int count = static_cast<int>(state.range(0));
  SqliteDB db;
  if (path.empty() || !db.open(path, false, SqliteDB::Mode::ReadOnly)) {
    state.SkipWithError("cannot make the register");
    return;
  }
  Schedule schedule(db);
  schedule.recompute(selected, "电子设备");
  if (const std::string error = check(schedule); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    schedule.recompute(selected, "电子设备");
  }
  const int listed = schedule.assetCount(0) + schedule.assetCount(1) + schedule.assetCount(2);
  if (listed == 0 || listed > count) state.SkipWithError("the schedule lists no assets");
  state.counters["listed"] = listed;
  state.counters["process_peak_MB"] = processPeakMegabytes();
  state.SetItemsProcessed(state.iterations() * count);
}

std::string noCheck(const Schedule&) { return {}; }

void BM_Recompute(benchmark::State& state) {
  runRecompute(state, benchRegister(static_cast<int>(state.range(0))), kSelected, noCheck);
}

// The selected month once closed: it must show byte for byte what the
// recompute of the register shows, or its time means nothing.
void BM_RecomputeClosed(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string path = closedBenchRegister(count, kSelected);
  runRecompute(state, path, kSelected, [&](const Schedule& schedule) -> std::string {
    if (!schedule.closedPeriod()) return "the month is not closed";
    const std::optional<std::uint64_t> open = shownOn(benchRegister(count), kSelected);
    if (!open || Shown(schedule).hash() != *open) {
      return "the closed month does not show what its recompute showed";
    }
    return {};
  });
}

void BM_RecomputeNext(benchmark::State& state) {
  runRecompute(state, benchRegister(static_cast<int>(state.range(0))), kNextMonth, noCheck);
}

// The month after the closed one. Nothing changed after the close, so it
// should show what the same month shows on the register without a close;
// same_as_unclosed tells (1) or not (0).
void BM_RecomputeAfterClosed(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string path = closedBenchRegister(count, kSelected);
  bool same = false;
  runRecompute(state, path, kNextMonth, [&](const Schedule& schedule) -> std::string {
    if (schedule.closedPeriod() || !schedule.lastClosedMonth()) {
      return "the month before is not closed, or this one is";
    }
    same = Shown(schedule).hash() == shownOn(benchRegister(count), kNextMonth);
    return {};
  });
  state.counters["same_as_unclosed"] = same ? 1 : 0;
}

// Closing a month on a fresh copy of the register each time (the copy is not
// timed): range(1) 0 closes the selected month as the file's first close,
// 1 the month after it on the register where the selected month is closed.
void BM_CloseMonth(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool next = state.range(1) == 1;
  const std::string source = next ? closedBenchRegister(count, kSelected) : benchRegister(count);
  if (source.empty()) return state.SkipWithError("cannot make the register");
  const std::filesystem::path copy = source + ".close-copy";
  const Date month = next ? kNextMonth : kSelected;
  const auto before = static_cast<double>(std::filesystem::file_size(source));
  double growth = 0;
  int lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
    {
      Register reg;
      if (!reg.open(copy.string()).ok()) return state.SkipWithError("cannot open the copy");
      state.ResumeTiming();
      const Outcome closed = closeMonth(reg, month);
      state.PauseTiming();
      if (!closed.ok()) return state.SkipWithError("the close failed");
      lines = closed.rows;
    }
    growth = static_cast<double>(std::filesystem::file_size(copy)) - before;
    state.ResumeTiming();
  }
  std::filesystem::remove(copy);
  state.counters["lines"] = lines;
  state.counters["growth_MB"] = growth / (1024.0 * 1024.0);
  state.counters["process_peak_MB"] = processPeakMegabytes();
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
    if (count <= 100'000) {
      // A closed month stores its lines, about 160 bytes a line: at a million
      // assets each close would add some 150 MB to a file of 140 MB, and the
      // close is timed on a fresh copy of that file each time.
      benchmark::RegisterBenchmark("RecomputeClosed", fa::BM_RecomputeClosed)
          ->Arg(count)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("RecomputeNext", fa::BM_RecomputeNext)
          ->Arg(count)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("RecomputeAfterClosed", fa::BM_RecomputeAfterClosed)
          ->Arg(count)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("CloseMonth", fa::BM_CloseMonth)
          ->Args({count, 0})
          ->Args({count, 1})
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
    }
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
