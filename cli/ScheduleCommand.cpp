#include "cli/ScheduleCommand.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "cli/CommandArguments.h"
#include "cli/CommandHelp.h"
#include "formats/CsvTable.h"
#include "register/DateText.h"
#include "register/Disposals.h"
#include "register/Register.h"
#include "register/ScheduleReads.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleLine.h"
#include "store/Schema.h"
#include "store/SqliteDB.h"

namespace fa {
namespace {

const std::string kUsage = usageOf("schedule");
constexpr int kPrintedColumns = 12;  // columns 0 to 11; 12 and 13 are hidden

constexpr std::string_view kCommand = "schedule";

// Gathers output and hands it to stdout in large pieces.
class Output {
 public:
  Output() { m_buffer.reserve(kFlushAt + 4096); }
  std::string& buffer() { return m_buffer; }
  void lineDone() {
    if (m_buffer.size() >= kFlushAt) flush();
  }
  bool flush() {
    if (!m_buffer.empty() &&
        std::fwrite(m_buffer.data(), 1, m_buffer.size(), stdout) != m_buffer.size()) {
      m_failed = true;
    }
    m_buffer.clear();
    return !m_failed;
  }
  bool finish() { return flush() && std::fflush(stdout) == 0 && !m_failed; }

 private:
  static constexpr std::size_t kFlushAt = 1 << 20;
  std::string m_buffer;
  bool m_failed = false;
};

// The disposals of the register by asset name, for the sentences of --explain.
using DisposalsByName = std::unordered_map<std::string, Disposal>;

void printHeader(const Grid& grid, bool explain, Output& out) {
  std::string& line = out.buffer();
  line += "grid,row,marked";
  for (int c = 0; c < kPrintedColumns; ++c) {
    line += ',';
    // Columns 0 to 5 are named in row 0; the departments in row 1.
    appendCsvField(line, grid.textView(c < col::kFirstDepartment ? 0 : 1, c));
  }
  if (explain) line += ",说明";
  line += "\r\n";
}

// Every row of grid g below the header rows; with `explained`, each ends in
// the sentence that explains it (empty on rows that are not asset lines).
void printRows(const Schedule& schedule, int g, bool csv, const DisposalsByName* explained,
               Output& out) {
  const Grid& grid = schedule.grid(g);
  const char separator = csv ? ',' : '\t';
  const std::string prefix = std::to_string(g + 1) + separator;
  std::array<std::string_view, kPrintedColumns> cells;
  for (int r = 0; r < grid.rowCount(); ++r) {
    if (schedule.rowKind(g, r) == RowKind::Header) continue;
    grid.rowTexts(r, cells);
    std::string& line = out.buffer();
    char rowNumber[16];
    const std::string_view row(
        rowNumber, std::to_chars(rowNumber, rowNumber + sizeof rowNumber, r).ptr - rowNumber);
    if (csv) {
      line += prefix;
      line += row;
      line += separator;
      line += schedule.isMarked(g, r) ? '1' : '0';
      for (const std::string_view cell : cells) {
        line += separator;
        appendCsvField(line, cell);
      }
    } else {
      // The whole line is sized first and copied in: a TSV cell goes out as it is.
      std::size_t size = prefix.size() + row.size() + 2 + cells.size();
      for (const std::string_view cell : cells) size += cell.size();
      const std::size_t start = line.size();
      line.resize(start + size);
      char* p = line.data() + start;
      const auto put = [&p](std::string_view text) {
        std::memcpy(p, text.data(), text.size());
        p += text.size();
      };
      put(prefix);
      put(row);
      *p++ = separator;
      *p++ = schedule.isMarked(g, r) ? '1' : '0';
      for (const std::string_view cell : cells) {
        *p++ = separator;
        // An empty cell may have no storage at all.
        if (!cell.empty()) put(cell);
      }
    }
    if (explained) {
      line += separator;
      const auto disposal = explained->find(std::string(grid.textView(r, col::kName)));
      const std::string sentence =
          schedule.explainRow(g, r, disposal == explained->end() ? nullptr : &disposal->second);
      if (csv) {
        appendCsvField(line, sentence);
      } else {
        line += sentence;
      }
    }
    line += csv ? "\r\n" : "\n";
    out.lineDone();
  }
}

}  // namespace

int runScheduleCommand(const std::vector<std::string>& args) {
  std::map<std::string, std::string> options{{"--db", ""}, {"--month", ""}, {"--format", "tsv"}};
  if (const Status status = readOptions(args, options, {.switches = {"--explain"}}); !status.ok()) {
    return fail(kCommand, status.error + "（用法：" + kUsage + "）");
  }
  const std::string& path = options["--db"];
  const std::string& month = options["--month"];
  const std::string& format = options["--format"];
  const bool explain = options.count("--explain") > 0;
  if (path.empty() || month.empty()) return fail(kCommand, "用法：" + kUsage);
  const std::optional<Date> selected = parseMonth(month);
  if (!selected) return fail(kCommand, badMonthText(month));
  if (format != "tsv" && format != "csv") {
    return fail(kCommand, badFormatText(format, "tsv 或 csv"));
  }

  Register reg;
  if (const Status status = openForReading(path, kCommand, reg); !status.ok()) {
    return fail(kCommand, status.error);
  }

  Schedule schedule(reg.db());
  schedule.recompute(*selected, kNoCategoryChosen);
  if (!schedule.registerReadable()) return fail(kCommand, unreadableText("资产记录", path));

  // The disposals are read once for all the sentences.
  DisposalsByName disposals;
  if (explain) {
    std::vector<Disposal> read;
    if (!readDisposals(reg, read).ok()) return fail(kCommand, "无法读取 " + path + " 中的资产处置");
    for (Disposal& d : read) disposals.emplace(d.name, std::move(d));
  }

  Output out;
  const bool csv = format == "csv";
  if (csv) printHeader(schedule.grid(0), explain, out);
  for (int g = 0; g < kScheduleGridCount; ++g) {
    printRows(schedule, g, csv, explain ? &disposals : nullptr, out);
  }
  if (!out.finish()) return fail(kCommand, "无法写入标准输出");
  return 0;
}

}  // namespace fa
