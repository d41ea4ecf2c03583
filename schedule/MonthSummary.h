#pragma once
// The allocation of a month's depreciation (折旧费用分配表): what each
// department is charged, per category, read from the own total rows of the
// three schedule grids.
//
// Rows are the six departments (names from 部门), "未分配" (the part of a
// category's 月折旧额 no department column carries) and "合计"; columns the
// three categories and "合计". Every figure is read back from the grids' texts
// exactly as the totals are, so each cell agrees with the schedule to the
// cent: a department cell is the department column of a grid's own total row,
// a 合计 cell the figure of the grand total row, 未分配 the own total 月折旧额
// less the department cells.
//
// The table is cross-footed: its rows and columns must add up, and 未分配
// must be the 月折旧额 of the lines that carry no department amount. A file
// written by another tool can hold department amounts that do not add up to
// a line's 月折旧额; each such difference gives one warning line instead of
// disappearing into 未分配.
//
// Pure functions of the schedule's last recompute; not thread-safe with it.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "register/DateText.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleLine.h"

namespace fa {

inline constexpr std::string_view kAllocationTitle = "折旧费用分配表";
inline constexpr std::string_view kUnassignedLabel = "未分配";
inline constexpr std::string_view kSummaryTotalLabel = "合计";

inline constexpr int kAllocationRows = kDepartmentCount + 2;       // departments, 未分配, 合计
inline constexpr int kAllocationColumns = kScheduleGridCount + 1;  // categories, 合计
inline constexpr int kUnassignedRow = kDepartmentCount;
inline constexpr int kAllocationTotalRow = kDepartmentCount + 1;
inline constexpr int kAllocationTotalColumn = kScheduleGridCount;

struct Allocation {
  Date month;
  // The column titles: the names at the grids' positions in table 类别 (the
  // grid's own category name where that is missing).
  std::array<std::string, kScheduleGridCount> categories;
  // The row titles: the six departments, 未分配, 合计.
  std::array<std::string, kAllocationRows> rowLabels;
  // cells[row][column], each a figure as its amount text reads back.
  std::array<std::array<double, kAllocationColumns>, kAllocationRows> cells{};
  // One line for each difference the cross-foot found; empty when it foots.
  std::vector<std::string> warnings;
};

// The allocation of the schedule's last recompute (its selected month).
Allocation allocationOf(const Schedule& schedule);

// The titles of the categories for a table: items 0, 2 and 4 of categoryList
// (table 类别 read whole), or a grid's own category name where one is missing.
std::array<std::string, kScheduleGridCount> categoryTitles(
    const std::vector<std::string>& categoryList);

}  // namespace fa
