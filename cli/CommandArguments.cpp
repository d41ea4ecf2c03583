#include "cli/CommandArguments.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "schedule/Schedule.h"
#include "store/SqliteDB.h"

namespace fa {

namespace {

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
  return std::string(kLockWaitVariable) +
         " must be a whole number of milliseconds from 0 to 600000, not '" +
         std::getenv(kLockWaitVariable) + "'";
}

std::string parseReportRequest(const std::vector<std::string>& args,
                               const std::vector<std::string>& options, ReportRequest& request) {
  std::string month;
  std::string category;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    const bool known = name == "--db" || name == "--month" || name == "--category" ||
                       std::find(options.begin(), options.end(), name) != options.end();
    if (!known) return "unexpected argument '" + name + "'";
    if (i + 1 >= args.size()) return "missing value after " + name;
    const std::string& value = args[++i];
    if (name == "--db")
      request.db = value;
    else if (name == "--month")
      month = value;
    else if (name == "--category")
      category = value;
    else if (name == "--template")
      request.templatePath = value;
    else if (name == "--out")
      request.out = value;
  }
  if (request.db.empty()) return "missing --db PATH";
  if (month.empty()) return "missing --month YYYY-MM";
  if (category.empty()) return "missing --category 1|2|3";

  const std::optional<Date> first = parseMonth(month);
  if (!first) return "malformed month '" + month + "' (expected YYYY-MM, e.g. 2015-01)";
  request.month = *first;
  int number = 0;
  if (!readNumber(category, number) || number < 1 || number > kScheduleGridCount) {
    return "unknown category '" + category + "' (expected 1, 2 or 3)";
  }
  request.grid = number - 1;
  return {};
}

std::string runDirectory() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : executable.parent_path().string();
}

}  // namespace fa
