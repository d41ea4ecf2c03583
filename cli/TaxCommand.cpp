#include "cli/TaxCommand.h"

#include "cli/CommandArguments.h"
#include "cli/CommandModule.h"
#include "cli/TaxRequest.h"
#include "cli/TerminalProgress.h"

namespace fa {

int runTaxCommand(const std::vector<std::string>& args) {
  const char* command = "tax";
  TaxRequest request;
  if (const Status status = parseTaxRequest(args, request); !status.ok()) {
    return fail(command, status.error);
  }
  // A workbook or a PDF needs the report libraries: the module does it all.
  if (!request.xlsx.empty() || !request.pdf.empty()) {
    std::vector<std::string> moduleArgs{command};
    moduleArgs.insert(moduleArgs.end(), args.begin(), args.end());
    return runModuleCommand("summary", moduleArgs);
  }
  SummaryReport report;
  const Status loaded = [&] {
    TerminalProgress shown(command);
    return loadTaxReport(request, report, shown.progress());
  }();
  if (!loaded.ok()) return fail(command, loaded.error);
  if (const Status status = printSummary(command, report, request.csv); !status.ok()) {
    return fail(command, status.error);
  }
  return 0;
}

}  // namespace fa
