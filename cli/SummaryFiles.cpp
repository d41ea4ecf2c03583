// The module of summary and year that writes their workbooks (--xlsx) and
// PDFs (--pdf), loaded only when one is asked for: it prints the table as
// the executable does, then writes each file whole or leaves it as it was.

#include <cstdio>

#include "cli/CommandModule.h"
#include "cli/HeadlessGui.h"
#include "cli/SummaryRequest.h"
#include "output/TablePrint.h"
#include "output/TableWorkbook.h"

namespace fa {
namespace {

// args: the command's name, then its arguments.
int runSummaryFiles(const std::vector<std::string>& args) {
  const bool year = !args.empty() && args.front() == "year";
  const std::string command(summaryCommandName(year));
  const auto fail = [&](const std::string& message) {
    std::fprintf(stderr, "fixed-assets-cli %s: %s\n", command.c_str(), message.c_str());
    return 2;
  };
  SummaryRequest request;
  const std::vector<std::string> rest(args.empty() ? args.begin() : args.begin() + 1, args.end());
  if (const std::string error = parseSummaryRequest(year, rest, request); !error.empty()) {
    return fail(error + " (usage: " + summaryUsage(year) + ")");
  }
  SummaryReport report;
  if (const std::string error = loadSummary(request, localToday(), report); !error.empty()) {
    return fail(error);
  }
  if (!request.xlsx.empty()) {
    const std::string_view logo(reinterpret_cast<const char*>(report.logo.data()),
                                report.logo.size());
    const OutputStatus written =
        writeTableWorkbook(request.xlsx, report.table, report.heading, report.title, logo);
    if (!written.ok()) return fail(written.error);
  }
  if (!request.pdf.empty()) {
    const HeadlessGui gui;
    const OutputStatus written =
        writeTablePdf(request.pdf, report.table, report.heading, report.title);
    if (!written.ok()) return fail(written.error);
  }
  if (const std::string error = printSummary(command, report, request.csv); !error.empty()) {
    return fail(error);
  }
  return 0;
}

}  // namespace
}  // namespace fa

FA_COMMAND_MODULE(fa::runSummaryFiles)
