#include "register/ClosedMonths.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "register/Amount.h"
#include "register/ChangeLog.h"
#include "register/Register.h"
#include "store/DatabaseCheck.h"
#include "store/EncodedRow.h"
#include "store/SqliteDB.h"
#include "store/SqliteDataset.h"
#include "store/Transaction.h"
#include "store/WorkProgress.h"

namespace fa {

namespace {

constexpr const char* kCreatePeriods =
    "CREATE TABLE IF NOT EXISTS 结账月份 (月份 TEXT PRIMARY KEY, 结账时间 TEXT NOT NULL, "
    "部门 TEXT NOT NULL, 类别 TEXT NOT NULL, 合计 TEXT NOT NULL)";
// A line's texts are kept as the grid showed them; 资产 is the name the
// asset has now, which a rename carries.
constexpr const char* kCreateLines =
    "CREATE TABLE IF NOT EXISTS 结账明细 (月份 TEXT NOT NULL, 表格 INTEGER NOT NULL, "
    "行 INTEGER NOT NULL, 资产 TEXT NOT NULL, 固定资产名称 TEXT, 数量 TEXT, 原值 TEXT, "
    "已提折旧 TEXT, 净值 TEXT, 月折旧额 TEXT, 部门1 TEXT, 部门2 TEXT, 部门3 TEXT, 部门4 TEXT, "
    "部门5 TEXT, 部门6 TEXT, 计提日期 TEXT, 月折旧额2 TEXT, 标记 INTEGER NOT NULL, "
    "使用年限 INTEGER, 残值率 REAL, 折旧方法 TEXT, PRIMARY KEY (月份, 表格, 行)) WITHOUT ROWID";
constexpr const char* kCreateLineIndex =
    "CREATE INDEX IF NOT EXISTS 结账明细资产 ON 结账明细 (资产)";
constexpr const char* kLineColumns =
    "月份, 表格, 行, 资产, 固定资产名称, 数量, 原值, 已提折旧, 净值, 月折旧额, 部门1, 部门2, "
    "部门3, 部门4, 部门5, 部门6, 计提日期, 月折旧额2, 标记, 使用年限, 残值率, 折旧方法";
constexpr int kLineWidth = 22;

// Lists of names are kept in one text each, joined by a character no name
// can be typed with.
constexpr char kSeparator = '\x1f';

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += kSeparator;
    text += items[i];
  }
  return text;
}

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> items;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(kSeparator, from);
    items.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return items;
    from = at + 1;
  }
}

// The sums as texts that read back to the same doubles.
std::string sumsText(const std::array<std::array<double, kClosedSums>, kClosedGrids>& sums) {
  std::string text;
  for (const auto& grid : sums) {
    for (const double value : grid) {
      char number[40];
      std::snprintf(number, sizeof number, "%.17g", value);
      if (!text.empty()) text += ' ';
      text += number;
    }
  }
  return text;
}

bool sumsOfText(const std::string& text,
                std::array<std::array<double, kClosedSums>, kClosedGrids>& sums) {
  const char* at = text.c_str();
  for (auto& grid : sums) {
    for (double& value : grid) {
      char* end = nullptr;
      value = std::strtod(at, &end);
      if (end == at) return false;
      at = end;
    }
  }
  return true;
}

bool tablesKept(SqliteDB& db, bool& kept) {
  const std::optional<bool> found = db.hasTable("结账月份");
  if (!found) return false;
  kept = *found && foreignClosingTables(db).empty();
  return true;
}

std::string monthClosedText(const Date& month) { return monthWords(month) + "已结账"; }

Outcome closedFailure(std::string detail) {
  return Outcome::failed(Outcome::Failure::MonthClosed, std::move(detail));
}

Date firstOfMonth(const Date& date) { return {date.year, date.month, 1}; }

// The start of every write of the closing tables: none into another tool's
// tables of their names, and the closed months as the file holds them inside
// the write's own transaction.
Outcome closingWriteBegun(Register& reg, const Transaction& transaction,
                          std::vector<ClosedPeriod>& periods) {
  if (const std::string foreign = foreignClosingTables(reg.db()); !foreign.empty()) {
    return Outcome::failed(Outcome::Failure::NotWritten, foreign);
  }
  if (!transaction.begun()) return reg.notWritten();
  return readClosedMonths(reg.db(), periods);
}

}  // namespace

