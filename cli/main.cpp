// fixed-assets-cli: the register's command-line tool. Each subcommand lives in
// a file of its own; this file only dispatches. export and pdf are loaded
// from modules of their own when they run (see CommandModule.h).

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CloseCommands.h"
#include "cli/CommandModule.h"
#include "cli/DisposeCommand.h"
#include "cli/ImportCommand.h"
#include "cli/InitDbCommand.h"
#include "cli/LogCommand.h"
#include "cli/PlanCommands.h"
#include "cli/RegisterCommand.h"
#include "cli/ScheduleCommand.h"
#include "cli/SummaryCommand.h"
#include "cli/TaxCommand.h"
#include "cli/VoucherCommands.h"

namespace {

int runExport(const std::vector<std::string>& args) { return fa::runModuleCommand("export", args); }
int runPdf(const std::vector<std::string>& args) { return fa::runModuleCommand("pdf", args); }

struct Command {
  std::string_view name;
  int (*run)(const std::vector<std::string>& args);
  std::string_view usage;
};

constexpr Command kCommands[] = {
    {"init-db", fa::runInitDbCommand, "init-db PATH [--password TEXT|-] [--demo]"},
    {"schedule", fa::runScheduleCommand,
     "schedule --db PATH --month YYYY-MM [--format tsv|csv] [--explain]"},
    {"export", runExport,
     "export --db PATH --month YYYY-MM --category 1|2|3 [--template PATH] [--out PATH]"},
    {"pdf", runPdf, "pdf --db PATH --month YYYY-MM --category 1|2|3 --out FILE.pdf"},
    {"log", fa::runLogCommand, "log --db PATH [--format tsv|csv] [--name NAME]"},
    {"dispose", fa::runDisposeCommand,
     "dispose --db PATH --name NAME --month YYYY-MM --way WAY [--proceeds X] [--note TEXT]"},
    {"undispose", fa::runUndisposeCommand, "undispose --db PATH --name NAME"},
    {"category", fa::runCategoryCommand,
     "category --db PATH [--name NAME [--years N] [--residual P] [--method M] "
     "[--apply-to-assets] [--tax-class CLASS] [--tax-years N|默认] [--tax-method M] "
     "[--tax-residual P|默认]]"},
    {"asset", fa::runAssetCommand,
     "asset --db PATH --name NAME [--years N] [--residual P] [--method M] "
     "[--deduct-at-once yes|no] [--tax-basis X|原值]"},
    {"opening", fa::runOpeningCommand,
     "opening --db PATH --name NAME (--month YYYY-MM --accumulated X --months N | --clear)"},
    {"register", fa::runRegisterCommand, "register --db PATH [--format tsv|csv|xlsx] [--out FILE]"},
    {"import", fa::runImportCommand, "import --db PATH FILE.csv|FILE.xlsx [--dry-run]"},
    {"summary", fa::runSummaryCommand,
     "summary --db PATH --month YYYY-MM [--format tsv|csv] [--xlsx FILE] [--pdf FILE]"},
    {"year", fa::runYearCommand,
     "year --db PATH --year YYYY [--format tsv|csv] [--xlsx FILE] [--pdf FILE]"},
    {"tax", fa::runTaxCommand,
     "tax --db PATH (--year YYYY [--xlsx FILE] [--pdf FILE] | --asset NAME) [--format tsv|csv]"},
    {"voucher", fa::runVoucherCommand,
     "voucher --db PATH --month YYYY-MM [--number N] [--format tsv|csv] [--xlsx FILE]"},
    {"accounts", fa::runAccountsCommand,
     "accounts --db PATH [--department NAME [--code CODE] [--title TITLE] | --credit CODE "
     "[--title TITLE]]"},
    {"close", fa::runCloseCommand, "close --db PATH --month YYYY-MM"},
    {"reopen", fa::runReopenCommand, "reopen --db PATH"},
    {"closed", fa::runClosedCommand, "closed --db PATH [--format tsv|csv]"},
};

int usage() {
  std::fprintf(stderr, "usage:\n");
  for (const Command& command : kCommands) {
    std::fprintf(stderr, "  fixed-assets-cli %.*s\n", static_cast<int>(command.usage.size()),
                 command.usage.data());
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string_view name = argv[1];
  for (const Command& command : kCommands) {
    if (command.name == name) return command.run(std::vector<std::string>(argv + 2, argv + argc));
  }
  std::fprintf(stderr, "fixed-assets-cli: unknown command '%s'\n", argv[1]);
  return usage();
}
