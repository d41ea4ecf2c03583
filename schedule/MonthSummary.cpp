/*
 * Turns the figures of a schedule's last recompute into the allocation table and checks that the
 * table adds up. The cells of each category are filled first, then the total column from sums
 * across the categories, and only the finished cells are compared. A mismatch adds a warning and
 * leaves the cells as they are.
 */
#include "schedule/MonthSummary.h"

#include <cmath>

#include "register/Amount.h"

namespace fa {
namespace {

// Two figures agree when they show the same amount text.
bool sameCents(double a, double b) { return amountText(a) == amountText(b); }

}  // namespace

std::array<std::string, kScheduleGridCount> categoryTitles(
    const std::vector<std::string>& categoryList) {
  std::array<std::string, kScheduleGridCount> titles;
  for (int g = 0; g < kScheduleGridCount; ++g) {
    const std::size_t item = static_cast<std::size_t>(g) * 2;
    // The size is tested before the item is read, so a short or empty list gives the grids' own
    // names.
    titles[g] = item < categoryList.size() && !categoryList[item].empty()
                    ? categoryList[item]
                    : std::string(Schedule::gridCategory(g));
  }
  return titles;
}

Allocation allocationOf(const Schedule& schedule) {
  Allocation a;
  a.month = schedule.selectedDate();
  a.categories = categoryTitles(schedule.categoryList());
  for (int k = 0; k < kDepartmentCount; ++k) a.rowLabels[k] = schedule.departments().at(k);
  a.rowLabels[kUnassignedRow] = kUnassignedLabel;
  a.rowLabels[kAllocationTotalRow] = kSummaryTotalLabel;

  // Each grid's figures as its own total row shows them; the 合计 column as
  // the grand total row shows their sums.
  std::array<double, kScheduleGridCount> withoutDepartment{};
  std::array<double, kDepartmentCount> grandSums{};
  double grandMonthlySum = 0;
  for (int g = 0; g < kScheduleGridCount; ++g) {
    const GridMonthFigures& figures = schedule.monthFigures(g);
    double departments = 0;
    for (int k = 0; k < kDepartmentCount; ++k) {
      a.cells[k][g] = figures.departments[k];
      departments += a.cells[k][g];
      grandSums[k] += figures.departments[k];
    }
    a.cells[kAllocationTotalRow][g] = figures.monthly;
    // The remainder is negative when the departments carry more than the monthly figure: 1,000.00
    // less 1,300.00 gives -300.00.
    a.cells[kUnassignedRow][g] = amountTextValue(figures.monthly - departments);
    withoutDepartment[g] = figures.withoutDepartment;
    grandMonthlySum += figures.monthly;
  }
  double grandDepartments = 0;
  for (int k = 0; k < kDepartmentCount; ++k) {
    // Rounded once, after adding the grids. grandDepartments sums these rounded cells, so the
    // unassigned total is what the shown cells leave over.
    a.cells[k][kAllocationTotalColumn] = amountTextValue(grandSums[k]);
    grandDepartments += a.cells[k][kAllocationTotalColumn];
  }
  const double grandMonthly = amountTextValue(grandMonthlySum);
  a.cells[kAllocationTotalRow][kAllocationTotalColumn] = grandMonthly;
  a.cells[kUnassignedRow][kAllocationTotalColumn] =
      amountTextValue(grandMonthly - grandDepartments);

  // The cross-foot.
  for (int g = 0; g < kScheduleGridCount; ++g) {
    // Lines without departments explain part of the remainder; the rest is a gap. With 1,000.00
    // monthly, 600.00 in departments and 300.00 on such lines, 400.00 is unassigned and 100.00 is
    // warned of.
    const double gap = a.cells[kUnassignedRow][g] - withoutDepartment[g];
    if (!sameCents(gap, 0)) {
      a.warnings.push_back("交叉核对不符：" + a.categories[g] + "的月折旧额与各部门金额之和相差 " +
                           amountText(gap) + "，差额已计入未分配，请核对该类别资产的部门金额。");
    }
  }
  for (int row = 0; row < kAllocationRows; ++row) {
    double sum = 0;
    for (int g = 0; g < kScheduleGridCount; ++g) sum += a.cells[row][g];
    if (!sameCents(sum, a.cells[row][kAllocationTotalColumn])) {
      a.warnings.push_back("交叉核对不符：" + a.rowLabels[row] + "一行各类别之和 " +
                           amountText(sum) + " 与合计 " +
                           amountText(a.cells[row][kAllocationTotalColumn]) + " 不等。");
    }
  }
  // Unassigned is itself the remainder, so wrong department amounts surface in the gap check
  // above, not here. The last column has no entry in categories, hence the choice of title.
  for (int column = 0; column < kAllocationColumns; ++column) {
    double sum = 0;
    for (int row = 0; row < kAllocationTotalRow; ++row) sum += a.cells[row][column];
    if (!sameCents(sum, a.cells[kAllocationTotalRow][column])) {
      const std::string title =
          column < kScheduleGridCount ? a.categories[column] : std::string(kSummaryTotalLabel);
      a.warnings.push_back("交叉核对不符：" + title + "一列各行之和 " + amountText(sum) +
                           " 与月折旧额合计 " + amountText(a.cells[kAllocationTotalRow][column]) +
                           " 不等。");
    }
  }
  return a;
}

}  // namespace fa
