#include "cli/ReportSource.h"

#include "register/Settings.h"

namespace fa {

Status ReportSource::load(const ReportRequest& request, std::string_view command) {
  if (Status status = openForReading(request.db, command, m_reg, true); !status.ok()) return status;
  m_grid = request.grid;
  m_schedule = std::make_unique<Schedule>(m_reg.db());
  m_schedule->recompute(request.month, kNoCategoryChosen);
  if (!m_schedule->registerReadable())
    return Status::failure(unreadableText("资产记录", request.db));
  m_schedule->showSelectedCategory(m_schedule->categoryName(m_grid));
  headingTitle(m_reg, m_heading);
  headingLogo(m_reg, m_logo);
  return Status::success();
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
