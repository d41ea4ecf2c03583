#pragma once
// Closing a month (结账) and reopening the last closed one (反结账): the
// schedule of the month is worked out from the register as it stands and
// stored as it shows (register/ClosedMonths.h), so that the month shows the
// same from then on, whatever changes afterwards.

#include "register/ClosedMonths.h"
#include "register/DateText.h"
#include "register/Outcome.h"

namespace fa {

class Register;
class WorkProgress;

// Closes `month`: its schedule as a recompute shows it, stored with the
// change-log entry in one transaction. Refused with MonthClosed when the
// month is closed already or is not the month after the last closed one
// (the detail says which); NotRead when the register cannot be read whole
// (a month is never closed on part of it); Stopped when progress asks.
// Done with rows = the asset lines stored.
Outcome closeMonth(Register& reg, const Date& month, WorkProgress* progress = nullptr);

// Reopens the last closed month; `reopened` is that month.
Outcome reopenMonth(Register& reg, Date& reopened);

}  // namespace fa
