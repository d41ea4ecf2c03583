// fixed-assets-cli: the register's command-line tool. Each subcommand lives in
// a file of its own; this file only dispatches, and answers help. export and
// pdf are loaded from modules of their own when they run (see CommandModule.h).

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CloseCommands.h"
#include "cli/CommandArguments.h"
#include "cli/CommandHelp.h"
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

// The commands by name; what each takes and does is in CommandHelp.cpp.
struct Command {
  std::string_view name;
  int (*run)(const std::vector<std::string>& args);
};

constexpr Command kCommands[] = {
    {"init-db", fa::runInitDbCommand},
    {"schedule", fa::runScheduleCommand},
    {"export", runExport},
    {"pdf", runPdf},
    {"log", fa::runLogCommand},
    {"dispose", fa::runDisposeCommand},
    {"undispose", fa::runUndisposeCommand},
    {"category", fa::runCategoryCommand},
    {"asset", fa::runAssetCommand},
    {"opening", fa::runOpeningCommand},
    {"register", fa::runRegisterCommand},
    {"import", fa::runImportCommand},
    {"summary", fa::runSummaryCommand},
    {"year", fa::runYearCommand},
    {"tax", fa::runTaxCommand},
    {"voucher", fa::runVoucherCommand},
    {"accounts", fa::runAccountsCommand},
    {"close", fa::runCloseCommand},
    {"reopen", fa::runReopenCommand},
    {"closed", fa::runClosedCommand},
};

bool isHelp(std::string_view arg) { return arg == "help" || arg == "--help" || arg == "-h"; }

int printed(const std::string& text) { return fa::said(text) ? 0 : 1; }

// A command line the tool cannot run: one line, and where the commands are listed.
int refused(const std::string& what) {
  std::fprintf(stderr, "fixed-assets-cli: %s；“fixed-assets-cli help”列出全部命令\n", what.c_str());
  return 2;
}

// help, help COMMAND, COMMAND --help.
int help(const std::vector<std::string_view>& names) {
  if (names.empty()) return printed(fa::helpText());
  if (names.size() > 1) return refused("help 只说明一个命令");
  const fa::CommandHelp* command = fa::findCommandHelp(names.front());
  if (command == nullptr) return refused("没有命令“" + std::string(names.front()) + "”");
  return printed(fa::helpText(*command));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return refused("缺少命令");
  const std::string_view name = argv[1];
  if (isHelp(name)) return help(std::vector<std::string_view>(argv + 2, argv + argc));
  for (const Command& command : kCommands) {
    if (command.name != name) continue;
    if (argc == 3 && isHelp(argv[2]) && std::string_view(argv[2]) != "help") return help({name});
    return command.run(std::vector<std::string>(argv + 2, argv + argc));
  }
  return refused("没有命令“" + std::string(name) + "”");
}
