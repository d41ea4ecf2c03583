// Speed of the month-end reports on a large register, beside the recompute
// they are measured against (each benchmark runs its sizes in turn, so that a
// busy machine slows them alike):
//   Recompute        one month's full recompute (three grids, totals)
//   Allocation       the allocation table read from a recomputed schedule
//                    (the window's case: the schedule is already there)
//   RecomputeAndAllocation  both, as the command-line tool does them
//   YearView         the year view: one pass over the register for twelve
//                    months
//   TaxWorksheet     the year's A105080 worksheet: one pass, each line's
//                    twelve months as the schedules show them, and its tax
//   AssetTaxYears    one asset's tax years (a pass over the register per year)
// Targets: Allocation costs no more than a recompute (it reads the totals and
// the lines once), YearView at most 1.5 times one recompute; the worksheet,
// which writes every line's figures as the grids do, twelve recomputes at
// most (what working it out from the month's schedules would cost).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchRegister.h"
#include "schedule/MonthSummary.h"
#include "schedule/Schedule.h"
#include "schedule/TaxWorksheet.h"
#include "schedule/YearSummary.h"
#include "store/SqliteDataset.h"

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

void BM_TaxWorksheet(benchmark::State& state) {
  SqliteDB db;
  if (!openRegister(state, db)) return;
  for (auto _ : state) {
    TaxWorksheet sheet;
    if (!taxWorksheet(db, kSelected.year, sheet).ok()) state.SkipWithError("not read");
    benchmark::DoNotOptimize(sheet.rows.front().cells[1]);
  }
}

void BM_AssetTaxYears(benchmark::State& state) {
  SqliteDB db;
  if (!openRegister(state, db)) return;
  SqliteDataset first = db.query("SELECT 固定资产名称 FROM 记录表 ORDER BY _ROWID_ LIMIT 1");
  std::string name;
  if (!first.next() || !first.readField(1, name)) {
    state.SkipWithError("no asset");
    return;
  }
  first.close();
  for (auto _ : state) {
    std::vector<TaxAssetYear> years;
    if (!assetTaxYears(db, name, years).ok() || years.empty()) state.SkipWithError("no years");
    benchmark::DoNotOptimize(years.data());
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
    benchmark::RegisterBenchmark("TaxWorksheet", fa::BM_TaxWorksheet)
        ->Arg(count)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("AssetTaxYears", fa::BM_AssetTaxYears)
        ->Arg(count)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
