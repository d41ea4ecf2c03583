/*
 * Rebuilds an asset's month-by-month net value from the register instead of from a stored
 * schedule. The received date and disposal are read first, then the asset's row and plan become
 * one set of line inputs, from which each month is worked out on its own. Any failure returns
 * before the caller's vector is touched.
 */
#include "schedule/AssetNetValues.h"

#include <bit>

#include "register/Amount.h"
#include "register/Disposals.h"
#include "register/ScheduleReads.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleLine.h"

namespace fa {
namespace {

Date nextMonth(const Date& month) {
  return month.month == 12 ? Date{month.year + 1, 1, 1} : Date{month.year, month.month + 1, 1};
}

// Days are ignored, so two dates in one month are not before each other; this keeps the disposal
// month in the list.
bool before(const Date& a, const Date& b) {
  return a.year < b.year || (a.year == b.year && a.month < b.month);
}

}  // namespace

Outcome assetNetValues(Register& reg, const std::string& name, std::vector<MonthNet>& months) {
  SqliteDB& db = reg.db();
  const std::optional<Date> received = receivedDateOf(db, name);
  if (!received) return Outcome::failed(Outcome::Failure::AssetGone, name);
  Disposal disposal;
  const Outcome disposed = readDisposal(reg, name, disposal);
  if (!disposed.ok()) return disposed;

  // The row as the schedule of its first year reads it.
  std::array<std::string, 12> monthEnds;
  for (int m = 1; m <= 12; ++m) monthEnds[m - 1] = monthEndKey({received->year, m, 1});
  AssetRows read = assetsOfYear(db, gridNames(categoryTexts(db)), monthEnds, &name);
  const PlanBook plans = readPlanBook(db);
  std::string buffer;
  std::optional<LineInputs> in;
  int grid = -1;
  while (!in && read.rows.next()) {
    const int gridSet = read.gridSet();
    if (gridSet == 0) continue;
    grid = std::countr_zero(static_cast<unsigned>(gridSet));  // the first grid that lists it
    ScheduleFields fields;
    read.assetFields(buffer, fields);
    std::string_view bytes;
    fields.plan = read.nameBytes(bytes) ? plans.find(bytes) : plans.findName(fields.name);
    in = lineInputs(fields);
  }
  // Taken before close(): a read that failed must not pass for an asset that no grid lists, which
  // succeeds with zero months.
  const bool readable = read.rows.isValid() && !read.rows.failed();
  read.rows.close();
  if (!readable) return reg.notRead();
  std::vector<MonthNet> made;
  if (in) {
    // A 15-year life started in June 2014 under a 120-month cap is last charged in June 2024, so
    // July 2024 ends the list.
    const int cap = Schedule::monthCap(grid);
    Date month{received->year, received->month, 1};
    if (in->listedFrom && before(month, *in->listedFrom)) month = *in->listedFrom;
    const std::optional<Date> last =
        disposed.rows > 0 ? std::optional<Date>(disposal.month) : std::nullopt;
    // Long enough for the longest life and its grid; the loop ends well before.
    const int most = (kMostYearsOfUse + 2) * 12;
    // Months before the first charge also read "0.00", so a zero ends the loop only once something
    // was charged.
    bool charged = false;
    for (int i = 0; i < most && !(last && before(*last, month)); ++i, month = nextMonth(month)) {
      EvaluationSums sums;
      addLineMonth(*in, monthsElapsed(month, in->start), cap, sums);
      made.push_back({month, amountOfText(amountText(sums.at(col::kNet)))});
      const bool charges = amountText(sums.at(col::kMonthly)) != "0.00";
      if (charged && !charges) break;
      charged = charged || charges;
    }
  }
  months = std::move(made);
  return Outcome::done(static_cast<int>(months.size()));
}

}  // namespace fa
