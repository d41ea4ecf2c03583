#pragma once
// One asset's 净值 month by month over its life in these books, for the
// picture of the picked line: from the first month a schedule lists it (the
// month it was received, or its opening balance's) to the month its charges
// end (the residual reached, the life's or its grid's last month; that month
// included), or to the month it was disposed of.
//
// Cheap: one pass over the register for the asset's row, one read of its
// plan and one of its disposal; then each month is worked out with the
// schedule's own rules (addLineMonth) and read back as its amount text, so
// every figure equals the one its line shows in that month's schedule. A
// month already closed is worked out as the register now stands, like any
// other (a close made before the asset's figures changed showed others).
//
// Reads only; the connection belongs to the caller.

#include <string>
#include <vector>

#include "register/DateText.h"
#include "register/Outcome.h"
#include "register/Register.h"

namespace fa {

struct MonthNet {
  Date month;  // day 1
  double net = 0;
};

// AssetGone when no asset has the name; NotRead when the register cannot be
// read. An asset of no grid's category, or not yet received, has no month.
Outcome assetNetValues(Register& reg, const std::string& name, std::vector<MonthNet>& months);

}  // namespace fa
