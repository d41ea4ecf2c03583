#include "schedule/ScheduleLine.h"

#include <algorithm>
#include <cmath>

#include "register/Amount.h"
#include "register/ScheduleReads.h"
#include "register/StoredFields.h"

namespace fa {
namespace {

void zeroMonthlyColumns(ScheduleLine& line) {
  for (int c = col::kMonthly; c <= col::kLastDepartment; ++c) line.texts[c] = kZeroAmount;
}

// A figure counts into the accumulated and net sums only when it is not
// negative; a negative one can come only from a negative stored amount.
void addIfNotNegative(double& sum, double value) {
  if (fuzzyGreaterEqual(value, 0)) sum += value;
}

// What a line accumulates and charges in the month of its standing: months x
// the rounded monthly amount, except that the month which reaches the
// residual value charges exactly what is left of the depreciable amount, so
// that the net value ends on the residual and every month's accumulated value
// is the previous month's plus its charge. Months before the first charge and
// after the last (past the cap or the life) charge nothing.
struct MonthCharge {
  double accumulated = 0;
  double charge = 0;
  bool completesLife = false;  // the month reaching the residual value, or any later one
  bool partial = false;        // that month's charge is less than the monthly amount
  bool beyondEnd = false;      // after the month of the cap or of the life's end
};

MonthCharge monthCharge(const LineStanding& standing, double monthly, double cost) {
  MonthCharge m;
  const std::int64_t months = standing.months;
  m.completesLife = standing.lifeEnd && months >= *standing.lifeEnd && months > 0;
  m.accumulated = m.completesLife ? depreciableAmount(cost) : static_cast<double>(months) * monthly;
  m.beyondEnd = standing.elapsed > months;
  if (months >= 1 && !m.beyondEnd) {
    m.charge =
        m.completesLife ? m.accumulated - static_cast<double>(months - 1) * monthly : monthly;
    m.partial = m.completesLife && fuzzyLess(m.charge, monthly);
  }
  return m;
}

// A department's amount in the month that completes a line's life with a
// partial charge: the charge itself where the department carries the whole
// monthly amount (as every added asset does), else its share of the charge.
double partialDepartmentAmount(double department, double monthly, double charge) {
  if (fuzzyEqual(department, monthly)) return charge;
  return roundToCents(department * charge / monthly);
}

}  // namespace

void fillLine(const AssetTexts& asset, const Date& selected, ScheduleLine& line, FillSums& sums) {
  auto& t = line.texts;
  t[col::kName] = asset.name;
  t[col::kQuantity] = asset.quantity;
  t[col::kStartDate] = asset.startDate;
  t[col::kMonthly2] = asset.monthly2;

  const int elapsed = monthsElapsed(selected, dateOfText(asset.startDate));
  const double cost = numberOfText(asset.cost);
  const double monthly = numberOfText(asset.monthly);
  double accumulated = 0;
  double net = cost;
  if (elapsed >= 0) {
    accumulated = elapsed * roundToCents(monthly);
    if (fuzzyGreater(accumulated, cost)) {
      accumulated = 0;
      net = 0;
    } else {
      net = cost - accumulated;
    }
  }
  t[col::kCost] = amountText(cost);
  t[col::kAccumulated] = amountText(accumulated);
  t[col::kNet] = amountText(net);
  t[col::kMonthly] = amountText(monthly);
  for (int k = 0; k < kDepartmentCount; ++k) {
    const std::string_view field = asset.departments[k];
    t[col::kFirstDepartment + k] = field.empty() ? std::string() : amountText(numberOfText(field));
  }
  sums.cost += cost;
  sums.accumulated += accumulated;
  sums.net += net;
}

double depreciableAmount(double cost) {
  if (!std::isfinite(cost)) return cost * kDepreciableShare;
  return cost - roundToCents(cost * kResidualShare);
}

std::optional<std::int64_t> lifeEndMonths(double monthly, double cost) {
  if (!fuzzyGreater(monthly, 0) || !fuzzyGreater(cost, 0)) return std::nullopt;
  const double target = depreciableAmount(cost) - kTolerance;
  double months = std::max(0.0, std::ceil(target / monthly));
  // A life longer than any cap needs no exact month; and from 2^53 on a double
  // cannot step by one, so the search below would never end (a cost typed as
  // 2010201001151111511 with a monthly amount of 20 froze every recompute).
  constexpr double kBeyondAnyCap = 1e15;
  if (!(months < kBeyondAnyCap)) return static_cast<std::int64_t>(kBeyondAnyCap);
  // Division rounds; settle on the least whole number that truly reaches it.
  while (months > 0 && (months - 1) * monthly >= target) months -= 1;
  while (months * monthly < target) months += 1;
  return static_cast<std::int64_t>(months);
}

LineStanding lineStanding(std::int64_t elapsed, double monthly, double cost, int monthCap) {
  return lineStanding(elapsed, lifeEndMonths(monthly, cost), monthCap);
}

LineStanding lineStanding(std::int64_t elapsed, std::optional<std::int64_t> lifeEnd, int monthCap) {
  LineStanding standing;
  standing.elapsed = elapsed;
  standing.months = std::min<std::int64_t>(elapsed, monthCap);
  standing.lifeEnd = lifeEnd;
  if (standing.lifeEnd && standing.months > *standing.lifeEnd) {
    standing.months = *standing.lifeEnd;
    standing.pastLife = true;
  }
  return standing;
}

void evaluateLine(ScheduleLine& line, const Date& selected, int monthCap, EvaluationSums& sums) {
  auto& t = line.texts;
  const double monthly = roundToCents(numberOfText(t[col::kMonthly2]));
  const double cost = amountOfText(t[col::kCost]);
  const LineStanding standing = lineStanding(
      monthsElapsed(selected, dateOfText(t[col::kStartDate])), monthly, cost, monthCap);
  const std::int64_t months = standing.months;
  const MonthCharge month = monthCharge(standing, monthly, cost);
  const double accumulated = month.accumulated;
  const double net = cost - accumulated;

  if (month.completesLife || (fuzzyLessEqual(net, cost * 0.1) && fuzzyGreater(net, 0))) {
    // Residual value reached: the month's charge, under the department too
    // when it is the last, partial one.
    t[col::kAccumulated] = amountText(accumulated);
    t[col::kNet] = amountText(net);
    t[col::kMonthly] = amountText(month.charge);
    if (month.partial) {
      for (int c = col::kFirstDepartment; c <= col::kLastDepartment; ++c) {
        if (t[c].empty()) continue;
        t[c] = amountText(partialDepartmentAmount(amountOfText(t[c]), monthly, month.charge));
      }
    }
    line.marked = true;
  } else if (fuzzyLess(net, 0)) {
    zeroMonthlyColumns(line);
    line.marked = true;
  } else {
    line.marked = false;
    t[col::kAccumulated] = amountText(accumulated);
    if (fuzzyGreaterEqual(accumulated, 0) && fuzzyLess(accumulated, cost)) {
      t[col::kNet] = amountText(net);
      t[col::kMonthly] = amountText(monthly);
    } else if (fuzzyLess(accumulated, 0)) {
      zeroMonthlyColumns(line);
    } else {
      t[col::kAccumulated] = kZeroAmount;
      t[col::kNet] = amountText(cost);
      t[col::kMonthly] = amountText(monthly);
    }
  }

  addIfNotNegative(sums.at(col::kAccumulated), amountOfText(t[col::kAccumulated]));
  addIfNotNegative(sums.at(col::kNet), amountOfText(t[col::kNet]));

  // The cap's own month and the life's last month still charge; later ones not.
  if (months >= monthCap || standing.pastLife) line.marked = true;
  if (month.beyondEnd) zeroMonthlyColumns(line);
  if (months <= 0) {
    zeroMonthlyColumns(line);
    t[col::kAccumulated] = kZeroAmount;
    line.marked = true;
  }
  bool carried = false;
  for (int c = col::kMonthly; c <= col::kLastDepartment; ++c) {
    const double shown = amountOfText(t[c]);
    sums.at(c) += shown;
    carried = carried || (c >= col::kFirstDepartment && shown != 0);
  }
  if (!carried) sums.withoutDepartment += amountOfText(t[col::kMonthly]);
}

namespace {

// A figure column of a line while it is being worked out: empty, "0.00", or
// the amount text of a value, written when the line is complete.
struct Figure {
  enum class Kind : std::uint8_t { Empty, Zero, Amount };
  Kind kind = Kind::Empty;
  double value = 0;

