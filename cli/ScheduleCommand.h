#pragma once

#include <string>
#include <vector>

namespace fa {

// schedule --db PATH --month YYYY-MM [--format tsv|csv] [--explain]: recomputes the
// schedule of that month from the register at PATH, opened read-only, and
// prints every row of the three grids from row 2 to the last (asset lines, own
// total, separator, the other categories, the grand total) as UTF-8:
//   tsv: g TAB r TAB marked TAB texts of columns 0 to 11 (an empty cell is an
//        empty field); marked is 1 for an asset line the schedule marked (not
//        depreciated normally this month), 0 for every other row.
//   csv: the same table as RFC 4180 CSV after one header line.
// --explain adds a last field to every row (and "说明" to the CSV header): on
// an asset line the sentence that says why it shows what it shows
// (LineExplanation.h), on every other row the empty text. Without it the
// output is as it has always been.
// A missing, unreadable, damaged or locked database, a malformed month or bad
// arguments: one line on standard error and exit status 2. A database that
// lacks rows, columns or GBK texts gets one warning line on standard error
// for each, and the schedule of what can be read. Never writes to the
// database.
int runScheduleCommand(const std::vector<std::string>& args);

}  // namespace fa
