// The module of summary and year that writes their workbooks (--xlsx) and
// PDFs (--pdf), loaded only when one is asked for: it prints the table as
// the executable does, then writes each file whole or leaves it as it was.

#include <cstdio>

#include "cli/CommandArguments.h"
#include "cli/CommandModule.h"
#include "cli/HeadlessGui.h"
#include "cli/SummaryRequest.h"
#include "reports/TablePrint.h"
#include "reports/TableWorkbook.h"

namespace fa {
namespace {

// args: the command's name, then its arguments.
int runSummaryFiles(const std::vector<std::string>& args) {
  const bool year = !args.empty() && args.front() == "year";
  const std::string command(summaryCommandName(year));
  SummaryRequest request;
  const std::vector<std::string> rest(args.empty() ? args.begin() : args.begin() + 1, args.end());
  if (const Status status = parseSummaryRequest(year, rest, request); !status.ok()) {
    return fail(command, status.error);
  }
  SummaryReport report;
  if (const Status status = loadSummary(request, localToday(), report); !status.ok()) {
    return fail(command, status.error);
  }
  if (!request.xlsx.empty()) {
    const std::string_view logo(reinterpret_cast<const char*>(report.logo.data()),
                                report.logo.size());
    const Status written =
        writeTableWorkbook(request.xlsx, report.table, report.heading, report.title, logo);
    if (!written.ok()) return fail(command, written.error);
  }
  if (!request.pdf.empty()) {
    const HeadlessGui gui;
    const Status written = writeTablePdf(request.pdf, report.table, report.heading, report.title);
    if (!written.ok()) return fail(command, written.error);
  }
  if (const Status status = printSummary(command, report, request.csv); !status.ok()) {
    return fail(command, status.error);
  }
  return 0;
}

}  // namespace
}  // namespace fa

FA_COMMAND_MODULE(fa::runSummaryFiles)
