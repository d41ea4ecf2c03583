#pragma once
// The arguments the commands share, read the same way by each.
//
//   --db PATH --month YYYY-MM --category 1|2|3 [--template PATH] [--out PATH]
//
// --category picks the grid by its position, as the category box does: 1
// shows the first category in table 类别.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "register/DateText.h"
#include "store/Status.h"

namespace fa {

class Register;

struct ReportRequest {
  std::string db;
  Date month;
  int grid = 0;              // 0, 1 or 2
  std::string templatePath;  // empty: not given
  std::string out;           // empty: not given
};

// A command's failure as one line on standard error, "fixed-assets-cli
// COMMAND: MESSAGE"; returns the exit status to end with (2, a usage or input
// error, unless said otherwise). Every command fails through this.
int fail(std::string_view command, std::string_view message, int status = 2);

// Writes what a command says it did to standard output; false when it cannot.
bool said(std::string_view text);

// A --month argument: YYYY-MM exactly; the first day of that month, or
// nothing. Every command reads its month with this.
std::optional<Date> parseMonth(std::string_view text);

// A whole number written with digits only (no sign, no blanks), from `least`
// to `most`; nothing for any other text.
std::optional<int> wholeNumber(std::string_view text, int least, int most);

// How long a command waits for another program's lock on the database:
// kLockWaitVariable when set, a whole number of milliseconds up to 600000;
// unset, the program's own wait (kBusyTimeoutMs). Nothing for any other value.
inline constexpr const char* kLockWaitVariable = "FA_BUSY_TIMEOUT_MS";
std::optional<int> lockWaitMs();
// The error line for a lockWaitMs() that gave nothing.
std::string badLockWaitText();

// The words every command uses for the same faults: "月份“2015-1”格式不正确，应为
// YYYY-MM，如 2015-01"; "输出格式“ods”不正确，应为 tsv 或 csv" (`expected` the
// formats the command takes, "tsv 或 csv"). A fault in the arguments is
// followed by the command's usage (usageOf in CommandHelp.h):
// "…（用法：log --db PATH …）".
std::string badMonthText(std::string_view month);
std::string badFormatText(std::string_view format, std::string_view expected);

// What else than "--option value" pairs a command takes.
struct ArgumentShape {
  // Options without a value ("--demo"): set to "yes" in the options when given.
  std::vector<std::string> switches;
  // Plain arguments (not starting with "--"), up to plainCount, in order; none
  // when null.
  std::vector<std::string>* plain = nullptr;
  std::size_t plainCount = 0;
};

// Reads "--option value" pairs of the options named in `options` (each given
// its default value) into it, with the switches and plain arguments of
// `shape`. A failure names the stray argument, an option given twice, an
// option without its value (at the end, or followed by another of the
// command's options) and an empty file name (--out, --xlsx, --pdf,
// --template).
Status readOptions(const std::vector<std::string>& args,
                   std::map<std::string, std::string>& options, const ArgumentShape& shape = {});

// Opens the register at path for a command, waiting lockWaitMs() for another
// program's lock; never creates a file.
Status openRegister(const std::string& path, Register& reg);

// Opens the register at path read-only for a command that only reads it
// (`command` names it in the warning lines), waiting lockWaitMs() for another
// program's lock; never creates a file. The file must hold the asset,
// category and department tables, and with withHeading the heading table too
// (the reports show it). What the file lacks of the delivered layout is told
// on standard error, one warning line each.
Status openForReading(const std::string& path, std::string_view command, Register& reg,
                      bool withHeading = false);

// The error text of a register opened but not read: "无法读取 PATH 中的WHAT"
// ("资产记录", "操作记录"), with what the file check finds when the file is not
// healthy.
std::string unreadableText(std::string_view what, const std::string& path);

// Reads the arguments; `options` lists the optional ones the command takes
// ("--template", "--out"). A failure names what is wrong.
Status parseReportRequest(const std::vector<std::string>& args,
                          const std::vector<std::string>& options, ReportRequest& request);

// The directory holding the running executable (the run directory).
std::string runDirectory();

}  // namespace fa
