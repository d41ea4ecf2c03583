// Speed of bringing a register in, beside the sqlite3 shell's own import.
//
// The file is the register list (资产清单) of the generated 100,000-asset
// register (quantities without their unit), written as CSV once into the
// benchmark directory. Each round:
//   import     fixed-assets-cli import of the file into a new register: read,
//              every row checked, stored with its amounts and log entry in one
//              transaction (a child process, wall time)
//   shell      the sqlite3 shell's `.import` of the same file into a bare
//              table of a new database (a child process, wall time)
//   plan       the checking alone (planImport of the table read, in this
//              process): what the shell does not do at all
// ratio = (import − plan) / shell: what our import costs beyond its checks,
// in shell imports; the goal is at most 2. ratio_checked = import / (shell +
// plan): the whole import against a shell import that also checked the rows
// as ours does. ratio_whole = import / shell.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchRegister.h"
#include "bench/ChildLauncher.h"
#include "formats/CsvTable.h"
#include "register/Import.h"
#include "register/Register.h"
#include "store/Schema.h"

namespace fa {
namespace {

constexpr int kAssets = 100000;

namespace fs = std::filesystem;

// The list of the generated register as a CSV file, made once.
std::string listFile() {
  static const std::string path = [] {
    const std::string source = benchRegister(kAssets);
    if (source.empty()) return std::string();
    const std::string file = (fs::path(source).parent_path() / "import-100000.csv").string();
    if (fs::exists(file)) return file;
    Register reg;
    TextTable list;
    if (!reg.open(source).ok() || !readAssetList(reg, list).ok()) return std::string();
    // The generated register stores quantities with their unit ("1台"), as
    // older files do; the record page, and so the import, takes digits only.
    for (TextTable::Row& row : list.rows) {
      std::string& quantity = row.cells[4];
      quantity.erase(quantity.find_first_not_of("0123456789"));
    }
    std::ofstream(file, std::ios::binary) << csvOfTable(list);
    return file;
  }();
  return path;
}

void ImportVsShell(benchmark::State& state) {
  Launcher::instance();  // forked while this process is still small
  const std::string file = listFile();
  if (file.empty()) {
    state.SkipWithError("cannot make the register list");
    return;
  }
  const fs::path dir = fs::path(file).parent_path();
  const std::string empty = (dir / "import-empty.sdb").string();
  const std::string target = (dir / "import-target.sdb").string();
  const std::string shellTarget = (dir / "import-shell.db").string();
  fs::remove(empty);
  if (!schema::createDatabase(empty, {"123456", {}}).ok()) {
    state.SkipWithError("cannot make an empty register");
    return;
  }
  std::ostringstream bytes;
  bytes << std::ifstream(file, std::ios::binary).rdbuf();
  TextTable table;
  if (!readCsvTable(bytes.str(), table).error.empty()) {
    state.SkipWithError("cannot read the list back");
    return;
  }
  double import = 0, shell = 0, plan = 0;
  for (auto _ : state) {
    fs::copy_file(empty, target, fs::copy_options::overwrite_existing);
    fs::remove(shellTarget);
    const ChildRun ours = Launcher::instance().run({FA_CLI_PATH, "import", "--db", target, file});
    const ChildRun theirs =
        Launcher::instance().run({"sqlite3", shellTarget, ".mode csv", ".import " + file + " t"});
    if (!ours.ok || !theirs.ok) {
      state.SkipWithError("an import failed");
      return;
    }
    Register reg;
    ImportPlan planned;
    const auto start = std::chrono::steady_clock::now();
    if (!reg.open(empty).ok() || !planImport(reg, table, planned).ok() || !planned.ok()) {
      state.SkipWithError("the plan failed");
      return;
    }
    plan += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    import += ours.seconds;
    shell += theirs.seconds;
    state.SetIterationTime(ours.seconds);
  }
  const double rounds = static_cast<double>(state.iterations());
  state.counters["import_s"] = import / rounds;
  state.counters["shell_s"] = shell / rounds;
  state.counters["plan_s"] = plan / rounds;
  state.counters["ratio"] = (import - plan) / shell;
  state.counters["ratio_checked"] = import / (shell + plan);
  state.counters["ratio_whole"] = import / shell;
}
BENCHMARK(ImportVsShell)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace fa

BENCHMARK_MAIN();
