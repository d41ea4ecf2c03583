#pragma once

#include <string>
#include <vector>

namespace fa {

// log --db PATH [--format tsv|csv] [--name NAME]: prints the register's change
// log, newest first, as UTF-8; with --name only the entries of that asset or
// category name.
//   tsv: 时间 TAB 操作 TAB 对象 TAB 名称 TAB 内容, one entry a line.
//   csv: the same table as RFC 4180 CSV after the header line 时间,操作,对象,名称,内容.
// A file written before the log existed prints nothing. A missing, unreadable,
// damaged or locked database, or bad arguments: one line on standard error and
// exit status 2. Never writes to the database.
int runLogCommand(const std::vector<std::string>& args);

}  // namespace fa
