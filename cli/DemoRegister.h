#pragma once

#include <ctime>

namespace fa {

class SqliteDB;

// Adds a sample register of a dozen assets over the three categories and
// several departments, dated relative to today so that the schedule of the
// current month shows lines within their life, at and past the residual
// value or the month cap, and not yet depreciating. Amounts are computed as
// an add on the asset page computes them. False when a row cannot be written.
bool addDemoRegister(SqliteDB& db, const std::tm& today);

}  // namespace fa
