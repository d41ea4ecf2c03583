#pragma once
// The tax side of the register: each asset's tax depreciation beside what the
// books charged, and the year's worksheet for schedule A105080 of the annual
// enterprise income-tax return (资产折旧、摊销及纳税调整明细表), fixed-asset
// rows, as the form stands since its 2022 revision (State Taxation
// Administration announcement 2022 No. 27, still the form of the 2025
// return).
//
// The books' side of a line (an asset in a grid) is what the schedules of
// the year's months show: each month's 月折旧额 added up, and 已提折旧 at the
// last month of the year that lists it (December, or the disposal month).
// Closed months give what they posted; the other months are worked out by
// the schedule's own line (computeLine), so the worksheet agrees with the
// schedules, the year view and the ledger to the cent.
//
// The tax side: tax month 1 is the month after 入厂日期 (the month after the
// asset was put into use). The basis (计税基础, the cost unless set) is
// charged by the category's tax plan (TaxSettings.h: years, method, rate)
// with the books' rules for methods and rounding (PlanLife); an asset
// deducted at once takes its whole basis in the calendar (tax) year of tax
// month 1. The general-rule figure (column 6) is straight-line over the
// class's minimum years at the same rate. A disposed asset counts up to its
// disposal month, as the books do.
//
// Reads only; the connection belongs to the caller.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "register/DateText.h"
#include "register/DepreciationPlan.h"
#include "register/Outcome.h"
#include "register/TaxRules.h"
#include "schedule/PlanFigures.h"
#include "schedule/SummaryTables.h"

namespace fa {

class SqliteDB;
class WorkProgress;

// How tax charges a line.
enum class TaxPolicy : std::uint8_t {
  General,      // straight-line over at least the class's minimum years
  Accelerated,  // a faster method, or a life shorter than the minimum
  AtOnce,       // the whole basis deducted in one year
};

// What the tax side of an asset is charged by.
struct TaxTerms {
  std::int64_t basisCents = 0;
  AssetPlan plan;  // the tax years, rate and method
  // The class's minimum years (其他: the tax years), for the general figure.
  int generalYears = 1;
  bool atOnce = false;
  Date firstMonth;  // tax month 1: the month after 入厂日期
};

// An asset's tax depreciation, month by month. Pure.
class TaxLife {
 public:
  explicit TaxLife(const TaxTerms& terms);

  TaxPolicy policy() const { return m_policy; }
  // What tax charged from the start through the end of `month`.
  std::int64_t accumulatedThrough(const Date& month) const;
  // What the general rule would have charged through the end of `month`.
  std::int64_t generalThrough(const Date& month) const;
  // The last month that charges anything (the deduction's month for one
  // deducted at once).
  Date lastMonth() const;

 private:
  // Month `month`'s index in the life: 1 for the first.
  std::int64_t indexOf(const Date& month) const;
  TaxTerms m_terms;
  TaxPolicy m_policy = TaxPolicy::General;
  PlanLife m_life;
  PlanLife m_general;
};

// One line's figures for a year, in cents: the books' and the tax's.
struct TaxLineYear {
  std::string name;
  int grid = 0;
  TaxClass taxClass = TaxClass::Other;
  TaxPolicy policy = TaxPolicy::General;
  std::int64_t costCents = 0;             // 资产原值 (the books)
  std::int64_t bookYearCents = 0;         // 本年折旧: the months' 月折旧额
  std::int64_t bookAccumulatedCents = 0;  // 累计折旧 at the year's last listed month
  std::int64_t basisCents = 0;            // 资产计税基础
  std::int64_t taxYearCents = 0;          // 税收折旧
  std::int64_t generalYearCents = 0;      // by the general rule
  std::int64_t taxAccumulatedCents = 0;   // 累计折旧 (tax) at the same month
  // Whether the books charge anything after this year, or tax does.
  bool bookGoesOn = false;
  bool taxGoesOn = false;
  // The year's last month that lists the line (December, or the disposal month).
  Date lastListed;
};

// Every line the schedules of `year` list, one at a time, in storage order
// and grid by grid; onlyAsset: the lines of that asset only. progress: one
// step per asset row; a stop gives Stopped. NotRead when the register
// cannot be read whole.
Outcome forEachTaxLine(SqliteDB& db, int year, const std::string* onlyAsset,
                       const std::function<void(const TaxLineYear&)>& visit,
                       WorkProgress* progress = nullptr);

// The worksheet: its rows in the form's order, each with 行次, 项目 and
// columns 1 to 9 (none where the form has no cell), in cents.
struct TaxWorksheetRow {
  std::string number;  // 行次: "1", "10.1"
  std::string item;    // 项目
  std::array<std::optional<std::int64_t>, 9> cells;
};
struct TaxWorksheet {
  int year = 0;
  std::vector<TaxWorksheetRow> rows;
};

// The rows of the form with nothing in them (every cell the form has 0).
TaxWorksheet emptyTaxWorksheet(int year);
// Adds a line to the rows it belongs to: its class's, row 1, and, for a line
// under an accelerated or one-time policy whose tax charge beats the
// general one, its 其中 row and the row that sums that one.
void addTaxLine(TaxWorksheet& sheet, const TaxLineYear& line);

// The worksheet of `year` from the register.
Outcome taxWorksheet(SqliteDB& db, int year, TaxWorksheet& sheet, WorkProgress* progress = nullptr);

// An asset's years: each year from the first either side charges in to the
// last, with what the books and tax charged and the adjustment (books − tax).
struct TaxAssetYear {
  int year = 0;
  std::int64_t bookCents = 0;
  std::int64_t taxCents = 0;
  std::int64_t adjustmentCents = 0;
};
// No year when neither side ever charges; AssetGone when no asset has the
// name.
Outcome assetTaxYears(SqliteDB& db, const std::string& name, std::vector<TaxAssetYear>& years);

// The tables as the tool prints them and the window and files show them:
// 行次, 项目, then the nine columns' captions; and 年度, 账载本年折旧, 税收折旧,
// 纳税调整金额, with a 合计 row.
inline constexpr std::string_view kTaxTitle = "资产折旧、摊销及纳税调整明细表";
inline constexpr std::string_view kTaxFormCode = "A105080";
SummaryTable taxTable(const TaxWorksheet& sheet);
SummaryTable assetTaxTable(const std::vector<TaxAssetYear>& years);

}  // namespace fa
