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
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchRegister.h"
#include "schedule/Schedule.h"
#include "store/GbkCodec.h"
#include "store/Schema.h"

extern char** environ;

namespace fa {
namespace {

constexpr Date kSelected{2015, 6, 15};

std::string gbk(const char* utf8) { return *gbk::fromUtf8(utf8); }

struct ChildRun {
  double seconds = 0;
  double cpuSeconds = 0;
  double peakMegabytes = 0;
  int ok = 0;
};

// Starts programs on behalf of the benchmarks from a small process forked
// before anything large is allocated. Linux carries a process's peak memory
// across exec, so a program started straight from this (by then large)
// process would report this process's peak as its own.
class Launcher {
 public:
  static Launcher& instance() {
    static Launcher launcher;
    return launcher;
  }

  // Runs a program with its standard output sent to /dev/null.
  ChildRun run(const std::vector<std::string>& args) {
    ChildRun result;
    std::string request;
    const auto put = [&](std::uint32_t n) { request.append(reinterpret_cast<char*>(&n), 4); };
    put(static_cast<std::uint32_t>(args.size()));
    for (const std::string& a : args) {
      put(static_cast<std::uint32_t>(a.size()));
      request += a;
    }
    if (!writeAll(m_requests, request.data(), request.size()) ||
        !readAll(m_replies, &result, sizeof result)) {
      result.ok = 0;
    }
    return result;
  }

 private:
  Launcher() {
    int requests[2], replies[2];
    if (pipe(requests) != 0 || pipe(replies) != 0) std::abort();
    if (fork() == 0) {
      close(requests[1]);
      close(replies[0]);
      serve(requests[0], replies[1]);
      _exit(0);
    }
    close(requests[0]);
    close(replies[1]);
    m_requests = requests[1];
    m_replies = replies[0];
  }

  static bool writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
      const ssize_t n = write(fd, p, size);
      if (n <= 0) return false;
      p += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }
  static bool readAll(int fd, void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
      const ssize_t n = read(fd, p, size);
      if (n <= 0) return false;
      p += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }

  [[noreturn]] static void serve(int requests, int replies) {
    for (;;) {
      std::uint32_t count = 0;
      if (!readAll(requests, &count, 4)) _exit(0);
      std::vector<std::string> args(count);
      for (std::string& a : args) {
        std::uint32_t size = 0;
        if (!readAll(requests, &size, 4)) _exit(0);
        a.resize(size);
        if (size > 0 && !readAll(requests, a.data(), size)) _exit(0);
      }
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
      ChildRun run;
      const auto start = std::chrono::steady_clock::now();
      pid_t pid = 0;
      if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        struct rusage usage {};
        if (wait4(pid, &status, 0, &usage) == pid) {
          run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
          run.peakMegabytes = usage.ru_maxrss / 1024.0;
          run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 +
                           usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
        }
      }
      run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      posix_spawn_file_actions_destroy(&actions);
      if (!writeAll(replies, &run, sizeof run)) _exit(0);
    }
  }

  int m_requests = -1;
  int m_replies = -1;
};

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
  benchmark::RegisterBenchmark("EmptyStartVsShell", fa::BM_EmptyStartVsShell)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
