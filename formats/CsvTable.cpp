#include "formats/CsvTable.h"

#include <csv.h>

#include "store/GbkCodec.h"
#include "store/Utf8.h"

namespace fa {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// What the parser's callbacks fill. Empty fields at the end of a record and
// records without any text are not kept: they cost nothing, however many a
// file holds. The first limit passed stops the reading.
struct Reading {
  std::vector<std::vector<std::string>> records;
  std::vector<int> lines;           // each kept record's number, from 1
  std::vector<std::string> fields;  // of the record being read, up to its last text
  std::size_t field = 0;            // the field being read, from 0
  int record = 0;                   // records read whole
  std::string refused;              // the first limit passed
};

void onField(void* data, std::size_t size, void* reading) {
  auto* r = static_cast<Reading*>(reading);
  const std::size_t at = r->field++;
  if (!r->refused.empty() || data == nullptr || size == 0) return;
  std::string_view field(static_cast<char*>(data), size);
  const std::string where = "第 " + std::to_string(r->record + 1) + " 行";
  if (at >= kMostListColumns) {
    r->refused = listLimitText(where + "超过 " + std::to_string(kMostListColumns) + " 列");
    return;
  }
  if (size > kMostCellBytes) {
    r->refused = listLimitText(where + "第 " + std::to_string(at + 1) + " 列的内容超过 " +
                               std::to_string(kMostCellBytes) + " 字节");
    return;
  }
  // The apostrophe that csvOfTable put before a text a spreadsheet would run.
  if (isGuardedText(field)) field.remove_prefix(1);
  r->fields.resize(at);
  r->fields.emplace_back(field);
}

void onRecord(int, void* reading) {
  auto* r = static_cast<Reading*>(reading);
  ++r->record;
  r->field = 0;
  if (!r->refused.empty()) return;
  const bool first = r->record == 1;
  if (r->fields.empty() && !first) return;
  // The header and a million rows.
  if (r->records.size() > kMostListRows) {
    r->refused = listLimitText("超过 " + std::to_string(kMostListRows) + " 行");
    return;
  }
  r->records.push_back(std::move(r->fields));
  r->lines.push_back(r->record);
  r->fields.clear();
}

}  // namespace

bool needsFormulaGuard(std::string_view field) {
  const std::size_t first = field.find_first_not_of('\'');
  if (first == std::string_view::npos ||
      std::string_view("=+-@\t\r").find(field[first]) == std::string_view::npos) {
    return false;
  }
  // A negative amount (-1,234.50) is a number to a spreadsheet, not a formula.
  if (field[0] == '-' && field.size() > 1 &&
      field.find_first_not_of("0123456789,.", 1) == std::string_view::npos) {
    return false;
  }
  return true;
}

bool isGuardedText(std::string_view field) {
  return field.starts_with('\'') && needsFormulaGuard(field.substr(1));
}

Status readCsvTable(std::string_view bytes, TextTable& table) {
  // The UTF-8 text to parse: the bytes themselves, or their GBK decoded.
  std::string_view text = bytes;
  std::string decoded;
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
    if (!utf8::isWellFormed(text))
      return Status::failure("文件以 UTF-8 标记开头，但内容不是有效的 UTF-8 文本");
  } else if (!utf8::isWellFormed(bytes)) {
    decoded = gbk::toUtf8(bytes);
    if (decoded.find(kReplacement) != std::string::npos) {
      return Status::failure("文件的编码无法识别：既不是 UTF-8，也不是 GBK");
    }
    text = decoded;
  }
  csv_parser parser;
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL) != 0) {
    return Status::failure("无法读取 CSV 文件");
  }
  Reading reading;
  // In pieces, so that a limit passed stops the parser before it holds more.
  constexpr std::size_t kPiece = 1 << 16;
  bool whole = true;
  for (std::size_t from = 0; from < text.size() && whole && reading.refused.empty();
       from += kPiece) {
    const std::size_t size = std::min(kPiece, text.size() - from);
    whole = csv_parse(&parser, text.data() + from, size, onField, onRecord, &reading) == size;
    // A field not ended yet grows in the parser's own buffer.
    if (csv_get_buffer_size(&parser) > kMostCellBytes * 2 + kPiece) {
      reading.refused =
          listLimitText("第 " + std::to_string(reading.record + 1) + " 行有一个单元格的内容超过 " +
                        std::to_string(kMostCellBytes) + " 字节");
    }
  }
  whole =
      whole && (!reading.refused.empty() || csv_fini(&parser, onField, onRecord, &reading) == 0);
  const int error = csv_error(&parser);
  csv_free(&parser);
  if (!reading.refused.empty()) return Status::failure(reading.refused);
  if (!whole) {
    const std::string reason =
        error == CSV_EPARSE ? "引号使用不正确（如引号未闭合）" : csv_strerror(error);
    return Status::failure("CSV 文件格式不正确：第 " + std::to_string(reading.record + 1) +
                           " 行，" + reason);
  }
  TextTable read;
  read.headerLine = 1;
  read.rows.reserve(reading.records.size());
  for (std::size_t r = 0; r < reading.records.size(); ++r) {
    if (r == 0) {
      read.header = std::move(reading.records[0]);
    } else {
      read.rows.push_back({reading.lines[r], std::move(reading.records[r])});
    }
  }
  table = std::move(read);
  return Status::success();
}

std::string csvOfTable(const TextTable& table, bool byteOrderMark) {
  std::string csv = byteOrderMark ? "\xEF\xBB\xBF" : "";
  auto line = [&csv](const std::vector<std::string>& cells) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) csv += ',';
      appendCsvField(csv, cells[c]);
    }
    csv += "\r\n";
  };
  line(table.header);
  for (const TextTable::Row& row : table.rows) line(row.cells);
  return csv;
}

void appendCsvField(std::string& out, std::string_view field) {
  const bool guarded = needsFormulaGuard(field);
  // A field led by a byte-order mark is quoted: at the start of a file the
  // mark would be read as the file's own. So is one led or ended by a blank
  // or a tab, which a reader trims from a field outside quotes.
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  if (field.find_first_of(",\"\r\n") == std::string_view::npos &&
      !field.starts_with(kByteOrderMark) &&
      (field.empty() || ((guarded || !blank(field.front())) && !blank(field.back())))) {
    if (guarded) out += '\'';
    out += field;
    return;
  }
  out += '"';
  if (guarded) out += '\'';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

bool isCsvFileName(std::string_view path) {
  if (path.size() < 4) return false;
  const std::string_view ending = path.substr(path.size() - 4);
  return ending[0] == '.' && (ending[1] | 0x20) == 'c' && (ending[2] | 0x20) == 's' &&
         (ending[3] | 0x20) == 'v';
}

}  // namespace fa