std::string closedAtMinute(std::string_view closedAt) {
  return std::string(closedAt.substr(0, std::min<std::size_t>(closedAt.size(), 16)));
}

std::string closedStatusText(const ClosedPeriod& period) {
  return "本月已结账（" + closedAtMinute(period.closedAt) + "）";
}

Outcome readClosedMonths(SqliteDB& db, std::vector<ClosedPeriod>& periods) {
  periods.clear();
  bool kept = false;
  if (!tablesKept(db, kept)) return Outcome::failed(Outcome::Failure::NotRead, db.errorText());
  if (!kept) return Outcome::done(0);
  SqliteDataset rows = db.query("SELECT 月份, 结账时间 FROM 结账月份 ORDER BY 月份");
  while (rows.next()) {
    std::string month;
    ClosedPeriod period;
    rows.readField(1, month);
    rows.readField(2, period.closedAt);
    const std::optional<Date> read = monthOfStoredText(month);
    if (read) periods.push_back({*read, period.closedAt});
  }
  if (!rows.isValid() || rows.failed()) {
    return Outcome::failed(Outcome::Failure::NotRead, db.errorText());
  }
  return Outcome::done(static_cast<int>(periods.size()));
}

std::optional<ClosedPeriod> lastClosedPeriod(SqliteDB& db) {
  std::vector<ClosedPeriod> periods;
  if (!readClosedMonths(db, periods).ok() || periods.empty()) return std::nullopt;
  return periods.back();
}

std::optional<ClosedPeriod> closedPeriodOf(SqliteDB& db, const Date& month) {
  bool kept = false;
  if (!tablesKept(db, kept) || !kept) return std::nullopt;
  SqliteDataset row =
      db.query("SELECT 结账时间 FROM 结账月份 WHERE 月份 = ?", {storedMonthText(month)});
  if (!row.next()) return std::nullopt;
  ClosedPeriod period{firstOfMonth(month), {}};
  row.readField(1, period.closedAt);
  return period;
}

Outcome readClosedHead(SqliteDB& db, const Date& month, ClosedMonth& closed) {
  closed = ClosedMonth{};
  bool kept = false;
  if (!tablesKept(db, kept)) return Outcome::failed(Outcome::Failure::NotRead, db.errorText());
  if (!kept) return Outcome::done(0);
  SqliteDataset head = db.query("SELECT 结账时间, 部门, 类别, 合计 FROM 结账月份 WHERE 月份 = ?",
                                {storedMonthText(month)});
  if (!head.next()) {
    if (!head.isValid() || head.failed()) {
      return Outcome::failed(Outcome::Failure::NotRead, db.errorText());
    }
    return Outcome::done(0);
  }
  std::string departments, categories, sums;
  head.readField(1, closed.closedAt);
  head.readField(2, departments);
  head.readField(3, categories);
  head.readField(4, sums);
  closed.month = firstOfMonth(month);
  closed.departments = split(departments);
  closed.categoryList = categories.empty() ? std::vector<std::string>() : split(categories);
  if (!sumsOfText(sums, closed.sums)) {
    return Outcome::failed(Outcome::Failure::NotRead, "结账合计无法读取");
  }
  return Outcome::done(1);
}

ClosedLineReader::ClosedLineReader(SqliteDB& db, const Date& month)
    : m_rows(
          db.query("SELECT 表格, 标记, 资产, 固定资产名称, 数量, 原值, 已提折旧, 净值, 月折旧额, "
                   "部门1, 部门2, 部门3, 部门4, 部门5, 部门6, 计提日期, 月折旧额2, 使用年限, "
                   "残值率, 折旧方法 FROM 结账明细 WHERE 月份 = ? ORDER BY 表格, 行",
                   {storedMonthText(month)})) {}

bool ClosedLineReader::next() {
  if (!m_rows.next()) return false;
  m_rows.readField(1, m_grid);
  int marked = 0;
  m_rows.readField(2, marked);
  m_marked = marked != 0;
  // Every text of the line into one buffer, read by position.
  m_buffer.clear();
  std::array<std::size_t, kClosedLineTexts + 2> ends{};
  for (int c = 0; c <= kClosedLineTexts; ++c) {
    m_rows.appendText(2 + c, m_buffer);
    ends[c + 1] = m_buffer.size();
  }
  const std::string_view all(m_buffer);
  m_asset = all.substr(0, ends[1]);
  for (int c = 0; c < kClosedLineTexts; ++c) {
    m_texts[c] = all.substr(ends[c + 1], ends[c + 2] - ends[c + 1]);
  }
  return true;
}

