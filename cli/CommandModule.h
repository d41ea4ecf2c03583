#pragma once
// Commands that live in modules of their own beside the executable
// (fixed-assets-cli-export.so, fixed-assets-cli-pdf.so), loaded only when
// such a command runs. What they need (Qt and its GUI libraries for pdf; Qt,
// the zip and XML libraries for export) is then never loaded by the other
// commands, which start as fast as SQLite itself.

#include <string>
#include <string_view>
#include <vector>

namespace fa {

// Loads the module of the command `name` from the run directory and runs
// it with the arguments after the command's name; returns its exit status.
// A module that cannot be loaded: one line on standard error, status 2.
int runModuleCommand(std::string_view name, const std::vector<std::string>& args);

// A function of the module `name` (fixed-assets-cli-<name>.so), loaded as
// runModuleCommand loads one, for a command that needs only part of its work
// done there; null when the module or the function cannot be loaded, and
// `error` then says why.
void* moduleFunction(std::string_view name, const char* function, std::string& error);

}  // namespace fa

// The entry point of a command module, defined once in each by
// FA_COMMAND_MODULE(run) with the command's run function.
#define FA_COMMAND_MODULE(run) \
  extern "C" int faRunModuleCommand(const std::vector<std::string>* args) { return run(*args); }
