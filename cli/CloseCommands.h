#pragma once

#include <string>
#include <vector>

namespace fa {

// close --db PATH --month YYYY-MM: closes the month (结账): its schedule as a
// recompute shows it is stored, so that the month shows the same from then
// on. Months close in order: the first close may be any month, each later one
// only the month after the last closed. Says "已结账：2025年3月（N 行）" on
// standard output, N the asset lines stored; on a terminal, standard error
// shows how far the store has come.
int runCloseCommand(const std::vector<std::string>& args);

// reopen --db PATH: reopens the last closed month (反结账); says
// "已反结账：2025年3月".
int runReopenCommand(const std::vector<std::string>& args);

// closed --db PATH [--format tsv|csv]: lists the closed months, oldest first,
// as UTF-8 after the header line: 月份 (2025-03) TAB 结账时间 (2025-04-01
// 10:00:00); csv: the same table as RFC 4180 CSV. A file that never closed a
// month lists the header alone. Never writes to the database.
int runClosedCommand(const std::vector<std::string>& args);

// Each close and reopen is one transaction with its change-log entry. Bad
// arguments, a month out of order or closed already, nothing to reopen, or a
// file that cannot be read or written: one line on standard error (a
// refusal of the order in the register's own sentence), exit status 2,
// nothing written.

}  // namespace fa
