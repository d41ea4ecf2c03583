#include "cli/CommandArguments.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "register/Disposals.h"
#include "register/Register.h"
#include "register/ScheduleReads.h"
#include "schedule/Schedule.h"
#include "store/DatabaseCheck.h"
#include "store/Schema.h"
#include "store/SqliteDB.h"

namespace fa {

namespace {

// The options that name a file: an empty value names none, and is refused
// rather than read as "not given".
const std::set<std::string> kFileOptions = {"--out", "--xlsx", "--pdf", "--template"};

bool readNumber(std::string_view text, int& number) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

std::optional<Date> parseMonth(std::string_view text) {
  if (text.size() != 7 || text[4] != '-') return std::nullopt;
  int digits[6];
  int n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == 4) continue;
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    digits[n++] = text[i] - '0';
  }
  const Date first{digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3],
                   digits[4] * 10 + digits[5], 1};
  if (!isValidDate(first)) return std::nullopt;
  return first;
}

std::optional<int> wholeNumber(std::string_view text, int least, int most) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || text.front() < '0' || text.front() > '9' || error != std::errc() ||
      end != text.data() + text.size() || number < least || number > most) {
    return std::nullopt;
  }
  return number;
}

std::optional<int> lockWaitMs() {
  const char* set = std::getenv(kLockWaitVariable);
  if (set == nullptr) return kBusyTimeoutMs;
  const std::string_view text(set);
  int wait = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), wait);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || wait < 0 ||
      wait > 600000) {
    return std::nullopt;
  }
  return wait;
}

std::string badLockWaitText() {
  return "环境变量 " + std::string(kLockWaitVariable) + "“" + std::getenv(kLockWaitVariable) +
         "”不正确，应为 0 到 600000 之间的毫秒数";
}

std::string badMonthText(std::string_view month) {
  return "月份“" + std::string(month) + "”格式不正确，应为 YYYY-MM，如 2015-01";
}

std::string badFormatText(std::string_view format, std::string_view expected) {
  return "输出格式“" + std::string(format) + "”不正确，应为 " + std::string(expected);
}

namespace {

// What every command's open does: the lock wait from the environment, a
// regular file that must exist, the register opened in `mode`.
Status openFile(const std::string& path, SqliteDB::Mode mode, Register& reg) {
  const std::optional<int> wait = lockWaitMs();
  if (!wait) return Status::failure(badLockWaitText());
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return Status::failure("数据库文件不存在：" + path);
  if (!S_ISREG(info.st_mode)) return Status::failure("不是数据库文件：" + path);
  reg.setBusyTimeout(*wait);
  // A failed open has already waited for any lock; the check need not wait again.
  if (!reg.open(path, mode).ok()) {
    return Status::failure("数据库 " + path + " " + describe(checkFile(path, 0)));
  }
  return Status::success();
}

}  // namespace

Status openForReading(const std::string& path, std::string_view command, Register& reg,
                      bool withHeading) {
  if (Status status = openFile(path, SqliteDB::Mode::ReadOnly, reg); !status.ok()) return status;
  std::vector<std::string> tables = {schema::kAssets, schema::kCategories, schema::kDepartments};
  if (withHeading) tables.push_back(schema::kHeading);
  if (const std::string table = firstUnreadableTable(reg.db(), tables); !table.empty()) {
    return Status::failure(path + " 不是固定资产登记簿（没有表“" + table + "”）");
  }

  // What the file lacks is told, and the command shows what can be read.
  for (const LayoutProblem& problem : checkLayout(reg.db())) {
    std::fprintf(stderr, "fixed-assets-cli %.*s: 警告：%s：%s\n", static_cast<int>(command.size()),
                 command.data(), path.c_str(), describe(problem).c_str());
  }
  std::vector<IgnoredDisposal> ignored;
  if (ignoredDisposals(reg, ignored).ok() && !ignored.empty()) {
    std::fprintf(stderr, "fixed-assets-cli %.*s: 警告：%s：%s\n", static_cast<int>(command.size()),
                 command.data(), path.c_str(), ignoredDisposalsText(ignored).c_str());
  }
  return Status::success();
}

std::string unreadableText(std::string_view what, const std::string& path) {
  const FileState state = checkFile(path, 0);
  return "无法读取 " + path + " 中的" + std::string(what) +
         (state == FileState::Healthy ? "" : "（文件" + describe(state) + "）");
}

int fail(std::string_view command, std::string_view message, int status) {
  std::fprintf(stderr, "fixed-assets-cli %.*s: %.*s\n", static_cast<int>(command.size()),
               command.data(), static_cast<int>(message.size()), message.data());
  return status;
}

bool said(std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

Status readOptions(const std::vector<std::string>& args,
                   std::map<std::string, std::string>& options, const ArgumentShape& shape) {
  std::set<std::string> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool isSwitch =
        std::find(shape.switches.begin(), shape.switches.end(), arg) != shape.switches.end();
    if (!isSwitch && options.count(arg) == 0) {
      if (shape.plain != nullptr && !arg.starts_with("--") &&
          shape.plain->size() < shape.plainCount) {
        shape.plain->push_back(arg);
        continue;
      }
      return Status::failure("无法识别的参数“" + arg + "”");
    }
    // A second value would silently win over the first: which one was meant?
    if (!given.insert(arg).second) {
      return Status::failure(arg + " 给出了两次");
    }
    if (isSwitch) {
      options[arg] = "yes";
      continue;
    }
    // An option followed by another of the command's options lacks its value.
    const bool valueFollows = i + 1 < args.size() && options.count(args[i + 1]) == 0 &&
                              std::find(shape.switches.begin(), shape.switches.end(),
                                        args[i + 1]) == shape.switches.end();
    if (!valueFollows) {
      return Status::failure(arg + " 后缺少取值");
    }
    const std::string& value = args[++i];
    if (value.empty() && kFileOptions.count(arg) > 0) {
      return Status::failure(arg + " 后的文件名为空");
    }
    options[arg] = value;
  }
  return Status::success();
}

Status openRegister(const std::string& path, Register& reg) {
  return openFile(path, SqliteDB::Mode::ReadWrite, reg);
}

Status parseReportRequest(const std::vector<std::string>& args,
                          const std::vector<std::string>& options, ReportRequest& request) {
  std::map<std::string, std::string> values{{"--db", ""}, {"--month", ""}, {"--category", ""}};
  for (const std::string& option : options) values.emplace(option, "");
  if (Status status = readOptions(args, values); !status.ok()) return status;
  request.db = values["--db"];
  const std::string& month = values["--month"];
  const std::string& category = values["--category"];
  if (values.count("--template") > 0) request.templatePath = values["--template"];
  if (values.count("--out") > 0) request.out = values["--out"];
  if (request.db.empty()) return Status::failure("缺少 --db PATH");
  if (month.empty()) return Status::failure("缺少 --month YYYY-MM");
  if (category.empty()) return Status::failure("缺少 --category 1|2|3");

  const std::optional<Date> first = parseMonth(month);
  if (!first) return Status::failure(badMonthText(month));
  request.month = *first;
  int number = 0;
  if (!readNumber(category, number) || number < 1 || number > kScheduleGridCount) {
    return Status::failure("类别“" + category + "”不正确，应为 1、2 或 3");
  }
  request.grid = number - 1;
  return Status::success();
}

std::string runDirectory() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : executable.parent_path().string();
}

}  // namespace fa
