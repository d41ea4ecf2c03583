/*
 * Closes a month by recomputing its schedule and handing the resulting record to storage, with
 * each check returning before anything is stored.
 */
#include "schedule/MonthClose.h"

#include "register/Register.h"
#include "schedule/Schedule.h"
#include "store/WorkProgress.h"

namespace fa {

Outcome closeMonth(Register& reg, const Date& month, WorkProgress* progress) {
  SqliteDB& db = reg.db();
  // The order first, so that a month out of turn is told without the work.
  if (const std::string fault = closeOrderFault(db, month); !fault.empty()) {
    return Outcome::failed(Outcome::Failure::MonthClosed, fault);
  }
  Schedule schedule(db);
  schedule.recompute({month.year, month.month, 1}, "");
  // This judges the read the recompute just made, so it stands before closingRecord.
  if (!schedule.registerReadable()) return reg.notRead();
  if (progress && progress->stopRequested()) return Outcome::failed(Outcome::Failure::Stopped);
  ClosedMonth closed = schedule.closingRecord();
  // The day becomes 1: 2024-03-17 is stored as 2024-03-01.
  closed.month = {month.year, month.month, 1};
  return storeClosedMonth(reg, closed, progress);
}

Outcome reopenMonth(Register& reg, Date& reopened) { return reopenLastMonth(reg, reopened); }

}  // namespace fa
