#pragma once
// ScheduleLine: the line of one asset in a schedule grid for the selected
// month, and the two passes that compute it.
//
// The fill writes a line's preliminary figures from the stored record; the
// evaluation derives the final figures and the marking from the line's own
// texts, reading figures back from them exactly as a reader of the grid
// would, so the grid's totals agree with what it shows to the cent. Each pass
// adds into sums owned by the caller (one set per grid and recompute).
//
// Every month charges what its accumulated value adds to the previous
// month's: with m2 the rounded monthly amount, O the rounded cost and D the
// depreciable amount (O less its residual value, 10 % of O to the cent), L is
// the least whole number of months with L x m2 >= D - 1e-7. Month L charges
// what is left of D (m2 or less), so the net value ends on the residual
// exactly; the month of the grid's cap charges m2 like any other. Months after
// L or after the cap count as the last one, show "0.00" as their monthly
// amounts and are marked; so is the month of L or of the cap itself. The life
// status text counts down to the same end.
//
// Pure functions of their arguments; thread-safe.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "register/Amount.h"
#include "register/AssetPlans.h"
#include "register/ClosedMonths.h"
#include "register/DateText.h"
#include "schedule/PlanFigures.h"

namespace fa {

struct ScheduleFields;  // register/ScheduleReads.h
struct ClosedBase;

// Columns of a schedule line (and of a schedule grid).
namespace col {
inline constexpr int kName = 0;
inline constexpr int kQuantity = 1;
inline constexpr int kCost = 2;
inline constexpr int kAccumulated = 3;
inline constexpr int kNet = 4;
inline constexpr int kMonthly = 5;
inline constexpr int kFirstDepartment = 6;
inline constexpr int kLastDepartment = 11;
inline constexpr int kStartDate = 12;  // hidden: 计提日期 as stored
inline constexpr int kMonthly2 = 13;   // hidden: 月折旧额2 as stored
}  // namespace col

inline constexpr int kLineColumns = 14;
inline constexpr int kDepartmentCount = 6;

// The exact text a zeroed figure receives.
inline constexpr std::string_view kZeroAmount = "0.00";

struct ScheduleLine {
  std::array<std::string, kLineColumns> texts;
  // True when the asset is not being depreciated normally this month.
  bool marked = false;
};

// The fields of one stored asset, each as SQLite's own text of the value (a
// REAL with 15 significant digits); NULL is the empty text. Views into the
// caller's buffers, used only during fillLine.
struct AssetTexts {
  std::string_view name;                                       // 固定资产名称
  std::string_view quantity;                                   // 数量
  std::string_view startDate;                                  // 计提日期
  std::string_view cost;                                       // 原值
  std::string_view monthly;                                    // 月折旧额
  std::string_view monthly2;                                   // 月折旧额2
  std::array<std::string_view, kDepartmentCount> departments;  // columns 10 to 15
  const LinePlan* plan = nullptr;                              // as ScheduleFields::plan
};

// Sums of the fill pass: acquisition costs, accumulated and net values.
struct FillSums {
  double cost = 0;
  double accumulated = 0;
  double net = 0;
};

// Sums of the evaluation pass, columns 3 to 11, and the 月折旧额 of the
// lines whose department columns all show nothing or zero (what the
// allocation puts under 未分配), each figure as its text reads back.
struct EvaluationSums {
  std::array<double, 9> columns{};
  double withoutDepartment = 0;
  double& at(int column) { return columns[column - col::kAccumulated]; }
  double at(int column) const { return columns[column - col::kAccumulated]; }
};

// First pass: columns 0 to 13 of the line from the stored fields; adds the
// cost, accumulated and net values to sums. Leaves the marked flag alone.
void fillLine(const AssetTexts& asset, const Date& selected, ScheduleLine& line, FillSums& sums);

// Second pass: columns 3 to 11 and the marked flag, in a grid whose month cap
// is monthCap; adds columns 3 and 4 (when not negative) and 5 to 11 to sums.
void evaluateLine(ScheduleLine& line, const Date& selected, int monthCap, EvaluationSums& sums);

// Both passes at once, as the schedule runs them for every line: the same
// texts, marked flag and sums as fillLine followed by evaluateLine, bit for
// bit, with each figure written only once (a figure the evaluation replaces
// is never written, and one it reads back is taken from its value).
void computeLine(const AssetTexts& asset, const Date& selected, int monthCap, ScheduleLine& line,
                 FillSums& fillSums, EvaluationSums& evaluationSums);

// A line's texts as the schedule appends them to a grid: views into the
// asset's texts and into the line's own room for its figures, valid while
// both live and until the next computeLine into it.
struct LineCells {
  std::array<std::string_view, kLineColumns> texts;
  // True when the asset is not being depreciated normally this month.
  bool marked = false;
  std::array<std::array<char, kAmountTextCapacity>, col::kLastDepartment - col::kCost + 1> figures;
};

// computeLine on the fields as the register's scan gives them (texts shown
// as they are, the other fields as the numbers their texts read as): the
// same texts, marked flag and sums as computeLine on those texts, without
// a text written for a number or a copy of a text shown as it is.
// base: what the last closed month posted, for a month after it (null: no
// month is closed, or the month is not after the last closed one).
void computeLine(const ScheduleFields& asset, const Date& selected, int monthCap, LineCells& line,
                 FillSums& fillSums, EvaluationSums& evaluationSums,
                 const ClosedBase* base = nullptr);

// A line's stored fields read once, as computeLine reads them, for working
// out its figures in many months (the year view) without writing texts.
struct LineInputs {
  Date start;                           // 计提日期
  double storedCost = 0;                // 原值 as stored
  double storedMonthly = 0;             // 月折旧额 as stored
  double monthly = 0;                   // 月折旧额2 rounded to cents
  double cost = 0;                      // 原值 as its amount text reads back
  std::optional<std::int64_t> lifeEnd;  // lifeEndMonths(monthly, cost)
  std::array<double, kDepartmentCount> departments{};
  unsigned departmentSet = 0;  // bit k: department k's field is not empty
  // For an asset with a plan of its own: what it charges month by month, the
  // month of its life a month `elapsed` months after its start is
  // (elapsed + lifeShift), and the first month it is listed in (its opening
  // balance's), if any.
  std::optional<PlanLife> life;
  std::int64_t lifeShift = 0;
  std::optional<Date> listedFrom;
  // The plan the line charges by (linePlan), if any.
  std::optional<AssetPlan> plan;
  // Set by applyClosedBase for a line whose first open month catches up
  // what the closed months did not charge: that month (its elapsed) charges
  // what the line has accumulated beyond catchUpBase (in cents).
  std::optional<std::int64_t> catchUpElapsed;
  std::int64_t catchUpBase = 0;
};
LineInputs lineInputs(const AssetTexts& asset);
LineInputs lineInputs(const ScheduleFields& asset);

// What the months after the last closed month start from (register/
// ClosedMonths.h): that month, and what it posted for the line's asset (null
// when it did not list it).
struct ClosedBase {
  Date lastClosed;
  // What it posted as the line's 已提折旧, in cents; none when it did not list it.
  std::optional<std::int64_t> posted;
};

// How a line's months after the last closed one differ from its plan because
// the closed months posted other figures than the register now gives them.
struct ClosedChange {
  enum class Kind : std::uint8_t {
    // The closed months listed the asset and posted another accumulated
    // value (its cost, plan, opening balance or category changed since):
    // from the first open month the plan spreads what is left (cost - R -
    // posted) over the months left of the life, the last month exact.
    Respread,
    // The closed months did not list the asset (it was added since with an
    // earlier 计提日期): the first open month charges all it has accumulated
    // beyond its opening balance (补提).
    CatchUp,
  };
  Kind kind = Kind::Respread;
  Date firstOpen;                  // the month after the last closed one
  std::int64_t postedCents = 0;    // what the closed months carried (the base)
  std::int64_t registerCents = 0;  // what the register now gives the last closed month
  std::int64_t monthsLeft = 0;     // Respread: months of life from the first open month on
  std::int64_t monthIndex = 0;     // Respread: the life's month of the last closed month
};

// The change for the line of these inputs in a grid whose month cap is
// monthCap; none when the closed months carried exactly what the register
// gives them (the line then charges as it would without any close).
std::optional<ClosedChange> closedChange(const LineInputs& in, const ClosedBase& base,
                                         int monthCap);
// The inputs with that change applied: what each month after the last
// closed one charges. Unchanged without one.
void applyClosedBase(LineInputs& in, const ClosedBase& base, int monthCap);

// Adds to sums what the line of these inputs adds to a grid's evaluation sums
// in a month `elapsed` months after its start (monthsElapsed(selected,
// in.start)): exactly what computeLine adds for that month to columns 3 to 5;
// the department columns get nothing.
void addLineMonth(const LineInputs& in, int elapsed, int monthCap, EvaluationSums& sums);

// Whether an asset with this plan (null: none) is listed in the month of
// `selected`: not before its opening balance's month, where the books start.
bool isListed(const LinePlan* plan, const Date& selected);

// The plan an asset's line charges by: its own, else (with an opening
// balance only) the one its stored fields imply; none without either.
std::optional<AssetPlan> linePlan(const LinePlan* plan, double cost, double monthly2);

// The part of a rounded cost that is depreciated: the cost less its residual
// value, 10 % of the cost rounded to the cent.
double depreciableAmount(double cost);

// The months after which a line with this rounded monthly amount and rounded
// cost has reached its residual value (depreciableAmount); none unless both
// are above zero.
std::optional<std::int64_t> lifeEndMonths(double monthly, double cost);

// Where a line stands in the selected month, as the evaluation counts it.
struct LineStanding {
  // Months from the month of 计提日期 to the selected month (negative before it).
  std::int64_t elapsed = 0;
  // The months the accumulated value counts: elapsed, but at most the month
  // cap and at most lifeEnd.
  std::int64_t months = 0;
  // lifeEndMonths of the line's figures.
  std::optional<std::int64_t> lifeEnd;
  // True when the months stop at lifeEnd, short of elapsed and of the cap.
  bool pastLife = false;
};

// The standing of a line with these months elapsed, rounded monthly amount
// and rounded cost (as the evaluation reads them back) in a grid whose month
// cap is monthCap. The two passes and the explanation of a line share it.
LineStanding lineStanding(std::int64_t elapsed, double monthly, double cost, int monthCap);
// The same with lifeEndMonths already known.
LineStanding lineStanding(std::int64_t elapsed, std::optional<std::int64_t> lifeEnd, int monthCap);

// The label of a grid's own total row.
inline constexpr std::string_view kOwnTotalLabel = "合   计：";

// The own total row of a grid: column 0 the label and column 2 the cost sum
// only when that sum is above zero (labelled), columns 3 to 11 always.
struct OwnTotals {
  std::array<std::string, kLineColumns> texts;
  bool labelled = false;
};
OwnTotals ownTotals(const FillSums& fill, const EvaluationSums& evaluation);

// Text colours of the life status (Windows colour values 0x00BBGGRR).
inline constexpr int kLifeRunningColour = 0x000000;
inline constexpr int kLifeEndedColour = 0x0000FF;
inline constexpr int kLifeNotStartedColour = 0xFF0000;

struct LifeStatus {
  std::string text;
  int colour = kLifeRunningColour;
};

// How far an asset is through its life in the selected month, from its
// 计提日期 and the texts of its line: 已使用12个月还有48个月到期 (black),
// 已经到期！ (red) or 未投入使用！ (blue). costText is column 2 (an amount
// text), monthly2Text column 13.
// plan: the asset's plan and opening balance (null: none), which then
// decide where its life ends.
LifeStatus lifeStatus(const Date& start, std::string_view costText, std::string_view monthly2Text,
                      const Date& selected, int monthCap, const LinePlan* plan = nullptr);

// 笔记本电脑,2010年9月17日入厂,计提日期2010年9月17日
std::string dateLine(std::string_view name, const Date& arrival, const Date& start);

}  // namespace fa
