#include "cli/ReportSource.h"

#include <sys/stat.h>

#include "register/ScheduleReads.h"
#include "store/DatabaseCheck.h"
#include "store/Schema.h"
#include "store/SqliteTable.h"

namespace fa {

std::string ReportSource::load(const ReportRequest& request) {
  struct stat info;
  if (::stat(request.db.c_str(), &info) != 0) return "no such database file: " + request.db;
  if (!S_ISREG(info.st_mode)) return "not a database file: " + request.db;
  const std::optional<int> wait = lockWaitMs();
  if (!wait) return badLockWaitText();
  m_db.setBusyTimeout(*wait);
  if (!m_db.open(request.db, false, SqliteDB::Mode::ReadOnly)) {
    // The open has already waited for any lock; the check need not wait again.
    return request.db + " " + describe(checkFile(request.db, 0));
  }
  if (const std::string table = firstUnreadableTable(
          m_db, {schema::kAssets, schema::kCategories, schema::kDepartments, schema::kHeading});
      !table.empty()) {
    return request.db + " is not a fixed-asset register (no table " + table + ")";
  }
  m_grid = request.grid;
  m_schedule = std::make_unique<Schedule>(m_db);
  m_schedule->recompute(request.month, kNoCategoryChosen);
  if (!m_schedule->registerReadable()) {
    const FileState state = checkFile(request.db, 0);
    return "cannot read the register in " + request.db +
           (state == FileState::Healthy ? "" : " (the file " + describe(state) + ")");
  }
  m_problems = checkLayout(m_db);
  m_schedule->showSelectedCategory(m_schedule->categoryName(m_grid));

  SqliteTable heading;
  if (heading.open(schema::kHeading, m_db) && heading.first()) {
    heading.readField("标题", m_heading);
    heading.readField("标志", m_logo);
  }
  return {};
}

ReportInputs ReportSource::inputs() const {
  ReportInputs in;
  in.grid = &grid();
  in.rows = &m_schedule->rowKinds(m_grid);
  in.gridIndex = m_grid;
  in.heading = m_heading;
  in.category = m_schedule->caption();
  in.month = m_schedule->selectedDate();
  in.logo = m_logo;
  in.departments = m_schedule->departments();
  return in;
}

}  // namespace fa
