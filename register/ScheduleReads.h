#pragma once
// The reads the schedule makes of the register, as statements of their own so
// that the schedule composes no SQL. Each works on an open connection and
// never writes.

#include <array>
#include <string>
#include <vector>

#include "store/SqliteDB.h"

namespace fa {

// The assets of the three grids in one pass over 记录表 in storage order,
// received up to monthEnd (a YYYYMMDD text). names holds, for grids 0 to 2,
// each grid's own category name and the name now at its position in 类别.
// Column 1 of each row is the set of grids that list it (bit g for grid g);
// the table's own columns follow from column 2. A scan in row-id order needs
// neither an index look-up per row nor a sort. The date is compared as the
// text it reads back as: a file written by another tool may hold it as a
// number, and SQLite orders every number before every text, so 20300101
// would pass any month's bound.
SqliteDataset assetsUpTo(SqliteDB& db, const std::array<std::string, 6>& names,
                         const std::string& monthEnd);

// How many assets carry either category name: counted from the index on
// 资产类别 alone, an upper bound of a grid's lines that costs no look-up of
// the rows themselves. 0 when the table cannot be read.
int assetsInCategories(SqliteDB& db, const std::string& name, const std::string& otherName);

// Whether each table can be read at all (exists, and its columns can be
// listed); the first that cannot, or the empty text.
std::string firstUnreadableTable(SqliteDB& db, const std::vector<std::string>& tables);

}  // namespace fa
