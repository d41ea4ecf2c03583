#include "cli/SummaryRequest.h"

#include <cstdio>
#include <ctime>

#include "cli/CommandArguments.h"
#include "cli/CommandHelp.h"
#include "register/Register.h"
#include "register/Settings.h"
#include "schedule/MonthSummary.h"
#include "schedule/Schedule.h"
#include "schedule/SummaryTables.h"
#include "schedule/YearSummary.h"
#include "store/AtomicFile.h"

namespace fa {

std::string_view summaryCommandName(bool year) { return year ? "year" : "summary"; }

std::string summaryUsage(bool year) { return usageOf(summaryCommandName(year)); }

namespace {

// A request that lacks what it needs: the usage alone says what.
constexpr std::string_view kUsageOnly = "usage";

// The request's arguments without the files' checks; a failure as the words
// alone, without the usage.
Status readSummaryArguments(bool year, const std::vector<std::string>& args,
                            SummaryRequest& request) {
  const std::string when = year ? "--year" : "--month";
  std::map<std::string, std::string> options{
      {"--db", ""}, {when, ""}, {"--format", "tsv"}, {"--xlsx", ""}, {"--pdf", ""}};
  if (Status status = readOptions(args, options); !status.ok()) return status;
  request.year = year;
  request.db = options["--db"];
  if (request.db.empty() || options[when].empty()) return Status::failure(std::string(kUsageOnly));
  const std::string& text = options[when];
  const std::optional<Date> month = parseMonth(year ? text + "-01" : text);
  if (!month || (year && text.size() != 4)) {
    return Status::failure(year ? "年份“" + text + "”格式不正确，应为 YYYY，如 2015"
                                : badMonthText(text));
  }
  request.month = *month;
  const std::string& format = options["--format"];
  if (format != "tsv" && format != "csv") {
    return Status::failure(badFormatText(format, "tsv 或 csv"));
  }
  request.csv = format == "csv";
  request.xlsx = options["--xlsx"];
  request.pdf = options["--pdf"];
  return Status::success();
}

}  // namespace

Status parseSummaryRequest(bool year, const std::vector<std::string>& args,
                           SummaryRequest& request) {
  if (const Status status = readSummaryArguments(year, args, request); !status.ok()) {
    return Status::failure(status.error == kUsageOnly
                               ? "用法：" + summaryUsage(year)
                               : status.error + "（用法：" + summaryUsage(year) + "）");
  }
  for (const std::string* file : {&request.xlsx, &request.pdf}) {
    if (file->empty()) continue;
    if (const Status replaceable = checkReplaceable(*file); !replaceable.ok()) {
      return replaceable;
    }
  }
  if (!request.xlsx.empty() && request.xlsx == request.pdf) {
    return Status::failure("--xlsx 与 --pdf 指向同一个文件：" + request.xlsx);
  }
  return Status::success();
}

Status loadSummary(const SummaryRequest& request, const Date& today, SummaryReport& report) {
  Register reg;
  const std::string command(summaryCommandName(request.year));
  if (Status status = openForReading(request.db, command, reg); !status.ok()) return status;
  if (request.year) {
    const YearSummary summary = yearSummary(reg.db(), request.month.year, today);
    if (!summary.readable) return Status::failure(unreadableText("资产记录", request.db));
    report.table = yearTable(summary);
    report.title = std::to_string(request.month.year) + std::string(kYearTitle);
    report.year = summary;
  } else {
    Allocation allocation;
    if (Status read = loadAllocation(reg, request.db, request.month, allocation); !read.ok()) {
      return read;
    }
    report.table = allocationTable(allocation);
    report.warnings = allocation.warnings;
    report.title = std::to_string(request.month.year) + "年" + std::to_string(request.month.month) +
                   "月份" + std::string(kAllocationTitle);
  }
  // A file without the heading table shows no heading, as before the table existed.
  headingTitle(reg, report.heading);
  headingLogo(reg, report.logo);
  return Status::success();
}

Date localToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

Status loadAllocation(Register& reg, const std::string& path, const Date& month,
                      Allocation& allocation) {
  Schedule schedule(reg.db());
  schedule.recompute(month, kNoCategoryChosen);
  if (!schedule.registerReadable()) return Status::failure(unreadableText("资产记录", path));
  allocation = allocationOf(schedule);
  return Status::success();
}

Status printSummary(const std::string& command, const SummaryReport& report, bool csv) {
  return printWithWarnings(command, report.warnings, tableText(report.table, csv));
}

Status printWithWarnings(std::string_view command, const std::vector<std::string>& warnings,
                         const std::string& text) {
  for (const std::string& warning : warnings) {
    std::fprintf(stderr, "fixed-assets-cli %.*s: 警告：%s\n", static_cast<int>(command.size()),
                 command.data(), warning.c_str());
  }
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    return Status::failure("无法写入标准输出");
  }
  return Status::success();
}

}  // namespace fa
