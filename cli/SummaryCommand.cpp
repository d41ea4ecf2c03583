#include "cli/SummaryCommand.h"

#include <cstdio>

#include "cli/CommandArguments.h"
#include "cli/CommandModule.h"
#include "cli/SummaryRequest.h"

namespace fa {
namespace {

int run(bool year, const std::vector<std::string>& args) {
  const std::string command(summaryCommandName(year));
  SummaryRequest request;
  if (const Status status = parseSummaryRequest(year, args, request); !status.ok()) {
    return fail(command, status.error);
  }
  // A workbook or a PDF needs the report libraries: the module does it all.
  if (!request.xlsx.empty() || !request.pdf.empty()) {
    std::vector<std::string> moduleArgs{command};
    moduleArgs.insert(moduleArgs.end(), args.begin(), args.end());
    return runModuleCommand("summary", moduleArgs);
  }
  SummaryReport report;
  if (const Status status = loadSummary(request, localToday(), report); !status.ok()) {
    return fail(command, status.error);
  }
  if (const Status status = printSummary(command, report, request.csv); !status.ok()) {
    return fail(command, status.error);
  }
  return 0;
}

}  // namespace

int runSummaryCommand(const std::vector<std::string>& args) { return run(false, args); }
int runYearCommand(const std::vector<std::string>& args) { return run(true, args); }

}  // namespace fa
