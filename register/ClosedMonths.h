#pragma once
// Closed months (结账): a month whose schedule has been posted to the ledger
// is kept as it stood when it was closed, whatever changes in the register
// afterwards.
//
// Closing stores what the month's schedule showed: each grid's asset lines
// (their texts and marks, with the plan each line was charged by), the sums
// its totals were made from, the department names of its header and table
// 类别 as it then read. The schedule of a closed month is rebuilt from them
// alone. Months close in order: the first close may be any month, each
// later one only the month after the last closed. Only the last closed month
// reopens (反结账). Each close and reopen is one transaction with its
// change-log entry, so a close interrupted at any point leaves the month
// closed or not, never half.
//
// After a close the register still changes; what the months after the last
// closed one charge then starts from what was closed (PostedBook; the
// schedule works it out). Renaming an asset carries its closed lines' key
// (not the name they show); deleting an asset that a closed month lists, a
// disposal dated in a closed month and a change of dates that would alter a
// closed month are refused (closedMonthFault and the checks below).
//
// The two tables are made by the first close; the delivered tables are
// untouched, so a file that never closes is the same file as before.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "register/DateText.h"
#include "register/DepreciationPlan.h"
#include "register/Outcome.h"
#include "store/SqliteDataset.h"

namespace fa {

class Register;
class SqliteDB;

// The texts of a schedule line, as the schedule's columns number them.
inline constexpr int kClosedLineTexts = 14;
// What a grid's totals are made from: the fill's cost, accumulated and net
// sums, the evaluation's columns 3 to 11 and the 月折旧额 carried by no
// department.
inline constexpr int kClosedSums = 13;
inline constexpr int kClosedGrids = 3;

struct ClosedLine {
  int grid = 0;
  // The asset's name in the register now: the key a rename carries. The
  // name the line shows is texts[0], as it was at closing.
  std::string asset;
  std::array<std::string, kClosedLineTexts> texts;
  bool marked = false;
  // The plan the line was charged by (its own, or the one its stored fields
  // implied); none for a line charged by its stored monthly amount alone.
  std::optional<AssetPlan> plan;
};

struct ClosedMonth {
  Date month;                             // day 1
  std::string closedAt;                   // 2025-04-01 10:00:00
  std::vector<std::string> departments;   // the six names of the header
  std::vector<std::string> categoryList;  // table 类别 flattened, as read
  std::array<std::array<double, kClosedSums>, kClosedGrids> sums{};
  std::vector<ClosedLine> lines;  // grid by grid, each in its rows' order
};

// A closed month and when it was closed.
struct ClosedPeriod {
  Date month;
  std::string closedAt;
  bool operator==(const ClosedPeriod&) const = default;
};

// "2025-04-01 10:00" of a closing time "2025-04-01 10:00:00".
std::string closedAtMinute(std::string_view closedAt);
// "本月已结账（2025-04-01 10:00）": the status line of a closed month.
std::string closedStatusText(const ClosedPeriod& period);

// The closed months, oldest first; none for a file that never closed one.
Outcome readClosedMonths(SqliteDB& db, std::vector<ClosedPeriod>& periods);
// The last closed month, if any (none also when it cannot be read).
std::optional<ClosedPeriod> lastClosedPeriod(SqliteDB& db);
// Whether `month` is closed, and when; none when it is not.
std::optional<ClosedPeriod> closedPeriodOf(SqliteDB& db, const Date& month);

// The closed month `month` as stored: rows() 1 when it is closed, 0 when not.
// progress: one step per line read; a stop asked for gives Stopped.
class WorkProgress;
Outcome readClosedMonth(SqliteDB& db, const Date& month, ClosedMonth& closed,
                        WorkProgress* progress = nullptr);
// The same without its lines (`lines` stays empty): those a ClosedLineReader
// gives one at a time.
Outcome readClosedHead(SqliteDB& db, const Date& month, ClosedMonth& closed);

// The lines of a closed month one at a time, in their grids' order, without
// a copy of them all: a month of a large register is shown as fast as it is
// read. The texts are views valid until the next step.
class ClosedLineReader {
 public:
  ClosedLineReader(SqliteDB& db, const Date& month);
  // Steps to the next line; false after the last or on a failure.
  bool next();
  // True when the lines could not all be read.
  bool failed() const;
  int grid() const { return m_grid; }
  bool marked() const { return m_marked; }
  std::string_view asset() const { return m_asset; }
  const std::array<std::string_view, kClosedLineTexts>& texts() const { return m_texts; }
  std::optional<AssetPlan> plan();

