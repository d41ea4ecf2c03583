/*
 * Completes the three filled grids by first appending four rows to each and then filling them with
 * figures taken from the grids' own total rows. Texts are copied from grid to grid, and the grand
 * total is summed from the texts now standing in the first grid. The row positions are counted
 * from the end, so they hold only once every append is done.
 */
#include "schedule/ScheduleTotals.h"

#include "register/Amount.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleLine.h"

namespace fa {
namespace {

// Leaves the columns before the cost alone, so the label given when the row was appended survives.
void copyTotals(Grid& to, int toRow, const Grid& from, int fromRow) {
  for (int c = col::kCost; c <= col::kLastDepartment; ++c) {
    to.setText(toRow, c, from.textView(fromRow, c));
  }
}

}  // namespace

void completeTotals(const std::array<Grid*, 3>& grids, const std::array<RowKinds*, 3>& kinds,
                    const std::vector<std::string>& categoryList) {
  // A list too short for the item leaves the suffix alone as label.
  const auto label = [&](std::size_t item) {
    std::string name = item < categoryList.size() ? categoryList[item] : std::string();
    return name + std::string(kCategoryTotalSuffix);
  };
  const std::string c1 = label(0), c2 = label(2), c3 = label(4);
  Grid& g1 = *grids[0];
  Grid& g2 = *grids[1];
  Grid& g3 = *grids[2];

  // Adds to the grid and to its row kinds together; appending to just one of them would shift
  // every later kind against its row.
  const auto append = [&](int g, RowKind kind, std::string_view column0 = {}) {
    grids[g]->appendRow(column0);
    kinds[g]->append(kind);
  };
  // Every row is appended before any figure is copied, so that each grid's
  // own total row stands at N-5 throughout.
  append(0, RowKind::Separator);
  append(0, RowKind::OtherTotal, c2);
  append(1, RowKind::Separator);
  append(1, RowKind::OtherTotal, c1);
  append(2, RowKind::Separator);
  append(2, RowKind::OtherTotal, c1);
  append(0, RowKind::OtherTotal, c3);
  append(1, RowKind::OtherTotal, c3);
  append(2, RowKind::OtherTotal, c2);
  for (int g = 0; g < 3; ++g) append(g, RowKind::GrandTotal, kGrandTotalLabel);

  // With four rows appended, last - 4 is a grid's own total, last - 2 and last - 1 are the other
  // categories.
  const auto last = [](const Grid& g) { return g.rowCount() - 1; };
  copyTotals(g1, last(g1) - 2, g2, last(g2) - 4);
  copyTotals(g1, last(g1) - 1, g3, last(g3) - 4);
  copyTotals(g2, last(g2) - 2, g1, last(g1) - 4);
  copyTotals(g2, last(g2) - 1, g3, last(g3) - 4);
  copyTotals(g3, last(g3) - 2, g1, last(g1) - 4);
  copyTotals(g3, last(g3) - 1, g2, last(g2) - 4);

  std::array<std::string, kLineColumns> grand;
  const int n1 = last(g1);
  for (int c = col::kCost; c <= col::kLastDepartment; ++c) {
    // Adds the own total and both copies, skipping the empty row at n1 - 3. It reads the copies,
    // so it has to run after copyTotals. Summing the rounded texts makes the grand total agree
    // with the rows shown above it.
    const double sum = amountOfText(g1.textView(n1 - 4, c)) + amountOfText(g1.textView(n1 - 2, c)) +
                       amountOfText(g1.textView(n1 - 1, c));
    grand[c] = amountText(sum);
  }
  for (Grid* g : grids) {
    const int row = last(*g);
    for (int c = col::kCost; c <= col::kLastDepartment; ++c) g->setText(row, c, grand[c]);
    g->setBackground({row, 0, row, 0}, kGrandTotalLabelBackground);
    g->setTextColour({row, col::kCost, row, col::kLastDepartment}, kGrandTotalTextColour);
  }
  // Leaves all three showing; choosing a single one is up to the caller.
  for (Grid* g : grids) g->setVisible(true);
}

}  // namespace fa
