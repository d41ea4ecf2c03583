#include "register/ChangeLog.h"

#include <cstdio>
#include <string_view>

#include "formats/CsvTable.h"
#include "register/DateText.h"
#include "register/Register.h"
#include "store/SqliteDB.h"
#include "store/SqliteDataset.h"

namespace fa {

namespace {

// The log's own key keeps the order of the entries through a compaction.
constexpr const char* kCreateLog =
    "CREATE TABLE IF NOT EXISTS 操作记录 (编号 INTEGER PRIMARY KEY, 时间 TEXT NOT NULL, "
    "操作 TEXT NOT NULL, 对象 TEXT NOT NULL, 名称 TEXT NOT NULL, 内容 TEXT NOT NULL)";

}  // namespace

std::string timeText(const Moment& m) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", m.date.year, m.date.month,
                m.date.day, m.hour, m.minute, m.second);
  return text;
}

std::string describeChanges(const std::vector<FieldChange>& changes) {
  std::string text;
  for (const FieldChange& c : changes) {
    if (c.before == c.after) continue;
    text += (text.empty() ? "" : "；") + c.field + "：" + c.before + " → " + c.after;
  }
  return text;
}

std::vector<FieldChange> changesBetween(const std::vector<FieldChange>& before,
                                        std::vector<FieldChange> after) {
  for (std::size_t f = 0; f < after.size() && f < before.size(); ++f) {
    after[f].before = before[f].after;
  }
  return after;
}

std::string describeFields(const std::vector<FieldChange>& fields, bool removed) {
  std::string text;
  for (const FieldChange& f : fields) {
    if (!text.empty()) text += "；";
    text += f.field;
    text += "：";
    text += removed ? f.before : f.after;
  }
  return text;
}

std::string logAsCsv(const std::vector<LogEntry>& entries, bool byteOrderMark) {
  std::string csv = byteOrderMark ? "\xEF\xBB\xBF" : "";
  csv += "时间,操作,对象,名称,内容\r\n";
  for (const LogEntry& e : entries) {
    const std::string* fields[] = {&e.time, &e.action, &e.object, &e.name, &e.details};
    for (int f = 0; f < 5; ++f) {
      if (f > 0) csv += ',';
      appendCsvField(csv, *fields[f]);
    }
    csv += "\r\n";
  }
  return csv;
}

std::string readableDetails(const std::string& details) {
  static constexpr std::string_view kSeparator = "；";
  static constexpr std::string_view kDateFields[] = {"入厂日期：", "计提日期："};
  static constexpr std::string_view kArrow = " → ";
  // A stored date: eight digits naming a real day.
  const auto dashed = [](std::string_view value) {
    const bool stored = value.size() == 8 && value.find_first_not_of("0123456789") == value.npos;
    const Date date = stored ? dateOfText(value) : kUnreadableDate;
    return date != kUnreadableDate ? dashedDateText(date) : std::string(value);
  };
  std::string readable;
  std::size_t from = 0;
  while (from <= details.size()) {
    std::size_t end = details.find(kSeparator, from);
    if (end == std::string::npos) end = details.size();
    std::string_view part(details.data() + from, end - from);
    for (std::string_view field : kDateFields) {
      if (!part.starts_with(field)) continue;
      readable += field;
      part.remove_prefix(field.size());
      // "20261201" or "20261201 → 20261205"
      if (const std::size_t arrow = part.find(kArrow); arrow != part.npos) {
        readable += dashed(part.substr(0, arrow));
        readable += kArrow;
        part.remove_prefix(arrow + kArrow.size());
      }
      readable += dashed(part);
      part = {};
    }
    readable += part;
    if (end == details.size()) break;
    readable += kSeparator;
    from = end + kSeparator.size();
  }
  return readable;
}

bool appendLogEntry(Register& reg, const std::string& action, const std::string& object,
                    const std::string& name, const std::string& details) {
  return LogAppender(reg).append(action, object, name, details);
}

bool LogAppender::append(const std::string& action, const std::string& object,
                         const std::string& name, const std::string& details) {
  EncodedRow entry;
  return encode(action, object, name, details, entry) && append(entry) && flush();
}

bool LogAppender::append(EncodedRow& entry) {
  if (!m_insert.isValid()) {
    if (!m_reg.db().execute(kCreateLog)) return false;
    // The time is bound last: it is added to an entry made elsewhere.
    m_insert = GroupedInsert(m_reg.db(), "INSERT INTO 操作记录 (操作, 对象, 名称, 内容, 时间)", 5);
    if (!m_insert.isValid()) return false;
  }
  const Moment now = m_reg.now();
  if (m_time.empty() || now != m_timeOf) {
    m_time = timeText(now);
    m_timeOf = now;
  }
  return entry.addText(m_time) && m_insert.add(entry);
}

bool LogAppender::encode(std::string_view action, std::string_view object, std::string_view name,
                         std::string_view details, EncodedRow& entry) {
  entry.clear();
  return entry.addText(action) && entry.addText(object) && entry.addText(name) &&
         entry.addText(details);
}

Outcome readChangeLog(Register& reg, const std::string& name, std::vector<LogEntry>& entries) {
  SqliteDB& db = reg.db();
  const std::optional<bool> kept = db.hasTable("操作记录");
  if (!kept) return reg.notRead();
  if (!*kept) {
    entries.clear();
    return Outcome::done();
  }
  std::vector<LogEntry> read;
  SqliteDataset result =
      name.empty()
          ? db.query("SELECT 时间, 操作, 对象, 名称, 内容 FROM 操作记录 ORDER BY 编号 DESC")
          : db.query(
                "SELECT 时间, 操作, 对象, 名称, 内容 FROM 操作记录 WHERE 名称 = ? "
                "ORDER BY 编号 DESC",
                {name});
  if (!result.isValid()) return reg.notRead();
  while (result.next()) {
    LogEntry entry;
    result.readField(1, entry.time);
    result.readField(2, entry.action);
    result.readField(3, entry.object);
    result.readField(4, entry.name);
    result.readField(5, entry.details);
    read.push_back(std::move(entry));
  }
  if (result.failed()) return reg.notRead();
  entries = std::move(read);
  return Outcome::done(static_cast<int>(entries.size()));
}

}  // namespace fa
