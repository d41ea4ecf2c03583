#include "cli/LogCommand.h"

#include <sys/stat.h>

#include <cstdio>
#include <optional>

#include "cli/CommandArguments.h"
#include "register/ChangeLog.h"
#include "register/Register.h"
#include "store/DatabaseCheck.h"

namespace fa {
namespace {

constexpr const char* kUsage = "log --db PATH [--format tsv|csv] [--name NAME]";

int fail(const std::string& message) {
  std::fprintf(stderr, "fixed-assets-cli log: %s\n", message.c_str());
  return 2;
}

}  // namespace

int runLogCommand(const std::vector<std::string>& args) {
  std::string path;
  std::string format = "tsv";
  std::string name;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--db" && hasValue) {
      path = args[++i];
    } else if (arg == "--format" && hasValue) {
      format = args[++i];
    } else if (arg == "--name" && hasValue) {
      name = args[++i];
    } else {
      return fail("unexpected argument '" + arg + "' (usage: " + kUsage + ")");
    }
  }
  if (path.empty()) return fail(std::string("usage: ") + kUsage);
  if (format != "tsv" && format != "csv") {
    return fail("unknown format '" + format + "' (expected tsv or csv)");
  }
  const std::optional<int> wait = lockWaitMs();
  if (!wait) return fail(badLockWaitText());

  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return fail("no such database file: " + path);
  if (!S_ISREG(info.st_mode)) return fail("not a database file: " + path);
  Register reg(RegisterOptions{*wait, {}});
  std::vector<LogEntry> entries;
  if (!reg.open(path).ok() || !readChangeLog(reg, name, entries).ok()) {
    // The read has already waited for any lock; the check need not wait again.
    const FileState state = checkFile(path, 0);
    return fail("cannot read the change log in " + path +
                (state == FileState::Healthy ? "" : " (the file " + describe(state) + ")"));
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
    return fail("cannot write the log to standard output");
  }
  return 0;
}

}  // namespace fa
