#include "schedule/YearSummary.h"

#include "register/Amount.h"
#include "register/ScheduleReads.h"
#include "schedule/MonthSummary.h"
#include "schedule/ScheduleLine.h"

namespace fa {
namespace {

// A total as the grid shows it, read back.
double shown(double sum) { return amountOfText(amountText(sum)); }

}  // namespace

std::string monthLabel(int month, bool forecast) {
  std::string label = std::to_string(month) + "月";
  if (forecast) label += "（" + std::string(kForecastNote) + "）";
  return label;
}

YearSummary yearSummary(SqliteDB& db, int year, const Date& today) {
  YearSummary summary;
  summary.year = year;
  const std::vector<std::string> categoryList = categoryTexts(db);
  summary.categories = categoryTitles(categoryList);

  std::array<std::string, 12> monthEnds;
  for (int m = 1; m <= 12; ++m) {
    monthEnds[m - 1] = monthEndKey({year, m, 1});
  }
  AssetRows read = assetsOfYear(db, gridNames(categoryList), monthEnds);
  SqliteDataset& assets = read.rows;

  // sums[m][g]: the evaluation sums of grid g in month m + 1.
  std::array<std::array<EvaluationSums, kScheduleGridCount>, 12> sums{};
  // A closed month's row is what it was closed with; the months after the
  // last closed one charge from what it posted.
  std::array<bool, 12> closed{};
  std::vector<ClosedPeriod> periods;
  bool closedReadable = readClosedMonths(db, periods).ok();
  for (const ClosedPeriod& period : periods) {
    if (period.month.year != year) continue;
    const int m = period.month.month;
    std::array<std::array<double, kClosedSums>, kClosedGrids> stored{};
    const Outcome read = readClosedSums(db, period.month, stored);
    closedReadable = closedReadable && read.ok();
    if (!read.ok() || read.rows == 0) continue;
    closed[m - 1] = true;
    for (int g = 0; g < kScheduleGridCount; ++g) {
      for (int c = col::kAccumulated; c <= col::kLastDepartment; ++c) {
        sums[m - 1][g].at(c) = stored[g][3 + c - col::kAccumulated];
      }
      sums[m - 1][g].withoutDepartment = stored[g][kClosedSums - 1];
    }
  }
  const PostedBook posted = readPostedBook(db, Date{year, 12, 1});
  const std::optional<Date>& lastClosed = posted.lastClosed();
  // The first month of the year after the last closed one (13: none).
  int firstAfterClose = 13;
  if (lastClosed) {
    if (lastClosed->year < year) firstAfterClose = 1;
    if (lastClosed->year == year) firstAfterClose = lastClosed->month + 1;
  }
  // Only the fields the figures come from are decoded: no name, no
  // department (the year view sums none).
  enum { kStart, kCost, kMonthly, kMonthly2, kName, kRead };
  constexpr std::array<int, kRead> kFields{2, 3, 4, 5, 0};  // in AssetRows::fields
  // The name only where assets have plans of their own or a closed month
  // posted them, to find theirs.
  const PlanBook plans = readPlanBook(db);
  const int fieldsRead = plans.empty() && firstAfterClose > 12 ? kName : kRead;
  std::string rowText;
  std::array<std::size_t, kRead + 1> ends{};
  const Date january{year, 1, 1};
  while (assets.next()) {
    const int gridSet = read.gridSet();
    if (gridSet == 0) continue;
    int first = 13, last = 0;
    assets.readField(read.firstMonthField + 1, first);
    assets.readField(read.lastMonthField + 1, last);
    if (first > last) continue;
    rowText.clear();
    for (int f = 0; f < fieldsRead; ++f) {
      assets.appendText(read.fields[kFields[f]], rowText);
      ends[f + 1] = rowText.size();
    }
    const auto field = [&](int f) {
      return std::string_view(rowText).substr(ends[f], ends[f + 1] - ends[f]);
    };
    AssetTexts texts{};
    texts.startDate = field(kStart);
    texts.cost = field(kCost);
    texts.monthly = field(kMonthly);
    texts.monthly2 = field(kMonthly2);
    if (!plans.empty()) {
      std::string_view name;
      texts.plan = read.nameBytes(name) ? plans.find(name) : plans.findName(field(kName));
    }
    const LineInputs in = lineInputs(texts);
    // The books carry an asset with an opening balance from its month on.
    if (in.listedFrom) {
      if (in.listedFrom->year > year) continue;
      if (in.listedFrom->year == year) first = std::max(first, in.listedFrom->month);
    }
    const int elapsedInJanuary = monthsElapsed(january, in.start);
    for (int g = 0; g < kScheduleGridCount; ++g) {
      if ((gridSet & (1 << g)) == 0) continue;
      const int cap = Schedule::monthCap(g);
      std::optional<LineInputs> afterClose;
      for (int m = first; m <= last; ++m) {
        if (closed[m - 1]) continue;
        if (m < firstAfterClose) {
          addLineMonth(in, elapsedInJanuary + m - 1, cap, sums[m - 1][g]);
          continue;
        }
        if (!afterClose) {
          afterClose = in;
          applyClosedBase(*afterClose, {*lastClosed, posted.find(field(kName), g)}, cap);
        }
        addLineMonth(*afterClose, elapsedInJanuary + m - 1, cap, sums[m - 1][g]);
      }
    }
  }
  summary.readable = assets.isValid() && !assets.failed() && closedReadable;
  assets.close();

  double yearMonthly[kScheduleGridCount + 1] = {};
  for (int m = 0; m < 12; ++m) {
    YearRow& row = summary.months[m];
    double grandMonthly = 0, grandAccumulated = 0, grandNet = 0;
    // Each grid's own total as it shows, the grand total as the sum of the
    // three shown, as the schedule's grand total row adds them.
    for (int g = 0; g < kScheduleGridCount; ++g) {
      row.monthly[g] = shown(sums[m][g].at(col::kMonthly));
      grandMonthly += row.monthly[g];
      grandAccumulated += shown(sums[m][g].at(col::kAccumulated));
      grandNet += shown(sums[m][g].at(col::kNet));
    }
    row.monthly[kScheduleGridCount] = shown(grandMonthly);
    row.accumulated = shown(grandAccumulated);
    row.net = shown(grandNet);
    row.forecast = year > today.year || (year == today.year && m + 1 > today.month);
    for (int c = 0; c <= kScheduleGridCount; ++c) yearMonthly[c] += row.monthly[c];
  }
  for (int c = 0; c <= kScheduleGridCount; ++c) summary.total.monthly[c] = shown(yearMonthly[c]);
  summary.total.accumulated = summary.months[11].accumulated;
  summary.total.net = summary.months[11].net;
  summary.total.forecast = summary.months[11].forecast;
  return summary;
}

}  // namespace fa