bool ClosedLineReader::failed() const { return !m_rows.isValid() || m_rows.failed(); }

std::optional<AssetPlan> ClosedLineReader::plan() {
  int years = 0;
  double rate = 0;
  std::string method;
  m_rows.readField(18, years);
  m_rows.readField(19, rate);
  m_rows.readField(20, method);
  const std::optional<DepreciationMethod> how = methodOfName(method);
  if (years < 1 || !how) return std::nullopt;
  return AssetPlan{years, static_cast<int>(std::lround(rate * 100)), *how};
}

Outcome readClosedMonth(SqliteDB& db, const Date& month, ClosedMonth& closed,
                        WorkProgress* progress) {
  const Outcome head = readClosedHead(db, month, closed);
  if (!head.ok() || head.rows == 0) return head;
  ClosedLineReader reader(db, month);
  while (reader.next()) {
    if (progress && progress->stopRequested()) return Outcome::failed(Outcome::Failure::Stopped);
    ClosedLine& line = closed.lines.emplace_back();
    line.grid = reader.grid();
    line.asset = reader.asset();
    for (int c = 0; c < kClosedLineTexts; ++c) line.texts[c] = reader.texts()[c];
    line.marked = reader.marked();
    line.plan = reader.plan();
    if (progress) progress->advance();
  }
  if (reader.failed()) return Outcome::failed(Outcome::Failure::NotRead, db.errorText());
  return Outcome::done(1);
}

Outcome readClosedSums(SqliteDB& db, const Date& month,
                       std::array<std::array<double, kClosedSums>, kClosedGrids>& sums) {
  bool kept = false;
  if (!tablesKept(db, kept)) return Outcome::failed(Outcome::Failure::NotRead, db.errorText());
  if (!kept) return Outcome::done(0);
  SqliteDataset row =
      db.query("SELECT 合计 FROM 结账月份 WHERE 月份 = ?", {storedMonthText(month)});
  if (!row.next()) {
    if (!row.isValid() || row.failed()) {
      return Outcome::failed(Outcome::Failure::NotRead, db.errorText());
    }
    return Outcome::done(0);
  }
  std::string text;
  row.readField(1, text);
  if (!sumsOfText(text, sums))
    return Outcome::failed(Outcome::Failure::NotRead, "结账合计无法读取");
  return Outcome::done(1);
}

std::string closeOrderFault(const std::vector<ClosedPeriod>& periods, const Date& month) {
  if (periods.empty()) return {};
  const Date wanted = firstOfMonth(month);
  const Date& last = periods.back().month;
  if (wanted >= periods.front().month && wanted <= last) return monthClosedText(wanted) + "。";
  const Date next = monthAfter(last);
  if (wanted != next) {
    return "已结账至" + monthWords(last) + "，请先结账" + monthWords(next) + "。";
  }
  return {};
}

std::string closeOrderFault(SqliteDB& db, const Date& month) {
  std::vector<ClosedPeriod> periods;
  readClosedMonths(db, periods);
  return closeOrderFault(periods, month);
}

