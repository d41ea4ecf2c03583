// Speed of the month-end reports on a large register, beside the recompute
// they are measured against (each benchmark runs its sizes in turn, so that a
// busy machine slows them alike):
//   Recompute        one month's full recompute (three grids, totals)
//   Allocation       the allocation table read from a recomputed schedule
//                    (the window's case: the schedule is already there)
//   RecomputeAndAllocation  both, as the command-line tool does them
//   YearView         the year view: one pass over the register for twelve
//                    months
// Targets: Allocation costs no more than a recompute (it reads the totals and
// the lines once), YearView at most 1.5 times one recompute.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchRegister.h"
#include "schedule/MonthSummary.h"
#include "schedule/Schedule.h"
#include "schedule/YearSummary.h"

namespace fa {
namespace {

constexpr Date kSelected{2015, 6, 15};

bool openRegister(benchmark::State& state, SqliteDB& db) {
  const std::string path = benchRegister(static_cast<int>(state.range(0)));
  if (path.empty() || !db.open(path, false, SqliteDB::Mode::ReadOnly)) {
    state.SkipWithError("cannot make the register");
    return false;
  }
  return true;
}

void BM_Recompute(benchmark::State& state) {
  SqliteDB db;
  if (!openRegister(state, db)) return;
  Schedule schedule(db);
  for (auto _ : state) schedule.recompute(kSelected, kNoCategoryChosen);
}

void BM_Allocation(benchmark::State& state) {
  SqliteDB db;
  if (!openRegister(state, db)) return;
  Schedule schedule(db);
  schedule.recompute(kSelected, kNoCategoryChosen);
  double total = 0;
  for (auto _ : state) {
    const Allocation a = allocationOf(schedule);
    total += a.cells[kAllocationTotalRow][kAllocationTotalColumn];
  }
  if (total == 0) state.SkipWithError("no depreciation in the month");
}

void BM_RecomputeAndAllocation(benchmark::State& state) {
  SqliteDB db;
  if (!openRegister(state, db)) return;
  Schedule schedule(db);
  for (auto _ : state) {
    schedule.recompute(kSelected, kNoCategoryChosen);
    benchmark::DoNotOptimize(allocationOf(schedule));
  }
}

void BM_YearView(benchmark::State& state) {
  SqliteDB db;
  if (!openRegister(state, db)) return;
  for (auto _ : state) {
    const YearSummary year = yearSummary(db, kSelected.year, {2015, 6, 15});
    if (!year.readable) state.SkipWithError("the register cannot be read");
    benchmark::DoNotOptimize(year.total.monthly[kScheduleGridCount]);
  }
}

}  // namespace
}  // namespace fa

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (const int count : {10'000, 100'000}) {
    benchmark::RegisterBenchmark("Recompute", fa::BM_Recompute)
        ->Arg(count)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Allocation", fa::BM_Allocation)
        ->Arg(count)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RecomputeAndAllocation", fa::BM_RecomputeAndAllocation)
        ->Arg(count)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("YearView", fa::BM_YearView)
        ->Arg(count)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
