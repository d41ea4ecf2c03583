#include "cli/CloseCommands.h"

#include <cstdio>
#include <map>
#include <optional>

#include "cli/CommandArguments.h"
#include "cli/CommandHelp.h"
#include "cli/TerminalProgress.h"
#include "formats/CsvTable.h"
#include "register/ClosedMonths.h"
#include "register/Register.h"
#include "schedule/MonthClose.h"

namespace fa {
namespace {

const std::string kCloseUsage = usageOf("close");
const std::string kReopenUsage = usageOf("reopen");
const std::string kClosedUsage = usageOf("closed");

// The line of a close or reopen that did not happen. A refusal of the order
// is the register's own sentence, which names the month to close instead.
std::string failureText(const Outcome& outcome, const std::string& path) {
  switch (outcome.failure) {
    case Outcome::Failure::MonthClosed:
      return outcome.detail;
    case Outcome::Failure::NotRead:
      return unreadableText("资产记录", path);
    default:
      return "无法写入登记簿" +
             (outcome.detail.empty() ? std::string() : "（" + outcome.detail + "）");
  }
}

}  // namespace

int runCloseCommand(const std::vector<std::string>& args) {
  const char* command = "close";
  std::map<std::string, std::string> options{{"--db", ""}, {"--month", ""}};
  if (const Status status = readOptions(args, options); !status.ok()) {
    return fail(command, status.error + "（用法：" + kCloseUsage + "）");
  }
  const std::string& path = options["--db"];
  if (path.empty() || options["--month"].empty()) {
    return fail(command, "用法：" + kCloseUsage);
  }
  const std::optional<Date> month = parseMonth(options["--month"]);
  if (!month) {
    return fail(command, badMonthText(options["--month"]));
  }
  Register reg;
  if (const Status status = openRegister(path, reg); !status.ok())
    return fail(command, status.error);
  const Outcome closed = [&] {
    TerminalProgress shown(command);
    return closeMonth(reg, *month, shown.progress());
  }();
  if (!closed.ok()) return fail(command, failureText(closed, path));
  said("已结账：" + monthWords(*month) + "（" + std::to_string(closed.rows) + " 行）\n");
  return 0;
}

int runReopenCommand(const std::vector<std::string>& args) {
  const char* command = "reopen";
  std::map<std::string, std::string> options{{"--db", ""}};
  if (const Status status = readOptions(args, options); !status.ok()) {
    return fail(command, status.error + "（用法：" + kReopenUsage + "）");
  }
  const std::string& path = options["--db"];
  if (path.empty()) return fail(command, "用法：" + kReopenUsage);
  Register reg;
  if (const Status status = openRegister(path, reg); !status.ok())
    return fail(command, status.error);
  Date reopened;
  if (const Outcome done = reopenMonth(reg, reopened); !done.ok()) {
    return fail(command, failureText(done, path));
  }
  said("已反结账：" + monthWords(reopened) + "\n");
  return 0;
}

int runClosedCommand(const std::vector<std::string>& args) {
  const char* command = "closed";
  std::map<std::string, std::string> options{{"--db", ""}, {"--format", "tsv"}};
  if (const Status status = readOptions(args, options); !status.ok()) {
    return fail(command, status.error + "（用法：" + kClosedUsage + "）");
  }
  const std::string& path = options["--db"];
  const std::string& format = options["--format"];
  if (path.empty()) return fail(command, "用法：" + kClosedUsage);
  if (format != "tsv" && format != "csv") {
    return fail(command, badFormatText(format, "tsv 或 csv"));
  }
  Register reg;
  if (const Status status = openRegister(path, reg); !status.ok())
    return fail(command, status.error);
  // Another tool's tables of these names would read as no month closed.
  if (const std::string foreign = foreignClosingTables(reg.db()); !foreign.empty()) {
    return fail(command, "无法读取 " + path + " 中的结账记录：" + foreign);
  }
  std::vector<ClosedPeriod> periods;
  if (!readClosedMonths(reg.db(), periods).ok()) {
    return fail(command, unreadableText("结账记录", path));
  }

  TextTable list;
  list.header = {"月份", "结账时间"};
  for (const ClosedPeriod& period : periods) {
    list.rows.push_back({0, {dashedMonthText(period.month), period.closedAt}});
  }
  std::string out;
  if (format == "csv") {
    out = csvOfTable(list);
  } else {
    out = list.header[0] + '\t' + list.header[1] + '\n';
    for (const TextTable::Row& row : list.rows) out += row.cells[0] + '\t' + row.cells[1] + '\n';
  }
  return said(out) ? 0 : fail(command, "无法写入标准输出");
}

}  // namespace fa
