#include "cli/LogCommand.h"

#include <cstdio>
#include <map>

#include "cli/CommandArguments.h"
#include "register/ChangeLog.h"
#include "register/Register.h"
#include "store/DatabaseCheck.h"

namespace fa {
namespace {

constexpr const char* kUsage = "log --db PATH [--format tsv|csv] [--name NAME]";

constexpr std::string_view kCommand = "log";

}  // namespace

int runLogCommand(const std::vector<std::string>& args) {
  std::map<std::string, std::string> options{{"--db", ""}, {"--format", "tsv"}, {"--name", ""}};
  if (const Status status = readOptions(args, options); !status.ok()) {
    return fail(kCommand, status.error + " (usage: " + kUsage + ")");
  }
  const std::string& path = options["--db"];
  const std::string& format = options["--format"];
  if (path.empty()) return fail(kCommand, std::string("usage: ") + kUsage);
  if (format != "tsv" && format != "csv") {
    return fail(kCommand, "unknown format '" + format + "' (expected tsv or csv)");
  }
  Register reg;
  if (const Status status = openRegister(path, reg); !status.ok())
    return fail(kCommand, status.error);
  std::vector<LogEntry> entries;
  if (!readChangeLog(reg, options["--name"], entries).ok()) {
    // Another tool's table of that name is named with what it lacks.
    if (const std::vector<LayoutProblem> foreign = checkAddedTable(reg.db(), "操作记录");
        !foreign.empty()) {
      return fail(kCommand,
                  "cannot read the change log in " + path + ": " + describe(foreign.front()));
    }
    // The read has already waited for any lock; the check need not wait again.
    return fail(kCommand, unreadableText("the change log", path));
  }

  std::string out;
  if (format == "csv") {
    out = logAsCsv(entries);
  } else {
    for (const LogEntry& e : entries) {
      out += e.time + '\t' + e.action + '\t' + e.object + '\t' + e.name + '\t' + e.details + '\n';
    }
  }
  if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
    return fail(kCommand, "cannot write the log to standard output");
  }
  return 0;
}

}  // namespace fa
