#pragma once
// The bottom rows of the three schedule grids: an empty row, the totals of the
// two other categories and the grand total.
//
// Precondition: every grid is filled and its last row is its own total row.
// Each grid gets four rows appended; afterwards, with N its row count, row
// N-5 is its own total row, N-4 empty, N-3 and N-2 copies of the other two
// categories' own total rows (in category order) and N-1 the grand total,
// computed once from the first grid and written alike into all three. All
// three grids end visible. Each grid's row kinds get the kinds of the rows
// appended to it.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "schedule/Grid.h"
#include "schedule/RowKinds.h"

namespace fa {

inline constexpr std::string_view kCategoryTotalSuffix = "合计：";
inline constexpr std::string_view kGrandTotalLabel = "总合计：";

// categoryList is table 类别 read whole (name, years, name, years, ...); its
// items 0, 2 and 4 label the category rows ("" where the list is shorter).
// kinds[g] describes grids[g] as it stands before the call.
void completeTotals(const std::array<Grid*, 3>& grids, const std::array<RowKinds*, 3>& kinds,
                    const std::vector<std::string>& categoryList);

}  // namespace fa