 private:
  SqliteDataset m_rows;
  std::string m_buffer;
  int m_grid = 0;
  bool m_marked = false;
  std::string_view m_asset;
  std::array<std::string_view, kClosedLineTexts> m_texts;
};

// Only the sums a closed month's totals were made from (the year view needs
// no line): rows() 1 when `month` is closed, 0 when not.
Outcome readClosedSums(SqliteDB& db, const Date& month,
                       std::array<std::array<double, kClosedSums>, kClosedGrids>& sums);

// Why `month` cannot be closed now, or the empty text: it is closed already,
// or it is not the month after the last closed one.
// periods: the closed months as readClosedMonths gives them.
std::string closeOrderFault(const std::vector<ClosedPeriod>& periods, const Date& month);
// The same against the file's closed months.
std::string closeOrderFault(SqliteDB& db, const Date& month);

// Stores `closed` (closedAt is stamped here with the register's clock) and
// its change-log entry in one transaction. Refused with ClosedMonth
// (closeOrderFault); Stopped when progress asks it to stop, nothing written.
Outcome storeClosedMonth(Register& reg, ClosedMonth& closed, WorkProgress* progress = nullptr);

// Reopens the last closed month (its lines are removed) with its change-log
// entry; `reopened` is that month. ClosedMonth when no month is closed.
Outcome reopenLastMonth(Register& reg, Date& reopened);

// What the last closed month posted for an asset it lists: the base the
// months after it charge from.
struct PostedLine {
  std::int64_t accumulatedCents = 0;  // 已提折旧 at the month's end
  std::string cost;                   // 原值 as the line showed it
  std::optional<AssetPlan> plan;      // the plan it was charged by
};
// The whole line of the asset of this name in the last closed month; none
// when it lists no such asset.
std::optional<PostedLine> readPostedLine(SqliteDB& db, const std::string& name);

class PostedBook {
 public:
  PostedBook() = default;
  PostedBook(PostedBook&&) = default;
  PostedBook& operator=(PostedBook&&) = default;
  // The index holds views of the entries' names.
  PostedBook(const PostedBook&) = delete;
  PostedBook& operator=(const PostedBook&) = delete;

  // The last closed month; none when no month is closed (then nothing is posted).
  const std::optional<Date>& lastClosed() const { return m_lastClosed; }
  // What the last closed month posted as 已提折旧 for the asset of this name
  // (UTF-8), in cents; none when it did not list it. Asked grid by grid in
  // the order the register stores its assets, which is the order each grid
  // was closed in, a name is found where the last one was left.
  std::optional<std::int64_t> find(std::string_view name, int grid) const;

 private:
  friend PostedBook readPostedBook(SqliteDB& db, const std::optional<Date>& month);
  struct Entry {
    std::string name;
    std::int64_t accumulatedCents = 0;
  };
  std::optional<Date> m_lastClosed;
  std::array<std::vector<Entry>, kClosedGrids> m_grids;
  mutable std::array<std::size_t, kClosedGrids> m_next{};
  // Every name's first entry, made when a name is first not where expected.
  mutable std::unordered_map<std::string_view, const Entry*> m_index;
};

// The book of the last closed month. Its lines are read only for a month
// after it (`month`; none: read them all): no other month needs them.
PostedBook readPostedBook(SqliteDB& db, const std::optional<Date>& month);

// What a closed month posted for one line: its month, grid, asset (the name
// it has now) and the line's 月折旧额 and 已提折旧 as the grid showed them, in
// cents. The name is a view valid until the next line.
struct PostedFigures {
  Date month;
  int grid = 0;
  std::string_view asset;
  std::int64_t monthlyCents = 0;
  std::int64_t accumulatedCents = 0;
};
// Every line the closed months from `from` through `through` (their days
// ignored) posted, month by month; onlyAsset: that asset's lines only. visit
// returns false to stop (then Stopped). Done also for a file that never
// closed a month.
Outcome forEachPostedFigure(SqliteDB& db, const Date& from, const Date& through,
                            const std::string* onlyAsset,
                            const std::function<bool(const PostedFigures&)>& visit);

// Whether an asset of this name is listed by any closed month.
bool listedInClosedMonths(SqliteDB& db, const std::string& name);

// What the last closed month posted as the 已提折旧 of the asset of this
// name, in cents; none when no closed month lists it there.
std::optional<std::int64_t> postedAccumulated(SqliteDB& db, const std::string& name);

// Why a change of an asset's dates would alter a closed month (the month
// named), or the empty text. received/start: before and after (start may be
// absent: NULL 计提日期). Only an asset a closed month lists is bound by it.
std::string closedDatesFault(SqliteDB& db, const std::string& name, const Date& receivedBefore,
                             const Date& receivedAfter, const std::optional<Date>& startBefore,
                             const std::optional<Date>& startAfter);

// Why a disposal dated `month` (or the undo or change of one dated `month`)
// would alter a closed month, or the empty text.
std::string closedDisposalFault(SqliteDB& db, const Date& month);
// The same against a last closed month already read.
std::string closedDisposalFault(const std::optional<ClosedPeriod>& last, const Date& month);

// A rename's and a delete's part, in the caller's transaction.
bool renameClosedLines(Register& reg, const std::string& from, const std::string& to);

// The foreign layout of a closing table, named as the database check names
// the others; empty when both are the program's or absent.
std::string foreignClosingTables(SqliteDB& db);

}  // namespace fa