Outcome storeClosedMonth(Register& reg, ClosedMonth& closed, WorkProgress* progress) {
  SqliteDB& db = reg.db();
  Transaction transaction(db);
  // The order is checked inside the write, against what the file holds now.
  std::vector<ClosedPeriod> periods;
  if (Outcome begun = closingWriteBegun(reg, transaction, periods); !begun.ok()) return begun;
  if (const std::string fault = closeOrderFault(periods, closed.month); !fault.empty()) {
    return closedFailure(fault);
  }
  closed.month = firstOfMonth(closed.month);
  closed.closedAt = timeText(reg.now());
  const std::string key = storedMonthText(closed.month);
  if (!db.execute(kCreatePeriods) || !db.execute(kCreateLines) || !db.execute(kCreateLineIndex) ||
      !db.execute("INSERT INTO 结账月份 (月份, 结账时间, 部门, 类别, 合计) VALUES (?, ?, ?, ?, ?)",
                  {key, closed.closedAt, joined(closed.departments), joined(closed.categoryList),
                   sumsText(closed.sums)})) {
    return reg.notWritten();
  }
  if (progress) progress->setTotal(static_cast<std::int64_t>(closed.lines.size()));
  GroupedInsert insert(db, std::string("INSERT INTO 结账明细 (") + kLineColumns + ")", kLineWidth);
  if (!insert.isValid()) return reg.notWritten();
  // Rows are bound where they lie until their group is inserted: a ring of
  // two groups' rows lets each be reused once its group is in.
  std::array<EncodedRow, 2 * GroupedInsert::kRows> rows;
  std::array<int, kClosedGrids> rowOf{};
  for (std::size_t i = 0; i < closed.lines.size(); ++i) {
    if (progress && progress->stopRequested()) return Outcome::failed(Outcome::Failure::Stopped);
    const ClosedLine& line = closed.lines[i];
    EncodedRow& row = rows[i % rows.size()];
    row.clear();
    const int grid = std::clamp(line.grid, 0, kClosedGrids - 1);
    bool encoded = row.addText(key);
    row.addReal(grid);
    row.addReal(rowOf[grid]++);
    encoded = encoded && row.addText(line.asset);
    for (const std::string& text : line.texts) encoded = encoded && row.addText(text);
    row.addReal(line.marked ? 1 : 0);
    if (line.plan) {
      row.addReal(line.plan->years);
      row.addReal(line.plan->residualRate / 100.0);
      encoded = encoded && row.addText(methodName(line.plan->method));
    } else {
      row.addNull();
      row.addNull();
      row.addNull();
    }
    if (!encoded) {
      return Outcome::failed(Outcome::Failure::NotWritten,
                             "“" + line.asset + "”的名称无法按本程序的编码保存");
    }
    if (!insert.add(row)) return reg.notWritten();
    if (progress) progress->advance();
  }
  if (!insert.flush()) return reg.notWritten();
  const std::string details = "结账月份：" + monthWords(closed.month) + "；资产行数：" +
                              std::to_string(closed.lines.size());
  if (!appendLogEntry(reg, "结账", "月份", dashedMonthText(closed.month), details)) {
    return reg.notWritten();
  }
  if (progress && progress->stopRequested()) return Outcome::failed(Outcome::Failure::Stopped);
  if (!transaction.commit()) return reg.notWritten();
  return Outcome::done(static_cast<int>(closed.lines.size()));
}

Outcome reopenLastMonth(Register& reg, Date& reopened) {
  SqliteDB& db = reg.db();
  Transaction transaction(db);
  std::vector<ClosedPeriod> periods;
  if (Outcome begun = closingWriteBegun(reg, transaction, periods); !begun.ok()) return begun;
  if (periods.empty()) return closedFailure("没有已结账的月份。");
  reopened = periods.back().month;
  const std::string key = storedMonthText(reopened);
  if (!db.execute("DELETE FROM 结账明细 WHERE 月份 = ?", {key}) ||
      !db.execute("DELETE FROM 结账月份 WHERE 月份 = ?", {key}) || db.changes() != 1) {
    return reg.notWritten();
  }
  const std::string details =
      "反结账月份：" + monthWords(reopened) + "；结账时间：" + periods.back().closedAt;
  if (!appendLogEntry(reg, "反结账", "月份", dashedMonthText(reopened), details)) {
    return reg.notWritten();
  }
  if (!transaction.commit()) return reg.notWritten();
  return Outcome::done(1);
}

std::optional<std::int64_t> PostedBook::find(std::string_view name, int grid) const {
  if (grid >= 0 && grid < kClosedGrids) {
    // A few entries ahead too: lines of assets disposed of or moved since.
    constexpr std::size_t kAhead = 64;
    const std::vector<Entry>& entries = m_grids[grid];
    std::size_t& next = m_next[grid];
    for (std::size_t e = next; e < entries.size() && e < next + kAhead; ++e) {
      if (entries[e].name != name) continue;
      next = e + 1;
      return entries[e].accumulatedCents;
    }
  }
  if (m_index.empty()) {
    for (const std::vector<Entry>& entries : m_grids) {
      // The first line of a name stands for it (an asset listed by two
      // grids shows the same figures in both).
      for (const Entry& entry : entries) m_index.try_emplace(entry.name, &entry);
    }
  }
  const auto found = m_index.find(name);
  if (found == m_index.end()) return std::nullopt;
  return found->second->accumulatedCents;
}

