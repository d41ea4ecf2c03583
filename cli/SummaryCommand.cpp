#include "cli/SummaryCommand.h"

#include <cstdio>

#include "cli/CommandModule.h"
#include "cli/SummaryRequest.h"

namespace fa {
namespace {

int run(bool year, const std::vector<std::string>& args) {
  const std::string command(summaryCommandName(year));
  const auto fail = [&](const std::string& message) {
    std::fprintf(stderr, "fixed-assets-cli %s: %s\n", command.c_str(), message.c_str());
    return 2;
  };
  SummaryRequest request;
  if (const std::string error = parseSummaryRequest(year, args, request); !error.empty()) {
    return fail(error.rfind("usage: ", 0) == 0 ? error
                                               : error + " (usage: " + summaryUsage(year) + ")");
  }
  // A workbook or a PDF needs the output libraries: the module does it all.
  if (!request.xlsx.empty() || !request.pdf.empty()) {
    std::vector<std::string> moduleArgs{command};
    moduleArgs.insert(moduleArgs.end(), args.begin(), args.end());
    return runModuleCommand("summary", moduleArgs);
  }
  SummaryReport report;
  if (const std::string error = loadSummary(request, localToday(), report); !error.empty()) {
    return fail(error);
  }
  for (const std::string& warning : report.warnings) {
    std::fprintf(stderr, "fixed-assets-cli %s: warning: %s\n", command.c_str(), warning.c_str());
  }
  const std::string text = tableText(report.table, request.csv);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    return fail("cannot write the table to standard output");
  }
  return 0;
}

}  // namespace

int runSummaryCommand(const std::vector<std::string>& args) { return run(false, args); }
int runYearCommand(const std::vector<std::string>& args) { return run(true, args); }

}  // namespace fa
