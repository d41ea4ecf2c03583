#pragma once
// What the export and pdf commands share: the schedule of the month asked
// for (see CommandArguments.h), read from a register opened read-only. The
// chosen grid's caption is the category name stored at its position in 类别;
// the heading, the logo and the department names come from the register, as
// the window shows them.

#include <memory>
#include <string>
#include <string_view>

#include "cli/CommandArguments.h"
#include "register/Register.h"
#include "reports/WorkbookExport.h"
#include "schedule/Schedule.h"
#include "store/Status.h"

namespace fa {

class ReportSource {
 public:
  // Opens the register read-only (openForReading, `command` naming the
  // command in its warnings) and recomputes the month.
  Status load(const ReportRequest& request, std::string_view command);

  // The window's inputs to the export for the chosen grid.
  ReportInputs inputs() const;
  const Grid& grid() const { return m_schedule->grid(m_grid); }
  // The recomputed schedule, its caption the chosen category's name.
  const Schedule& schedule() const { return *m_schedule; }
  // The report heading (标题 of 公司名), empty when it cannot be read.
  const std::string& heading() const { return m_heading; }

 private:
  Register m_reg;
  std::unique_ptr<Schedule> m_schedule;
  int m_grid = 0;
  std::string m_heading;
  Bytes m_logo;
};

}  // namespace fa
