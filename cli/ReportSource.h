#pragma once
// What the export and pdf commands share: their arguments and the schedule
// of the month asked for, read from a register opened read-only.
//
//   --db PATH --month YYYY-MM --category 1|2|3 [--template PATH] [--out PATH]
//
// --category picks the grid by its position, as the category box does: 1
// shows the first category in table 类别, and the caption is the name stored
// there. The heading, the logo and the department names come from the
// register, as the window shows them.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/WorkbookExport.h"
#include "schedule/Schedule.h"
#include "store/DatabaseCheck.h"
#include "store/SqliteDB.h"

namespace fa {

struct ReportRequest {
  std::string db;
  Date month;
  int grid = 0;              // 0, 1 or 2
  std::string templatePath;  // empty: not given
  std::string out;           // empty: not given
};

// A --month argument: YYYY-MM exactly; the first day of that month, or
// nothing. Every command reads its month with this.
std::optional<Date> parseMonth(std::string_view text);

// How long a command waits for another program's lock on the database:
// kLockWaitVariable when set, a whole number of milliseconds up to 600000;
// unset, the program's own wait (kBusyTimeoutMs). Nothing for any other value.
inline constexpr const char* kLockWaitVariable = "FA_BUSY_TIMEOUT_MS";
std::optional<int> lockWaitMs();
// The error line for a lockWaitMs() that gave nothing.
std::string badLockWaitText();

// Reads the arguments; `options` lists the optional ones the command takes
// ("--template", "--out"). Returns an error text, empty on success.
std::string parseReportRequest(const std::vector<std::string>& args,
                               const std::vector<std::string>& options, ReportRequest& request);

// The directory holding the running executable (the run directory).
std::string runDirectory();

class ReportSource {
 public:
  // Opens the register read-only and recomputes the month. Returns an error
  // text, empty on success.
  std::string load(const ReportRequest& request);

  // The window's inputs to the export for the chosen grid.
  ReportInputs inputs() const;
  const Grid& grid() const { return m_schedule->grid(m_grid); }
  // The print title: caption + ". " + the month's report title.
  std::string title() const;
  // What the register lacks of the delivered layout (rows, columns, GBK
  // texts); the report then shows what could be read.
  const std::vector<LayoutProblem>& problems() const { return m_problems; }

 private:
  SqliteDB m_db;
  std::unique_ptr<Schedule> m_schedule;
  int m_grid = 0;
  std::string m_heading;
  Bytes m_logo;
  std::vector<LayoutProblem> m_problems;
};

}  // namespace fa