  static Figure amount(double x) { return {Kind::Amount, x}; }
  static Figure zero() { return {Kind::Zero, 0}; }
  // What a reader of the column's text reads back.
  double readBack() const { return kind == Kind::Amount ? amountTextValue(value) : 0.0; }
};

// Columns 2 to 11 by their column number.
using Figures = std::array<Figure, col::kLastDepartment + 1>;

// Adds columns 5 to lastColumn as they read back to the evaluation sums, and
// the month's amount of a line that carries it under no department.
void addChargedColumns(const Figures& f, int lastColumn, bool departments, EvaluationSums& sums) {
  bool carried = false;
  for (int c = col::kMonthly; c <= lastColumn; ++c) {
    const double shown = f[c].readBack();
    sums.at(c) += shown;
    carried = carried || (c >= col::kFirstDepartment && shown != 0);
  }
  if (departments && !carried) sums.withoutDepartment += f[col::kMonthly].readBack();
}

// A line's figures in one month before they are added up: the figures, the
// fill's accumulated and net values (what fillLine sums) and the marking.
struct MonthFigures {
  Figures f;
  double filledAccumulated = 0;
  double filledNet = 0;
  // What the accumulated and net sums take: the figures as the evaluation
  // has them before a month outside the life zeroes them (evaluateLine adds
  // them at that point too).
  double summedAccumulated = 0;
  double summedNet = 0;
  bool marked = false;
};

// What a department carries of a month's charge: the charge where it carries
// the stored monthly amount (as every added asset does), else its share.
Figure departmentCharge(const LineInputs& in, int k, std::int64_t charge) {
  if ((in.departmentSet & (1u << k)) == 0) return Figure();
  const double amount = static_cast<double>(charge) / 100;
  if (in.storedMonthly == 0 || fuzzyEqual(in.departments[k], in.storedMonthly)) {
    return Figure::amount(amount);
  }
  return Figure::amount(roundToCents(in.departments[k] * amount / in.storedMonthly));
}

// The figures for a line with a plan of its own (in.life): month i of its
// life charges the plan's amount until the month cap; accumulated and net
// values stop at the cap's month or the life's completion, as they do for
// every line. The department that carries the stored monthly amount carries
// the month's charge (another department its share of it).
void planFiguresOfMonth(const LineInputs& in, int elapsed, int monthCap, MonthFigures& m,
                        bool departments) {
  Figures& f = m.f;
  const PlanLife& life = *in.life;
  const std::int64_t month = elapsed + in.lifeShift;
  const std::int64_t cost = centsOf(in.cost);
  const bool started = month >= 1;
  const std::int64_t counted = std::min<std::int64_t>(month, monthCap);
  const std::int64_t accumulated = started ? life.accumulatedThrough(counted) : 0;
  const std::int64_t charge = started && month <= monthCap ? life.chargeOf(month) : 0;
  const auto amount = [](std::int64_t cents) {
    return Figure::amount(static_cast<double>(cents) / 100);
  };
  f[col::kCost] = Figure::amount(in.storedCost);
  f[col::kAccumulated] = started ? amount(accumulated) : Figure::zero();
  f[col::kNet] = amount(cost - accumulated);
  f[col::kMonthly] = amount(charge);
  // Months that charge nothing show "0.00" in every department, as a line
  // charged by its stored amount shows them.
  const bool charging = started && month <= std::min<std::int64_t>(monthCap, life.completedMonth());
  for (int k = 0; k < kDepartmentCount && departments; ++k) {
    f[col::kFirstDepartment + k] = charging ? departmentCharge(in, k, charge) : Figure::zero();
  }
  m.filledAccumulated = static_cast<double>(accumulated) / 100;
  m.filledNet = static_cast<double>(cost - accumulated) / 100;
  m.summedAccumulated = f[col::kAccumulated].readBack();
  m.summedNet = f[col::kNet].readBack();
  m.marked = !started || month >= monthCap || month >= life.completedMonth();
}

// The figures for a line charged by its stored monthly amount: the fill as
// fillLine does it, then the evaluation as evaluateLine does it, on the
// figures as read back.
void storedFiguresOfMonth(const LineInputs& in, int elapsed, int monthCap, MonthFigures& m,
                          bool departments) {
  Figures& f = m.f;
  const int lastColumn = departments ? col::kLastDepartment : col::kMonthly;
  const auto zeroMonthlyColumns = [&] {
    for (int c = col::kMonthly; c <= lastColumn; ++c) f[c] = Figure::zero();
  };

  double filledAccumulated = 0;
  double filledNet = in.storedCost;
  if (elapsed >= 0) {
    filledAccumulated = elapsed * roundToCents(in.storedMonthly);
    if (fuzzyGreater(filledAccumulated, in.storedCost)) {
      filledAccumulated = 0;
      filledNet = 0;
    } else {
      filledNet = in.storedCost - filledAccumulated;
    }
  }
  f[col::kCost] = Figure::amount(in.storedCost);
  f[col::kAccumulated] = Figure::amount(filledAccumulated);
  f[col::kNet] = Figure::amount(filledNet);
  f[col::kMonthly] = Figure::amount(in.storedMonthly);
  for (int k = 0; k < kDepartmentCount && departments; ++k) {
    f[col::kFirstDepartment + k] =
        (in.departmentSet & (1u << k)) ? Figure::amount(in.departments[k]) : Figure();
  }
  m.filledAccumulated = filledAccumulated;
  m.filledNet = filledNet;

  const double monthly = in.monthly;
  const double cost = in.cost;
  const LineStanding standing = lineStanding(elapsed, in.lifeEnd, monthCap);
  const std::int64_t months = standing.months;
  const MonthCharge month = monthCharge(standing, monthly, cost);
  const double accumulated = month.accumulated;
  const double net = cost - accumulated;
  bool marked = false;
  if (month.completesLife || (fuzzyLessEqual(net, cost * 0.1) && fuzzyGreater(net, 0))) {
    f[col::kAccumulated] = Figure::amount(accumulated);
    f[col::kNet] = Figure::amount(net);
    f[col::kMonthly] = Figure::amount(month.charge);
    if (month.partial) {
      for (int c = col::kFirstDepartment; c <= lastColumn; ++c) {
        if (f[c].kind == Figure::Kind::Empty) continue;
        f[c] = Figure::amount(partialDepartmentAmount(f[c].readBack(), monthly, month.charge));
      }
    }
    marked = true;
  } else if (fuzzyLess(net, 0)) {
    zeroMonthlyColumns();
    marked = true;
  } else {
    f[col::kAccumulated] = Figure::amount(accumulated);
    if (fuzzyGreaterEqual(accumulated, 0) && fuzzyLess(accumulated, cost)) {
      f[col::kNet] = Figure::amount(net);
      f[col::kMonthly] = Figure::amount(monthly);
    } else if (fuzzyLess(accumulated, 0)) {
      zeroMonthlyColumns();
    } else {
      f[col::kAccumulated] = Figure::zero();
      f[col::kNet] = Figure::amount(cost);
      f[col::kMonthly] = Figure::amount(monthly);
    }
  }
  m.summedAccumulated = f[col::kAccumulated].readBack();
  m.summedNet = f[col::kNet].readBack();
  if (months >= monthCap || standing.pastLife) marked = true;
  if (month.beyondEnd) zeroMonthlyColumns();
  if (months <= 0) {
    zeroMonthlyColumns();
    f[col::kAccumulated] = Figure::zero();
    marked = true;
  }
  m.marked = marked;
}

// The figures of a line `elapsed` months after its start, without adding
// them up.
void monthFigures(const LineInputs& in, int elapsed, int monthCap, MonthFigures& m,
                  bool departments) {
  if (in.life) {
    planFiguresOfMonth(in, elapsed, monthCap, m, departments);
  } else {
    storedFiguresOfMonth(in, elapsed, monthCap, m, departments);
  }
  // The first open month of a line the closed months left out charges all
  // it has accumulated beyond what was carried before it.
  if (in.catchUpElapsed && *in.catchUpElapsed == elapsed) {
    const std::int64_t charge = centsOf(m.f[col::kAccumulated].readBack()) - in.catchUpBase;
    if (charge != centsOf(m.f[col::kMonthly].readBack())) {
      m.f[col::kMonthly] = Figure::amount(static_cast<double>(charge) / 100);
      for (int k = 0; k < kDepartmentCount && departments; ++k) {
        m.f[col::kFirstDepartment + k] = departmentCharge(in, k, charge);
      }
    }
  }
}

// The fill and the evaluation of a line `elapsed` months after its start:
// the figures, the sums (fillSums may be null) and whether the line is
// marked. Without departments their columns stay empty and add nothing (the
// year view sums no department).
bool figuresOfMonth(const LineInputs& in, int elapsed, int monthCap, Figures& f, FillSums* fillSums,
                    EvaluationSums& evaluationSums, bool departments = true) {
  MonthFigures m;
  monthFigures(in, elapsed, monthCap, m, departments);
  f = m.f;
  if (fillSums) {
    fillSums->cost += in.storedCost;
    fillSums->accumulated += m.filledAccumulated;
    fillSums->net += m.filledNet;
  }
  addIfNotNegative(evaluationSums.at(col::kAccumulated), m.summedAccumulated);
  addIfNotNegative(evaluationSums.at(col::kNet), m.summedNet);
  addChargedColumns(f, departments ? col::kLastDepartment : col::kMonthly, departments,
                    evaluationSums);
  return m.marked;
}

// What the line has accumulated at the end of a month `elapsed` months after
// its start, in cents, as its 已提折旧 reads back.
std::int64_t accumulatedCentsAt(const LineInputs& in, int elapsed, int monthCap) {
  MonthFigures m;
  monthFigures(in, elapsed, monthCap, m, false);
  return centsOf(m.f[col::kAccumulated].readBack());
}

}  // namespace

namespace {

// The fields of an asset as their texts read.
ScheduleFields fieldsOfTexts(const AssetTexts& asset) {
  ScheduleFields fields;
  fields.name = asset.name;
  fields.quantity = asset.quantity;
  fields.startDate = asset.startDate;
  fields.monthly2Text = asset.monthly2;
  fields.cost = numberOfText(asset.cost);
  fields.monthly = numberOfText(asset.monthly);
  fields.monthly2 = numberOfText(asset.monthly2);
  fields.plan = asset.plan;
  for (int k = 0; k < kDepartmentCount; ++k) {
    const std::string_view field = asset.departments[k];
    if (field.empty()) continue;
    fields.departments[k] = numberOfText(field);
    fields.departmentSet |= 1u << k;
  }
  return fields;
}

}  // namespace

LineInputs lineInputs(const ScheduleFields& asset) {
  LineInputs in;
  in.start = dateOfText(asset.startDate);
  in.storedCost = asset.cost;
  in.storedMonthly = asset.monthly;
  in.monthly = roundToCents(asset.monthly2);
  in.cost = amountTextValue(in.storedCost);
  for (int k = 0; k < kDepartmentCount; ++k) {
    if ((asset.departmentSet & (1u << k)) == 0) continue;
    in.departments[k] = asset.departments[k];
    in.departmentSet |= 1u << k;
  }
  const std::optional<AssetPlan> plan = linePlan(asset.plan, asset.cost, asset.monthly2);
  in.plan = plan;
  // A line charged by its stored monthly amount ends where that amount
  // reaches the residual value; a planned line where its plan does.
  if (!plan) in.lifeEnd = lifeEndMonths(in.monthly, in.cost);
  if (plan) {
    const std::optional<OpeningBalance>& opening = asset.plan->opening;
    in.life.emplace(centsOf(in.cost), *plan, opening);
    if (opening) {
      in.lifeShift = opening->months + 1 - std::int64_t{monthsElapsed(opening->month, in.start)};
      in.listedFrom = opening->month;
    }
  }
  return in;
}

LineInputs lineInputs(const AssetTexts& asset) { return lineInputs(fieldsOfTexts(asset)); }

void addLineMonth(const LineInputs& in, int elapsed, int monthCap, EvaluationSums& sums) {
  Figures f;
  figuresOfMonth(in, elapsed, monthCap, f, nullptr, sums, false);
}

std::optional<ClosedChange> closedChange(const LineInputs& in, const ClosedBase& base,
                                         int monthCap) {
  const Date& last = base.lastClosed;
  const Date firstOpen = monthAfter(last);
  const int elapsedLast = monthsElapsed(last, in.start);
  const std::int64_t carried = accumulatedCentsAt(in, elapsedLast, monthCap);
  ClosedChange change;
  change.firstOpen = firstOpen;
  change.registerCents = carried;
  if (!base.posted) {
    // Not listed then: what the books carried before it was its opening
    // balance, if it has one from a month the closed months cover.
    const bool openedBefore = in.listedFrom && *in.listedFrom <= last;
    change.postedCents =
        in.life && openedBefore ? in.life->openingCents() : (in.listedFrom ? carried : 0);
    if (change.postedCents == carried) return std::nullopt;
    change.kind = ClosedChange::Kind::CatchUp;
    return change;
  }
  change.postedCents = *base.posted;
  if (change.postedCents == carried) return std::nullopt;
  change.kind = ClosedChange::Kind::Respread;
  const AssetPlan plan = in.plan ? *in.plan : impliedPlan(in.cost, in.monthly);
  const std::int64_t lifeMonths = 12 * static_cast<std::int64_t>(plan.years);
  // The life's month of the last closed month; a life already over leaves
  // its last month to take what is left.
  const std::int64_t month = elapsedLast + (in.life ? in.lifeShift : 0);
  change.monthIndex = std::clamp<std::int64_t>(month, 0, lifeMonths - 1);
  change.monthsLeft = lifeMonths - change.monthIndex;
  return change;
}

void applyClosedBase(LineInputs& in, const ClosedBase& base, int monthCap) {
  const std::optional<ClosedChange> change = closedChange(in, base, monthCap);
  if (!change) return;
  const int elapsedOpen = monthsElapsed(change->firstOpen, in.start);
  if (change->kind == ClosedChange::Kind::CatchUp) {
    in.catchUpElapsed = elapsedOpen;
    in.catchUpBase = change->postedCents;
    return;
  }
  const AssetPlan plan = in.plan ? *in.plan : impliedPlan(in.cost, in.monthly);
  const OpeningBalance carried{change->firstOpen, change->postedCents,
                               static_cast<int>(change->monthIndex)};
  in.life.emplace(centsOf(in.cost), plan, carried);
  in.lifeShift = change->monthIndex + 1 - elapsedOpen;
  in.lifeEnd.reset();
  in.plan = plan;
}

void computeLine(const ScheduleFields& asset, const Date& selected, int monthCap, LineCells& line,
                 FillSums& fillSums, EvaluationSums& evaluationSums, const ClosedBase* base) {
  LineInputs in = lineInputs(asset);
  if (base) applyClosedBase(in, *base, monthCap);
  Figures f;
  line.marked =
      figuresOfMonth(in, monthsElapsed(selected, in.start), monthCap, f, &fillSums, evaluationSums);

  // Each text once.
  auto& t = line.texts;
  t[col::kName] = asset.name;
  t[col::kQuantity] = asset.quantity;
  t[col::kStartDate] = asset.startDate;
  t[col::kMonthly2] = asset.monthly2Text;
  for (int c = col::kCost; c <= col::kLastDepartment; ++c) {
    switch (f[c].kind) {
      case Figure::Kind::Empty:
        t[c] = {};
        break;
      case Figure::Kind::Zero:
        t[c] = kZeroAmount;
        break;
      case Figure::Kind::Amount: {
        char* room = line.figures[c - col::kCost].data();
        t[c] = std::string_view(room, amountText(f[c].value, room));
        break;
      }
    }
  }
}

void computeLine(const AssetTexts& asset, const Date& selected, int monthCap, ScheduleLine& line,
                 FillSums& fillSums, EvaluationSums& evaluationSums) {
  LineCells cells;
  computeLine(fieldsOfTexts(asset), selected, monthCap, cells, fillSums, evaluationSums);
  for (int c = 0; c < kLineColumns; ++c) line.texts[c] = cells.texts[c];
  line.marked = cells.marked;
}

OwnTotals ownTotals(const FillSums& fill, const EvaluationSums& evaluation) {
  OwnTotals totals;
  if (fuzzyGreater(fill.cost, 0)) {
    totals.texts[col::kName] = kOwnTotalLabel;
    totals.texts[col::kCost] = amountText(fill.cost);
    totals.labelled = true;
  }
  for (int c = col::kAccumulated; c <= col::kLastDepartment; ++c) {
    totals.texts[c] = amountText(evaluation.at(c));
  }
  return totals;
}

LifeStatus lifeStatus(const Date& start, std::string_view costText, std::string_view monthly2Text,
                      const Date& selected, int monthCap, const LinePlan* plan) {
  std::int64_t used = monthsElapsed(selected, start);
  const double cost = amountOfText(costText);
  const double storedMonthly = numberOfText(monthly2Text);
  std::optional<std::int64_t> lifeEnd;
  if (const std::optional<AssetPlan> own = linePlan(plan, cost, storedMonthly)) {
    // A planned life ends where its plan completes, counted in its own months.
    if (plan->opening) {
      used = plan->opening->months + 1 + monthsElapsed(selected, plan->opening->month);
    }
    lifeEnd = PlanLife(centsOf(cost), *own, plan->opening).completedMonth();
  } else {
    lifeEnd = lifeEndMonths(roundToCents(storedMonthly), cost);
  }
  const std::int64_t end = lifeEnd ? std::min<std::int64_t>(monthCap, *lifeEnd) : monthCap;
  const std::int64_t remaining = end - used;
  if (used < 0) return {"未投入使用！", kLifeNotStartedColour};
  if (remaining <= 0) return {"已经到期！", kLifeEndedColour};
  return {"已使用" + plainNumberText(static_cast<double>(used)) + "个月还有" +
              plainNumberText(static_cast<double>(remaining)) + "个月到期",
          kLifeRunningColour};
}

bool isListed(const LinePlan* plan, const Date& selected) {
  if (!plan || !plan->opening) return true;
  const Date& from = plan->opening->month;
  return Date{selected.year, selected.month, 1} >= Date{from.year, from.month, 1};
}

std::optional<AssetPlan> linePlan(const LinePlan* plan, double cost, double monthly2) {
  if (!plan) return std::nullopt;
  if (plan->plan) return plan->plan;
  if (plan->opening) return impliedPlan(cost, monthly2);
  return std::nullopt;
}

std::string dateLine(std::string_view name, const Date& arrival, const Date& start) {
  std::string line(name);
  line += ",";
  line += dateText(arrival);
  line += "入厂,计提日期";
  line += dateText(start);
  return line;
}

}  // namespace fa
