#pragma once
// What fixed-assets-cli summary and year share, with the module that writes
// their workbooks and PDFs: reading the arguments and computing the report
// from a register opened read-only. No Qt.
//
//   summary --db PATH --month YYYY-MM [--format tsv|csv] [--xlsx FILE] [--pdf FILE]
//   year --db PATH --year YYYY [--format tsv|csv] [--xlsx FILE] [--pdf FILE]

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "register/DateText.h"
#include "schedule/SummaryTables.h"
#include "store/SqliteDB.h"
#include "store/Status.h"

namespace fa {

class Register;

struct SummaryRequest {
  bool year = false;  // the year view (year), else the allocation (summary)
  std::string db;
  Date month;  // summary: the month; year: January of the year
  bool csv = false;
  std::string xlsx;  // empty: not asked for
  std::string pdf;   // empty: not asked for
};

// The command's name ("summary" or "year") and its usage line.
std::string_view summaryCommandName(bool year);
std::string summaryUsage(bool year);

// Reads the arguments of summary (year false) or year. A failure names
// what is wrong, with the usage when the arguments are; the line to print.
// The files named are checked to be replaceable; nothing is opened or
// written.
Status parseSummaryRequest(bool year, const std::vector<std::string>& args,
                           SummaryRequest& request);

// The report asked for, as the tables and files show it.
struct SummaryReport {
  std::string title;                  // 2015年3月份折旧费用分配表, 2015年度折旧汇总
  SummaryTable table;                 // header row first
  std::vector<std::string> warnings;  // the allocation's cross-foot lines
  std::string heading;                // the register's heading (标题) for the workbook
  Bytes logo;                         // the register's logo picture, empty when it has none
  std::optional<YearSummary> year;    // the year view's figures (year only), for its chart
};

// Opens the register read-only (openForReading), computes the report; today
// decides which months of a year view are a forecast. The report is complete
// only on success.
Status loadSummary(const SummaryRequest& request, const Date& today, SummaryReport& report);

// Tells the report's warnings on standard error and prints its table on
// standard output (as CSV or TSV).
Status printSummary(const std::string& command, const SummaryReport& report, bool csv);

// The allocation of the month (MonthSummary.h) of the register open on reg
// (the file at path, for the error line): what summary prints and the
// voucher is made of.
Status loadAllocation(Register& reg, const std::string& path, const Date& month,
                      Allocation& allocation);

// Tells each warning on standard error ("fixed-assets-cli COMMAND: 警告：…"),
// then prints text on standard output.
Status printWithWarnings(std::string_view command, const std::vector<std::string>& warnings,
                         const std::string& text);

// Today's date on this computer's clock.
Date localToday();

}  // namespace fa
