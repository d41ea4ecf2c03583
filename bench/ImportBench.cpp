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
//
// ImportListPeak: the peak memory of reading and checking the same list as CSV
// and as a workbook (import --dry-run). ImportBomb: files of a few hundred KB
// that claim gigabytes (empty cells, shared texts nobody shows, a merge over a
// whole sheet, a CSV of commas): wall time and peak memory of their import.
// ratio = (import − plan) / shell: what our import costs beyond its checks,
// in shell imports; the goal is at most 2. ratio_checked = import / (shell +
// plan): the whole import against a shell import that also checked the rows
// as ours does. ratio_whole = import / shell.

#include <benchmark/benchmark.h>

#include <algorithm>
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
#include "formats/ZipPackage.h"
#include "register/Import.h"
#include "register/Register.h"
#include "reports/ListWorkbook.h"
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
  double import = 0, shell = 0, plan = 0, peak = 0;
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
    peak = std::max(peak, ours.peakMegabytes);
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
  state.counters["import_peak_MB"] = peak;
}
BENCHMARK(ImportVsShell)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The list of the generated register as a workbook, made once from the CSV.
std::string listWorkbook() {
  static const std::string path = [] {
    const std::string csv = listFile();
    if (csv.empty()) return std::string();
    const std::string file = (fs::path(csv).parent_path() / "import-100000.xlsx").string();
    if (fs::exists(file)) return file;
    std::ostringstream bytes;
    bytes << std::ifstream(csv, std::ios::binary).rdbuf();
    TextTable list;
    if (!readCsvTable(bytes.str(), list).ok() || !writeListWorkbook(file, list).ok())
      return std::string();
    return file;
  }();
  return path;
}

// Peak memory and wall time of reading and checking the 100,000-row list
// (import --dry-run into an empty register): arg 0 the CSV file, 1 the
// workbook.
void ImportListPeak(benchmark::State& state) {
  Launcher::instance();
  const std::string file = state.range(0) == 0 ? listFile() : listWorkbook();
  if (file.empty()) {
    state.SkipWithError("cannot make the register list");
    return;
  }
  const std::string empty = (fs::path(file).parent_path() / "import-peak.sdb").string();
  fs::remove(empty);
  if (!schema::createDatabase(empty, {"123456", {}}).ok()) {
    state.SkipWithError("cannot make an empty register");
    return;
  }
  double peak = 0;
  for (auto _ : state) {
    const ChildRun run =
        Launcher::instance().run({FA_CLI_PATH, "import", "--dry-run", "--db", empty, file});
    if (!run.ok) {
      state.SkipWithError("the dry run failed");
      return;
    }
    peak = std::max(peak, run.peakMegabytes);
    state.SetIterationTime(run.seconds);
  }
  state.counters["peak_MB"] = peak;
}
BENCHMARK(ImportListPeak)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Files that claim far more than they hold, as an attacker would make them:
// each must be read (or refused) in about a second and little memory, by
// what it holds. Made once in the benchmark directory.
struct Bomb {
  const char* name;
  std::string (*make)();
};

std::string workbookOf(const std::string& sheetData, const std::string& strings) {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string rels = "http://schemas.openxmlformats.org/package/2006/relationships";
  const std::string contentTypes =
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";
  const std::string root = "<Relationships xmlns=\"" + rels +
                           "\"><Relationship Id=\"rId1\" Type=\"" + rel +
                           "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
  const std::string workbook = "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                               "\"><sheets><sheet name=\"s\" sheetId=\"1\" r:id=\"rId1\"/>"
                               "</sheets></workbook>";
  const std::string workbookRels =
      "<Relationships xmlns=\"" + rels + "\"><Relationship Id=\"rId1\" Type=\"" + rel +
      "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId3\" Type=\"" + rel +
      "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
  const std::string sheet =
      "<worksheet xmlns=\"" + main + "\"><sheetData>" + sheetData + "</worksheet>";
  const std::string sst = "<sst xmlns=\"" + main + "\">" + strings + "</sst>";
  std::string archive;
  makeZip({{"[Content_Types].xml", contentTypes},
           {"_rels/.rels", root},
           {"xl/workbook.xml", workbook},
           {"xl/_rels/workbook.xml.rels", workbookRels},
           {"xl/sharedStrings.xml", sst},
           {"xl/worksheets/sheet1.xml", sheet}},
          archive);
  return archive;
}

const std::string kCaptions =
    R"(<row r="1"><c r="A1" t="inlineStr"><is><t>资产类别</t></is></c></row>)";

std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

const Bomb kBombs[] = {
    // Empty cells: 300 MB of <c/>, in rows of 16,000.
    {"empty-cells.xlsx",
     [] {
       const std::string row = "<row>" + repeated("<c/>", 16000) + "</row>";
       return workbookOf(kCaptions + repeated(row, 4600) + "</sheetData>", "");
     }},
    // Shared texts no cell shows: 400 MB of <si/>.
    {"empty-strings.xlsx",
     [] {
       return workbookOf(kCaptions + R"(<row r="2"><c r="A2" t="s"><v>0</v></c></row></sheetData>)",
                         "<si><t>x</t></si>" + repeated("<si/>", 80'000'000));
     }},
    // One merge over a whole sheet, a text at its top and at its bottom.
    {"merge.xlsx",
     [] {
       return workbookOf(
           kCaptions +
               R"(<row r="2"><c r="A2" t="inlineStr"><is><t>电子设备</t></is></c></row>)"
               R"(<row r="1048576"><c r="A1048576" t="inlineStr"><is><t>x</t></is></c></row>)"
               R"(</sheetData><mergeCells><mergeCell ref="A2:G1048576"/></mergeCells>)",
           "");
     }},
    // Commas: 150 MB of empty fields.
    {"commas.csv", [] { return "资产类别\r\n" + std::string(150u << 20, ','); }},
};

void ImportBomb(benchmark::State& state) {
  Launcher::instance();
  const Bomb& bomb = kBombs[state.range(0)];
  const std::string source = listFile();
  if (source.empty()) {
    state.SkipWithError("no benchmark directory");
    return;
  }
  const fs::path dir = fs::path(source).parent_path();
  const std::string file = (dir / ("bomb-" + std::string(bomb.name))).string();
  if (!fs::exists(file)) std::ofstream(file, std::ios::binary) << bomb.make();
  const std::string empty = (dir / "import-bomb.sdb").string();
  fs::remove(empty);
  if (!schema::createDatabase(empty, {"123456", {}}).ok()) {
    state.SkipWithError("cannot make an empty register");
    return;
  }
  state.SetLabel(bomb.name);
  double peak = 0;
  for (auto _ : state) {
    // Read and refused or planned: either way it must end, and soon.
    const ChildRun run =
        Launcher::instance().run({FA_CLI_PATH, "import", "--dry-run", "--db", empty, file});
    peak = std::max(peak, run.peakMegabytes);
    state.SetIterationTime(run.seconds);
  }
  state.counters["file_KB"] = static_cast<double>(fs::file_size(file)) / 1024.0;
  state.counters["peak_MB"] = peak;
}
BENCHMARK(ImportBomb)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
}  // namespace fa

BENCHMARK_MAIN();
