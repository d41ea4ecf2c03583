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
  if (const std::string error = printSummary(command, report, request.csv); !error.empty()) {
    return fail(error);
  }
  return 0;
}

}  // namespace

int runSummaryCommand(const std::vector<std::string>& args) { return run(false, args); }
int runYearCommand(const std::vector<std::string>& args) { return run(true, args); }

}  // namespace fa