PostedBook readPostedBook(SqliteDB& db, const std::optional<Date>& month) {
  PostedBook book;
  const std::optional<ClosedPeriod> last = lastClosedPeriod(db);
  if (!last) return book;
  book.m_lastClosed = last->month;
  if (month && firstOfMonth(*month) <= last->month) return book;
  const std::string key = storedMonthText(last->month);
  // Room for every line at once: each grid numbers its lines from 0.
  SqliteDataset counts = db.query(
      "SELECT (SELECT max(行) + 1 FROM 结账明细 WHERE 月份 = ?1 AND 表格 = 0), "
      "(SELECT max(行) + 1 FROM 结账明细 WHERE 月份 = ?1 AND 表格 = 1), "
      "(SELECT max(行) + 1 FROM 结账明细 WHERE 月份 = ?1 AND 表格 = 2)",
      {key});
  if (counts.next()) {
    constexpr std::int64_t kMostReserved = 1 << 20;
    for (int g = 0; g < kClosedGrids; ++g) {
      std::int64_t count = 0;  // NULL, a grid without lines, reads as 0
      counts.readField(1 + g, count);
      book.m_grids[g].reserve(
          static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, kMostReserved)));
    }
  }
  // Only what every month after it needs: the accumulated value by name.
  SqliteDataset rows =
      db.query("SELECT 表格, 资产, 已提折旧 FROM 结账明细 WHERE 月份 = ? ORDER BY 表格, 行", {key});
  std::string text;
  while (rows.next()) {
    int grid = 0;
    rows.readField(1, grid);
    if (grid < 0 || grid >= kClosedGrids) continue;
    PostedBook::Entry& entry = book.m_grids[grid].emplace_back();
    rows.appendText(1, entry.name);
    text.clear();
    rows.appendText(2, text);
    entry.accumulatedCents = centsOf(amountOfText(text));
  }
  return book;
}

std::optional<PostedLine> readPostedLine(SqliteDB& db, const std::string& name) {
  const std::optional<ClosedPeriod> last = lastClosedPeriod(db);
  if (!last) return std::nullopt;
  SqliteDataset row = db.query(
      "SELECT 原值, 已提折旧, 使用年限, 残值率, 折旧方法 FROM 结账明细 WHERE 月份 = ? AND 资产 = ? "
      "ORDER BY 表格, 行 LIMIT 1",
      {storedMonthText(last->month), name});
  if (!row.next()) return std::nullopt;
  PostedLine line;
  std::string accumulated, method;
  int years = 0;
  double rate = 0;
  row.readField(1, line.cost);
  row.readField(2, accumulated);
  row.readField(3, years);
  row.readField(4, rate);
  row.readField(5, method);
  line.accumulatedCents = centsOf(amountOfText(accumulated));
  const std::optional<DepreciationMethod> how = methodOfName(method);
  if (years >= 1 && how) {
    line.plan = AssetPlan{years, static_cast<int>(std::lround(rate * 100)), *how};
  }
  return line;
}

Outcome forEachPostedFigure(SqliteDB& db, const Date& from, const Date& through,
                            const std::string* onlyAsset,
                            const std::function<bool(const PostedFigures&)>& visit) {
  bool kept = false;
  if (!tablesKept(db, kept)) return Outcome::failed(Outcome::Failure::NotRead);
  if (!kept) return Outcome::done(0);
  std::string sql =
      "SELECT 月份, 表格, 资产, 月折旧额, 已提折旧 FROM 结账明细 WHERE 月份 BETWEEN ? AND ?";
  std::vector<Value> params{storedMonthText(from), storedMonthText(through)};
  if (onlyAsset) {
    sql += " AND 资产 = ?";
    params.emplace_back(*onlyAsset);
  }
  SqliteDataset rows = db.query(sql + " ORDER BY 月份, 表格, 行", params);
  std::string month, text;
  PostedFigures figures;
  int count = 0;
  while (rows.next()) {
    rows.readField(1, month);
    const std::optional<Date> when = monthOfStoredText(month);
    if (!when) continue;
    figures.month = *when;
    rows.readField(2, figures.grid);
    text.clear();
    rows.appendText(2, text);
    const std::size_t nameEnd = text.size();
    rows.appendText(3, text);
    const std::size_t monthlyEnd = text.size();
    rows.appendText(4, text);
    const std::string_view all(text);
    figures.asset = all.substr(0, nameEnd);
    figures.monthlyCents = centsOf(amountOfText(all.substr(nameEnd, monthlyEnd - nameEnd)));
    figures.accumulatedCents = centsOf(amountOfText(all.substr(monthlyEnd)));
    ++count;
    if (!visit(figures)) return Outcome::failed(Outcome::Failure::Stopped);
  }
  if (!rows.isValid() || rows.failed()) return Outcome::failed(Outcome::Failure::NotRead);
  return Outcome::done(count);
}

