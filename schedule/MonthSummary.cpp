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

  const auto figure = [&](int g, int row, int column) {
    return row < 0 ? 0.0 : amountOfText(schedule.grid(g).textView(row, column));
  };
  // The 月折旧额 of the lines without any department amount, per grid.
  std::array<double, kScheduleGridCount> withoutDepartment{};
  for (int g = 0; g < kScheduleGridCount; ++g) {
    const int own = schedule.rowKinds(g).find(RowKind::OwnTotal);
    double departments = 0;
    for (int k = 0; k < kDepartmentCount; ++k) {
      a.cells[k][g] = figure(g, own, col::kFirstDepartment + k);
      departments += a.cells[k][g];
    }
    const double monthly = figure(g, own, col::kMonthly);
    a.cells[kAllocationTotalRow][g] = monthly;
    a.cells[kUnassignedRow][g] = amountTextValue(monthly - departments);

    const Grid& grid = schedule.grid(g);
    for (int r = 0; r < grid.rowCount(); ++r) {
      if (schedule.rowKind(g, r) != RowKind::AssetLine) continue;
      bool carried = false;
      for (int k = 0; k < kDepartmentCount && !carried; ++k) {
        carried = amountOfText(grid.textView(r, col::kFirstDepartment + k)) != 0;
      }
      if (!carried) withoutDepartment[g] += amountOfText(grid.textView(r, col::kMonthly));
    }
  }
  // The 合计 column: the grand total row, written alike into every grid.
  const int grand = schedule.rowKinds(0).find(RowKind::GrandTotal);
  double grandDepartments = 0;
  for (int k = 0; k < kDepartmentCount; ++k) {
    a.cells[k][kAllocationTotalColumn] = figure(0, grand, col::kFirstDepartment + k);
    grandDepartments += a.cells[k][kAllocationTotalColumn];
  }
  const double grandMonthly = figure(0, grand, col::kMonthly);
  a.cells[kAllocationTotalRow][kAllocationTotalColumn] = grandMonthly;
  a.cells[kUnassignedRow][kAllocationTotalColumn] =
      amountTextValue(grandMonthly - grandDepartments);

  // The cross-foot.
  for (int g = 0; g < kScheduleGridCount; ++g) {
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
