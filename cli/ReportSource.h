#pragma once
// What the export and pdf commands share: the schedule of the month asked
// for (see CommandArguments.h), read from a register opened read-only. The
// chosen grid's caption is the category name stored at its position in 类别;
// the heading, the logo and the department names come from the register, as
// the window shows them.

#include <memory>
#include <string>
#include <vector>

#include "cli/CommandArguments.h"
#include "output/WorkbookExport.h"
#include "schedule/Schedule.h"
#include "store/DatabaseCheck.h"
#include "store/SqliteDB.h"

namespace fa {

class ReportSource {
 public:
  // Opens the register read-only and recomputes the month. Returns an error
  // text, empty on success.
  std::string load(const ReportRequest& request);

  // The window's inputs to the export for the chosen grid.
  ReportInputs inputs() const;
  const Grid& grid() const { return m_schedule->grid(m_grid); }
  // The recomputed schedule, its caption the chosen category's name.
  const Schedule& schedule() const { return *m_schedule; }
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
