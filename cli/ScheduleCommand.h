#pragma once

#include <string>
#include <vector>

namespace fa {

// schedule --db PATH --month YYYY-MM [--format tsv|csv]: recomputes the
// schedule of that month from the register at PATH, opened read-only, and
// prints every row of the three grids from row 2 to the last (asset lines, own
// total, separator, the other categories, the grand total) as UTF-8:
//   tsv: g TAB r TAB marked TAB texts of columns 0 to 11 (an empty cell is an
//        empty field); marked is 1 for an asset line the schedule marked (not
//        depreciated normally this month), 0 for every other row.
//   csv: the same table as RFC 4180 CSV after one header line.
// A missing, unreadable, damaged or locked database, a malformed month or bad
// arguments: one line on standard error and exit status 2. A database that
// lacks rows, columns or GBK texts gets one warning line on standard error
// for each, and the schedule of what can be read. Never writes to the
// database.
int runScheduleCommand(const std::vector<std::string>& args);

}  // namespace fa
