#pragma once
// Checks of a database file before the program relies on it or copies it:
// whether SQLite can read it at all, and whether it holds what the program
// needs (the five tables, their fixed rows, the columns of 记录表, GBK texts).
//
// Both checks only read; they never change the file. The program shows what
// they find and then carries on without writing to a file it found wanting.

#include <string>
#include <string_view>
#include <vector>

#include "store/SqliteDB.h"

namespace fa {

enum class FileState {
  Healthy,       // opens, and SQLite's quick check finds nothing wrong
  Missing,       // no file at that path
  NotADatabase,  // some other kind of file
  Damaged,       // an SQLite file with damaged or missing pages (a truncated copy, say)
  Locked,        // another process holds a lock that does not give way in time
};

// Opens path read-only (never creating it) and runs SQLite's quick check,
// waiting at most busyTimeoutMs for another process's lock.
FileState checkFile(const std::string& path, int busyTimeoutMs = kBusyTimeoutMs);

struct LayoutProblem {
  enum class Kind {
    MissingTable,          // `table` is absent or cannot be read
    TooFewRows,            // `table` holds `found` rows; the program needs `expected`
    MissingColumn,         // 记录表 lacks the named column `column`
    MisplacedDepartments,  // 记录表's 10th to 15th columns are not six department columns
    UnreadableText,        // a text in row `found` of `table` is not valid GBK
  };
  Kind kind;
  std::string table;
  std::string column;
  int expected = 0;
  int found = 0;

  bool operator==(const LayoutProblem&) const = default;
};

// What the database open on db lacks of the delivered layout, in table order;
// empty when it has everything. Texts are checked in the small tables (类别,
// 部门, 公司名), whose every row the windows show.
std::vector<LayoutProblem> checkLayout(const SqliteDB& db);

// A table the program adds beside the delivered five (资产处置, 操作记录):
// nothing when the file has no such table or it has the program's columns;
// else what is wrong with it (MissingTable when it cannot be read,
// MissingColumn for each column it lacks). checkLayout includes these.
std::vector<LayoutProblem> checkAddedTable(const SqliteDB& db, std::string_view table);

// One line for the tool's warnings and logs: "表“类别”只有 2 行，应有 3 行".
std::string describe(const LayoutProblem& problem);
// "已损坏", "正被另一个程序使用，请稍后再试", ...: what follows a file's name.
std::string describe(FileState state);

}  // namespace fa
