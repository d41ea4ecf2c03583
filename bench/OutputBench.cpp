// Report output on a register of 100,000 assets: the workbook export and
// the PDF of the same grid. Peak memory is the process's high-water mark
// (grid included); run one benchmark per process to read it for that one:
//   output_bench --benchmark_filter=Export
//   output_bench --benchmark_filter=Pdf

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QGuiApplication>
#include <QPrinter>
#include <filesystem>
#include <string>

#include "register/Amount.h"
#include "reports/PrintLayout.h"
#include "reports/WorkbookExport.h"
#include "schedule/RowKinds.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleLine.h"

namespace fa {
namespace {

// Shared by bigGrid() and bigGridRows(), which must agree row for row: a change to the row layout
// or to the every-seventh marking in one has to be made in the other.
constexpr int kAssets = 100000;

// A grid laid out as the schedule lays out the 运输设备 grid: two header rows,
// the asset lines (every seventh marked), the own total row, a separator,
// two other categories' totals and the grand total.
const Grid& bigGrid() {
  // Built once, on the first call, and kept until the process ends. Both benchmarks call this
  // before their timing loops, so the fill is not timed.
  static Grid grid = [] {
    // 100,007 rows: headers 0 and 1, assets 2 to 100,001, own total 100,002, separator 100,003,
    // other totals 100,004 and 100,005, grand total 100,006.
    Grid g(2 + kAssets + 5, kLineColumns);
    Grid::Batch batch(g);
    g.merge({0, 0, 1, 0});
    g.merge({0, col::kFirstDepartment, 0, col::kLastDepartment});
    g.setText(0, 0, "固定资产名称");
    g.setText(0, col::kFirstDepartment, "使     用     单     位");
    g.setHeaderRows(2);
    g.setColumnWidth(0, 160);
    g.setColumnWidth(1, 30);
    g.setColumnWidth(col::kStartDate, 0);
    g.setColumnWidth(col::kMonthly2, 0);
    std::vector<std::string> texts(kLineColumns);
    for (int i = 0; i < kAssets; ++i) {
      // For i = 8 the cost is 1000 + 8 * 137.25 = 2098, the monthly amount 31.47, the accumulated
      // amount 8 * 31.47 = 251.76 and the net 1846.24. The factor i % 60 stops at 59, so at most
      // 88.5% of the cost is written off and the net stays positive.
      const double cost = 1000 + (i % 977) * 137.25;
      texts[0] = "资产" + std::to_string(i + 1);
      texts[1] = std::to_string(1 + i % 5) + "台";
      texts[2] = amountText(cost);
      texts[3] = amountText(cost * 0.015 * (i % 60));
      texts[4] = amountText(cost - cost * 0.015 * (i % 60));
      texts[5] = amountText(cost * 0.015);
      // The vector is reused for each row, so the departments that do not match must be emptied,
      // or the previous asset's amount would stay in its column.
      for (int d = 0; d < kDepartmentCount; ++d)
        texts[6 + d] = d == i % 6 ? texts[5] : std::string();
      texts[12] = "20100115";
      texts[13] = texts[5];
      g.setRowTexts(2 + i, texts);
      if (i % 7 == 0) g.setBackground({2 + i, 0, 2 + i, 12}, kMarkedBackground);
    }
    // The last asset is on row n + 1. Row n + 3 gets no text and is the separator.
    const int n = kAssets;
    g.setText(n + 2, 0, "合   计：");
    g.setTextColour({n + 2, 0, n + 2, 12}, kOwnTotalTextColour);
    g.setText(n + 4, 0, "电子设备合计：");
    g.setText(n + 5, 0, "生产设备合计：");
    g.setText(n + 6, 0, "总合计：");
    g.setBackground({n + 6, 0, n + 6, 0}, kGrandTotalLabelBackground);
    // Fixed text in columns 2 to 11, not sums of the asset lines.
    for (int c = 2; c < 12; ++c) {
      for (int r : {n + 2, n + 4, n + 5, n + 6}) g.setText(r, c, "123,456,789.00");
    }
    g.setAlignment({0, 0, n + 2, 12}, kAlignCentre);
    return g;
  }();
  return grid;
}

// What the rows of bigGrid() are, as the schedule records them.
const RowKinds& bigGridRows() {
  static const RowKinds rows = [] {
    RowKinds k;
    k.append(RowKind::Header);
    k.append(RowKind::Header);
    // One entry per grid row in grid order, with the same i % 7 test that colours the marked
    // lines.
    for (int i = 0; i < kAssets; ++i) k.append(RowKind::AssetLine, i % 7 == 0);
    for (RowKind kind : {RowKind::OwnTotal, RowKind::Separator, RowKind::OtherTotal,
                         RowKind::OtherTotal, RowKind::GrandTotal})
      k.append(kind);
    return k;
  }();
  return rows;
}

double peakMegabytes() {
  // Linux gives ru_maxrss in kilobytes, hence the division by 1024. The value never falls during a
  // process.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

void BM_ExportWorkbook100k(benchmark::State& state) {
  const Grid& grid = bigGrid();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "fa-output-bench";
  std::filesystem::create_directories(dir);
  ReportInputs in;
  in.grid = &grid;
  in.rows = &bigGridRows();
  in.gridIndex = 2;
  in.heading = "某某电子有限公司";
  in.category = "运输设备";
  in.month = {2015, 3, 1};
  in.departments = {"办公室", "财务部", "技术部", "生产部", "销售部", "后勤部"};
  ExportFiles files = exportFilesIn(dir.string(), in.month);
  files.templatePath = FA_TEMPLATE_PATH;
  for (auto _ : state) {
    const Status result = exportWorkbook(in, files);
    if (!result.ok()) state.SkipWithError(exportFailureLine(result, files).c_str());
  }
  state.counters["peak_MB"] = peakMegabytes();
  // The size has to be read before remove_all deletes the directory.
  state.counters["file_MB"] = std::filesystem::file_size(files.resultPath) / 1048576.0;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ExportWorkbook100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrintPdf100k(benchmark::State& state) {
  const Grid& grid = bigGrid();
  const std::string path =
      (std::filesystem::temp_directory_path() / "fa-output-bench.pdf").string();
  int pages = 0;
  for (auto _ : state) {
    // A new printer for each iteration, so its setup is timed along with layout and painting. It
    // is destroyed at the end of the body, before the file's size is read.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    PrintLayout::preparePrinter(printer);
    pages = PrintLayout(grid, "运输设备. 2015年3月份固定资产折旧明细表").paint(&printer);
  }
  state.counters["pages"] = pages;
  state.counters["peak_MB"] = peakMegabytes();
  state.counters["file_MB"] = std::filesystem::file_size(path) / 1048576.0;
  std::filesystem::remove(path);
}
BENCHMARK(BM_PrintPdf100k)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace fa

int main(int argc, char** argv) {
  // Must come before the application object, which picks its platform plugin when constructed.
  // Offscreen lets the run work without a display, and a value already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  // Takes the --benchmark_ flags, including the filter, so it has to precede the run. The
  // application object outlives the run because Qt's text painting needs it.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
