// The module of summary, year, tax and voucher that writes their workbooks
// (--xlsx) and PDFs (--pdf), loaded only when one is asked for: it writes
// each file whole or leaves it as it was, then prints the table as the
// executable does.

#include <QApplication>
#include <cstdio>
#include <optional>

#include "cli/CommandArguments.h"
#include "cli/CommandModule.h"
#include "cli/HeadlessGui.h"
#include "cli/SummaryRequest.h"
#include "cli/TaxRequest.h"
#include "cli/TerminalProgress.h"
#include "cli/VoucherRequest.h"
#include "reports/TablePrint.h"
#include "reports/TableWorkbook.h"
#include "reports/VoucherFile.h"
#include "reports/YearChart.h"

namespace fa {
namespace {

// Writes the files asked for (an empty path: not asked for), then prints
// the table. The year view's files carry its chart, under the table.
int writeFiles(const std::string& command, const SummaryReport& report, const std::string& xlsx,
               const std::string& pdf, bool csv) {
  // A chart needs Qt Widgets' application; a PDF of any other table, Qt's GUI.
  std::optional<HeadlessGui<QApplication>> widgets;
  std::optional<HeadlessGui<>> gui;
  QImage chart;
  if (report.year && (!xlsx.empty() || !pdf.empty())) {
    widgets.emplace();
    chart = yearChartImage(*report.year);
  } else if (!pdf.empty()) {
    gui.emplace();
  }
  if (!xlsx.empty()) {
    const std::string_view logo(reinterpret_cast<const char*>(report.logo.data()),
                                report.logo.size());
    const std::string png = chart.isNull() ? std::string() : pngBytes(chart);
    const Status written =
        writeTableWorkbook(xlsx, report.table, report.heading, report.title, logo,
                           {png, kYearChartPoints.width(), kYearChartPoints.height()});
    if (!written.ok()) return fail(command, written.error);
  }
  if (!pdf.empty()) {
    const Status written =
        writeTablePdf(pdf, report.table, report.heading, report.title, chart, kYearChartPoints);
    if (!written.ok()) return fail(command, written.error);
  }
  if (const Status status = printSummary(command, report, csv); !status.ok()) {
    return fail(command, status.error);
  }
  return 0;
}

int runTaxFiles(const std::vector<std::string>& args) {
  const std::string command = "tax";
  TaxRequest request;
  if (const Status status = parseTaxRequest(args, request); !status.ok()) {
    return fail(command, status.error);
  }
  SummaryReport report;
  const Status loaded = [&] {
    TerminalProgress shown(command);
    return loadTaxReport(request, report, shown.progress());
  }();
  if (!loaded.ok()) return fail(command, loaded.error);
  report.title = taxWorkbookTitle(request.year);
  return writeFiles(command, report, request.xlsx, request.pdf, request.csv);
}

int runVoucherFiles(const std::vector<std::string>& args) {
  const std::string command = "voucher";
  VoucherRequest request;
  if (const Status status = parseVoucherRequest(args, request); !status.ok()) {
    return fail(command, status.error);
  }
  Voucher voucher;
  std::vector<std::string> warnings;
  if (const Status status = loadVoucher(request, voucher, warnings); !status.ok()) {
    return fail(command, status.error);
  }
  if (const Status written = writeVoucherWorkbook(request.xlsx, voucher); !written.ok()) {
    return fail(command, written.error);
  }
  if (const Status status = printVoucher(voucher, warnings, request.csv); !status.ok()) {
    return fail(command, status.error);
  }
  return 0;
}

// args: the command's name, then its arguments.
int runSummaryFiles(const std::vector<std::string>& args) {
  const std::vector<std::string> rest(args.empty() ? args.begin() : args.begin() + 1, args.end());
  if (!args.empty() && args.front() == "tax") return runTaxFiles(rest);
  if (!args.empty() && args.front() == "voucher") return runVoucherFiles(rest);
  const bool year = !args.empty() && args.front() == "year";
  const std::string command(summaryCommandName(year));
  SummaryRequest request;
  if (const Status status = parseSummaryRequest(year, rest, request); !status.ok()) {
    return fail(command, status.error);
  }
  SummaryReport report;
  if (const Status status = loadSummary(request, localToday(), report); !status.ok()) {
    return fail(command, status.error);
  }
  return writeFiles(command, report, request.xlsx, request.pdf, request.csv);
}

}  // namespace
}  // namespace fa

FA_COMMAND_MODULE(fa::runSummaryFiles)
