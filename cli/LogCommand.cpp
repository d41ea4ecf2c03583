#include "cli/LogCommand.h"

#include <cstdio>
#include <map>

#include "cli/CommandArguments.h"
#include "cli/CommandHelp.h"
#include "register/ChangeLog.h"
#include "register/Register.h"
#include "store/DatabaseCheck.h"

namespace fa {
namespace {

const std::string kUsage = usageOf("log");

constexpr std::string_view kCommand = "log";

}  // namespace

int runLogCommand(const std::vector<std::string>& args) {
  std::map<std::string, std::string> options{{"--db", ""}, {"--format", "tsv"}, {"--name", ""}};
  if (const Status status = readOptions(args, options); !status.ok()) {
    return fail(kCommand, status.error + "（用法：" + kUsage + "）");
  }
  const std::string& path = options["--db"];
  const std::string& format = options["--format"];
  if (path.empty()) return fail(kCommand, "用法：" + kUsage);
  if (format != "tsv" && format != "csv") {
    return fail(kCommand, badFormatText(format, "tsv 或 csv"));
  }
  Register reg;
  if (const Status status = openRegister(path, reg); !status.ok())
    return fail(kCommand, status.error);
  std::vector<LogEntry> entries;
  if (!readChangeLog(reg, options["--name"], entries).ok()) {
    // Another tool's table of that name is named with what it lacks.
    if (const std::vector<LayoutProblem> foreign = checkAddedTable(reg.db(), "操作记录");
        !foreign.empty()) {
      return fail(kCommand, "无法读取 " + path + " 中的操作记录：" + describe(foreign.front()));
    }
    // The read has already waited for any lock; the check need not wait again.
    return fail(kCommand, unreadableText("操作记录", path));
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
    return fail(kCommand, "无法写入标准输出");
  }
  return 0;
}

}  // namespace fa
