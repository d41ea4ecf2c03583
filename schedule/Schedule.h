#pragma once
// Schedule: the depreciation schedule of the selected month in three grids.
//
// Grid 0 lists the category 电子设备 (month cap 60), grid 1 生产设备 (120),
// grid 2 运输设备 (60). A grid lists the assets whose 资产类别 is its own
// category name or the name now stored at its position in table 类别 (so a
// renamed category keeps its assets), received up to the end of the selected
// month, in storage order. Each grid then carries its own total row, an empty
// row, the totals of the two other categories and the grand total. What each
// row is, and which asset lines are marked, is recorded as the rows are
// written (rowKind(), isMarked()); the colours are only how they look.
//
// The Schedule owns its three grids; the database connection belongs to the
// caller and must outlive the Schedule. Nothing is ever written to the
// database. Inputs of the window (the selected date, the text of the category
// box, today) are arguments; what the window shows is read back from here.
// A database that cannot be read gives grids without asset lines; nothing is
// reported, except through registerReadable() for tools that must tell.
//
// Not thread-safe. A recompute asked for while one is running (from a grid's
// change handler, say) is refused and changes nothing.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "register/ClosedMonths.h"
#include "register/DateText.h"
#include "schedule/Grid.h"
#include "schedule/LineExplanation.h"
#include "schedule/RowKinds.h"
#include "schedule/ScheduleLine.h"
#include "store/SqliteDB.h"

namespace fa {

struct Disposal;

inline constexpr int kScheduleGridCount = 3;

// The look of the schedule grids on screen and in print (Windows colour
// values 0x00BBGGRR). Nothing reads them back to learn what a row is.
inline constexpr Colour kMarkedBackground = 0x8050FF;
inline constexpr Colour kUnmarkedBackground = 0xFFFFFF;
inline constexpr Colour kOwnTotalTextColour = 0xFF0000;
inline constexpr Colour kGrandTotalLabelBackground = 0xFFA8FF;
inline constexpr Colour kGrandTotalTextColour = 0xFF00FF;

// The text of the category box while no category has been chosen.
inline constexpr std::string_view kNoCategoryChosen = "请选择资产类别";

// For each grid, the category name it lists by definition and the name now
// stored at its position in table 类别 (categoryList, read whole), as the
// scan of the register takes them (assetsUpTo): the own name twice where the
// stored one is missing, empty or not valid GBK.
std::array<std::string, 2 * kScheduleGridCount> gridNames(
    const std::vector<std::string>& categoryList);

// A grid's figures of the month as its own total row shows them, each what
// its amount text reads back as: the six department columns and 月折旧额;
// and the 月折旧额 of its lines that carry no department amount.
struct GridMonthFigures {
  std::array<double, kDepartmentCount> departments{};
  double monthly = 0;
  double withoutDepartment = 0;
};

class Schedule {
 public:
  explicit Schedule(SqliteDB& db);
  Schedule(const Schedule&) = delete;
  Schedule& operator=(const Schedule&) = delete;

  // The category name a grid lists by definition, and its month cap.
  static std::string_view gridCategory(int grid);
  static int monthCap(int grid);

  Grid& grid(int index) { return m_grids.at(index); }
  const Grid& grid(int index) const { return m_grids.at(index); }

  // Reads the six department names and writes the two header rows of every
  // grid. The window calls it once when it opens; recompute calls it too.
  void setUpGrids();

  // Clears, sets up, fills and evaluates the three grids for the month of
  // `selected`, completes the totals and shows the grid of chosenCategory.
  // False, with nothing changed, while another recompute is running. Each
  // grid reports one Reset to its change handler when done.
  bool recompute(const Date& selected, std::string_view chosenCategory);

  // Captions the schedule with chosenCategory and leaves only its grid
  // visible (by position in table 类别, read anew: a category picked after a
  // rename finds its grid). A name that matches no category leaves the
  // visibility as it is. recompute does the same with the names it read.
  void showSelectedCategory(std::string_view chosenCategory);

  // --- What the window shows --------------------------------------------