bool listedInClosedMonths(SqliteDB& db, const std::string& name) {
  bool kept = false;
  if (!tablesKept(db, kept) || !kept) return false;
  SqliteDataset row = db.query("SELECT 1 FROM 结账明细 WHERE 资产 = ? LIMIT 1", {name});
  return row.next();
}

std::optional<std::int64_t> postedAccumulated(SqliteDB& db, const std::string& name) {
  const std::optional<PostedLine> line = readPostedLine(db, name);
  return line ? std::optional(line->accumulatedCents) : std::nullopt;
}

std::string closedDatesFault(SqliteDB& db, const std::string& name, const Date& receivedBefore,
                             const Date& receivedAfter, const std::optional<Date>& startBefore,
                             const std::optional<Date>& startAfter) {
  std::vector<ClosedPeriod> periods;
  if (!readClosedMonths(db, periods).ok() || periods.empty()) return {};
  if (!listedInClosedMonths(db, name)) return {};
  const Date first = periods.front().month;
  const Date lastMonth = periods.back().month;
  // A closed month lists the asset from the month it was received; the
  // earliest closed month whose list would change.
  const Date wasReceived = firstOfMonth(receivedBefore);
  const Date isReceived = firstOfMonth(receivedAfter);
  std::optional<Date> changed;
  if (wasReceived != isReceived && std::min(wasReceived, isReceived) <= lastMonth) {
    changed = std::max(first, std::min(wasReceived, isReceived));
  }
  // Its figures count from the month after the month of 计提日期.
  const auto startMonth = [](const std::optional<Date>& start) {
    return start ? std::optional(firstOfMonth(*start)) : std::nullopt;
  };
  if (startMonth(startBefore) != startMonth(startAfter)) {
    const Date from = std::min(startMonth(startBefore).value_or(Date{1, 1, 1}),
                               startMonth(startAfter).value_or(Date{1, 1, 1}));
    const Date affected = std::max(first, monthAfter(from));
    if (affected <= lastMonth) changed = changed ? std::min(*changed, affected) : affected;
  }
  if (!changed) return {};
  return monthClosedText(*changed) + "，修改日期会改变已结账月份的数字，日期未修改！";
}

std::string closedDisposalFault(SqliteDB& db, const Date& month) {
  return closedDisposalFault(lastClosedPeriod(db), month);
}

std::string closedDisposalFault(const std::optional<ClosedPeriod>& last, const Date& month) {
  if (!last || firstOfMonth(month) > last->month) return {};
  return monthClosedText(firstOfMonth(month)) + "，处置月份须在已结账月份之后（" +
         monthWords(monthAfter(last->month)) + "或以后）！";
}

bool renameClosedLines(Register& reg, const std::string& from, const std::string& to) {
  SqliteDB& db = reg.db();
  bool kept = false;
  if (!tablesKept(db, kept)) return false;
  if (!kept) return true;
  return db.execute("UPDATE 结账明细 SET 资产 = ? WHERE 资产 = ?", {to, from});
}

std::string foreignClosingTables(SqliteDB& db) {
  for (const char* table : {"结账月份", "结账明细"}) {
    const std::vector<LayoutProblem> problems = checkAddedTable(db, table);
    if (problems.empty()) continue;
    const LayoutProblem& first = problems.front();
    if (first.kind == LayoutProblem::Kind::MissingColumn) {
      return "“" + std::string(table) + "”表缺少“" + first.column + "”列，不是本程序的结账表";
    }
    return "“" + std::string(table) + "”表无法读取";
  }
  return {};
}

}  // namespace fa