  const Date& selectedDate() const { return m_selected; }
  // The caption above the schedule (标签16): the chosen category's name.
  const std::string& caption() const { return m_caption; }
  // Asset lines of a grid in the last recompute.
  int assetCount(int grid) const { return m_assetCounts.at(grid); }
  // The six department names of the last set-up ("" where the table has fewer).
  const std::vector<std::string>& departments() const { return m_departments; }
  // Table 类别 as last read: name and years of use of each row, flattened.
  const std::vector<std::string>& categoryList() const { return m_categoryList; }
  // The name stored at a grid's position in table 类别, "" when missing.
  std::string categoryName(int grid) const;
  // The only visible grid, or -1 when not exactly one is visible.
  int visibleGrid() const;
  bool isRecomputing() const { return m_recomputing; }
  // False when a query of the last recompute could not run (no such table, a
  // closed connection) or stopped on a damaged page; the grids then hold no
  // asset lines, or only those read before the damage.
  bool registerReadable() const { return m_registerReadable; }

  // What row r of a grid is, and whether it is a marked asset line, as the
  // last recompute wrote it (RowKind::None everywhere before the first). A
  // row deleted from the grid by someone else is not seen until the next
  // recompute, just as assetCount().
  RowKind rowKind(int grid, int row) const { return m_rowKinds.at(grid).kind(row); }
  bool isMarked(int grid, int row) const { return m_rowKinds.at(grid).isMarked(row); }
  const RowKinds& rowKinds(int grid) const { return m_rowKinds.at(grid); }
  // The figures of a grid in the last recompute (all zero before the first).
  const GridMonthFigures& monthFigures(int grid) const { return m_monthFigures.at(grid); }

  // Why row r of a grid shows what it shows, in one sentence
  // (LineExplanation.h), for the month of the last recompute; empty for every
  // row that is not an asset line. disposal: the disposal of the line's asset
  // (readDisposal), or null when it has none.
  std::string explainRow(int grid, int row, const Disposal* disposal) const;

  // Where row r of a grid stands in the month of the last recompute
  // (LineState in LineExplanation.h), the asset disposed of in that month
  // or not; Running for every row that is not an asset line.
  LineState lineState(int grid, int row, bool disposedThisMonth) const;

  // The plan and opening balance of the asset of a name as the last
  // recompute read them; null when it has neither.
  const LinePlan* planOf(std::string_view name) const;

  // The month of the last recompute is closed: when, else none. Its grids
  // then hold what was closed, read back, and nothing of today's register.
  const std::optional<ClosedPeriod>& closedPeriod() const { return m_closed; }
  // The last closed month as the last recompute read it, if any.
  const std::optional<Date>& lastClosedMonth() const { return m_posted.lastClosed(); }

  // What the last recompute showed, as a close stores it: the header, table
  // 类别, the sums of each grid and its asset lines (with the plan each was
  // charged by). `month` and `closedAt` are left to the close.
  ClosedMonth closingRecord() const;

 private:
  // showSelectedCategory with the names of the last read.
  void showGridOf(std::string_view chosenCategory);
  void setUpGrid(Grid& grid);
  // Sets up the grids under these department names.
  void setUpGridsWith(std::vector<std::string> departments);
  // Fills the three grids with the lines and sums of a closed month (its
  // head: the lines are read here). False when they could not all be read.
  bool fillFromClosed(const ClosedMonth& closed);
  // Appends an asset line to grid g with the look of the lines like it.
  void appendLine(int g, std::span<const std::string_view> texts, bool marked);
  // Empties the grids down to their header rows, ready for a fill.
  void startFill(int assetRows);
  // Writes each grid's own total row from its sums.
  void finishFill();
  // Fills the three grids from the register, evaluating each line as it
  // comes, and writes their own total rows. False when the register could
  // not be read.
  bool fillAndEvaluate(const Date& selected);
  void setAllVisible(bool visible);

  SqliteDB& m_db;
  std::array<Grid, kScheduleGridCount> m_grids;
  std::array<int, kScheduleGridCount> m_assetCounts{};
  std::array<RowKinds, kScheduleGridCount> m_rowKinds;
  std::array<GridMonthFigures, kScheduleGridCount> m_monthFigures{};
  std::vector<std::string> m_departments;
  PlanBook m_plans;
  PostedBook m_posted;
  std::optional<ClosedPeriod> m_closed;
  // Each grid's sums in the last recompute, and the last line of each look.
  struct GridSums {
    FillSums fill;
    EvaluationSums evaluation;
  };
  std::array<GridSums, kScheduleGridCount> m_sums{};
  std::array<std::array<int, 2>, kScheduleGridCount> m_lookOf{};
  std::vector<std::string> m_categoryList;
  std::string m_caption;
  Date m_selected;
  bool m_recomputing = false;
  bool m_registerReadable = false;
};

}  // namespace fa
