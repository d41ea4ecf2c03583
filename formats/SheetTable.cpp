#include "formats/SheetTable.h"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <set>

#include "formats/CellName.h"
#include "formats/PackageParts.h"
#include "formats/SheetCells.h"
#include "formats/XmlStream.h"

namespace fa {

namespace {

// A part read as it streams by (the sheet, its shared texts) may unpack to
// this much; one read whole into a tree (the workbook, its relationships and
// styles), to far less: such a part is small in any real workbook.
constexpr std::size_t kMostPartBytes = std::size_t{512} << 20;
constexpr std::size_t kMostTreeBytes = std::size_t{16} << 20;
constexpr std::string_view kNotWorkbook = "文件不是 Excel 工作簿（.xlsx）";
// Excel's older files (.xls) and its encrypted workbooks are compound files.
constexpr std::string_view kCompoundFile = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::string_view kOldOrEncrypted =
    "文件是旧版的 Excel 工作簿（.xls）或加密的工作簿，无法读取：请另存为 .xlsx 或 CSV 文件后再导入";

std::string damaged(std::string_view part) {
  return "工作簿已损坏：无法读取其中的 " + std::string(part);
}

// The zip archive of a workbook, read from memory.
class Archive {
 public:
  explicit Archive(std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source != nullptr) {
      m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
      if (m_zip == nullptr) zip_source_free(source);  // else the archive owns it
    }
    zip_error_fini(&error);
  }
  ~Archive() {
    if (m_zip != nullptr) zip_discard(m_zip);
  }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  bool isOpen() const { return m_zip != nullptr; }
  bool has(const std::string& part) const { return locate(part) >= 0; }

  // The part unpacked whole, for a tree; a failure gives the reason for the user.
  Status read(const std::string& part, std::string& data) const {
    std::string read;
    Status status = stream(
        part,
        [&read](std::string_view piece) {
          read.append(piece);
          return true;
        },
        kMostTreeBytes);
    if (status.ok()) data = std::move(read);
    return status;
  }

  // Hands the part to `take` piece by piece as it unpacks, until `take`
  // returns false; refused beyond `most` bytes (the size in the directory is
  // only a claim: never unpacked past the limit).
  template <typename Take>
  Status stream(const std::string& part, Take take, std::size_t most = kMostPartBytes) const {
    const zip_int64_t index = locate(part);
    if (index < 0) return Status::failure(damaged(part));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
      return Status::failure(damaged(part));
    const std::string tooLarge = "工作簿中的 " + part + " 过大（解压后超过 " +
                                 std::to_string(most >> 20) + " MB），无法读取";
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > most) return Status::failure(tooLarge);
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
        zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0), zip_fclose);
    if (!file) return Status::failure(damaged(part));
    std::size_t unpacked = 0;
    std::string buffer(1 << 16, '\0');
    zip_int64_t got = 0;
    while ((got = zip_fread(file.get(), buffer.data(), buffer.size())) > 0) {
      unpacked += static_cast<std::size_t>(got);
      if (unpacked > most) return Status::failure(tooLarge);
      if (!take(std::string_view(buffer.data(), static_cast<std::size_t>(got))))
        return Status::success();
    }
    if (got < 0) return Status::failure(damaged(part));
    return Status::success();
  }

 private:
  zip_int64_t locate(const std::string& part) const {
    return zip_name_locate(m_zip, part.c_str(), ZIP_FL_NOCASE);
  }

  zip_t* m_zip = nullptr;
};

// Element names without their namespace prefix: some writers spell
// <x:row> where others write <row>.
std::string_view localName(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node child(const pugi::xml_node& node, std::string_view name) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && localName(c) == name) return c;
  }
  return {};
}

// The part's XML.
Status readXml(const Archive& archive, const std::string& part, std::string& data,
               pugi::xml_document& document) {
  if (Status status = archive.read(part, data); !status.ok()) return status;
  const pugi::xml_parse_result parsed = document.load_buffer_inplace(
      data.data(), data.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
      pugi::encoding_auto);
  if (!parsed || !document.document_element()) return Status::failure(damaged(part));
  return Status::success();
}

struct Relationship {
  std::string id, type, target;
};

std::vector<Relationship> relationshipsOf(const Archive& archive, const std::string& part) {
  std::vector<Relationship> found;
  std::string data;
  pugi::xml_document document;
  const std::string rels = opc::relationshipsPartOf(part);
  if (!archive.has(rels) || !readXml(archive, rels, data, document).ok()) return found;
  for (const pugi::xml_node r : document.document_element().children()) {
    if (localName(r) != "Relationship") continue;
    if (std::string_view(r.attribute("TargetMode").value()) == "External") continue;
    found.push_back({r.attribute("Id").value(), r.attribute("Type").value(),
                     opc::resolveTarget(part, r.attribute("Target").value())});
  }
  return found;
}

// The target of the first relationship whose type ends with "/<kind>" (the
// transitional and the strict namespaces differ only before that).
std::string targetOfKind(const std::vector<Relationship>& rels, std::string_view kind) {
  for (const Relationship& r : rels) {
    const std::string_view type = r.type;
    if (type.size() > kind.size() && type.ends_with(kind) &&
        type[type.size() - kind.size() - 1] == '/')
      return r.target;
  }
  return {};
}

// What the workbook's shared parts say about cells.
struct Book {
  bool date1904 = false;
  std::vector<NumberFormatKind> styleKinds;  // by cell style index
};

// Excel keeps at most 64,000 cell formats; more is no workbook's.
constexpr std::size_t kMostStyles = 65536;

Status readStyles(const Archive& archive, const std::string& part, Book& book) {
  std::string data;
  pugi::xml_document document;
  if (Status status = readXml(archive, part, data, document); !status.ok()) return status;
  const pugi::xml_node root = document.document_element();
  std::map<int, NumberFormatKind> custom;
  for (const pugi::xml_node format : child(root, "numFmts").children()) {
    if (localName(format) != "numFmt") continue;
    if (custom.size() >= kMostStyles) return Status::failure(damaged(part));
    custom[format.attribute("numFmtId").as_int(-1)] =
        formatCodeKind(format.attribute("formatCode").value());
  }
  for (const pugi::xml_node xf : child(root, "cellXfs").children()) {
    if (localName(xf) != "xf") continue;
    if (book.styleKinds.size() >= kMostStyles) return Status::failure(damaged(part));
    const int id = xf.attribute("numFmtId").as_int(0);
    const auto own = custom.find(id);
    book.styleKinds.push_back(own != custom.end() ? own->second : builtInFormatKind(id));
  }
  return Status::success();
}

// A cell kept for the table: its text, or the index of the shared text it
// shows until the shared texts are read.
struct Cell {
  int row = 0;
  int column = 0;
  std::string text;
  std::int64_t shared = -1;
};

// Reads a part through an XmlStream, handing every event but NeedMore to
// `on`, which returns a failure to stop. Never holds more of the part than
// a piece and a token.
template <typename On>
Status streamXml(const Archive& archive, const std::string& part, On on,
                 const bool* enough = nullptr) {
  XmlStream xml(kMostCellBytes * 8 + 4096);
  Status stopped = Status::success();
  const auto drain = [&]() -> bool {
    while (true) {
      const XmlStream::Event event = xml.next();
      if (event == XmlStream::Event::NeedMore || event == XmlStream::Event::Done) return true;
      if (event == XmlStream::Event::Error) {
        stopped = Status::failure(damaged(part));
        return false;
      }
      if (Status status = on(event, xml); !status.ok()) {
        stopped = std::move(status);
        return false;
      }
    }
  };
  Status read = archive.stream(part, [&](std::string_view piece) {
    xml.feed(piece);
    return drain() && !(enough != nullptr && *enough);
  });
  if (!stopped.ok()) return stopped;
  if (!read.ok() || (enough != nullptr && *enough)) return read;
  xml.finish();
  drain();
  return stopped;
}

// The text of a string item (<si>, <is>) as it streams by: the text of its
// own <t>, or of its rich-text runs' <t> one after another; phonetic guides
// (<rPh>) left out. `depth` is the item's own depth.
class ItemText {
 public:
  void start(std::string_view name, int depth, int itemDepth) {
    if (depth == itemDepth + 1) m_inRun = name == "r";
    m_inText = name == "t" && (depth == itemDepth + 1 || (depth == itemDepth + 2 && m_inRun));
  }
  void end() { m_inText = false; }
  // Appends character data; false when the item grows past a cell's limit.
  bool text(const std::string& piece) {
    if (!m_inText) return true;
    m_raw += piece;
    return m_raw.size() <= kMostCellBytes * 4;
  }
  std::string take() {
    std::string text = cellText(m_raw);
    m_raw.clear();
    m_inRun = m_inText = false;
    return text;
  }

 private:
  std::string m_raw;
  bool m_inRun = false;
  bool m_inText = false;
};

std::string tooLongCell(std::string_view where) {
  return listLimitText("单元格 " + cellText(where) + " 的内容超过 " +
                       std::to_string(kMostCellBytes) + " 字节");
}

// The shared texts the kept cells show, put in place: only those, so that
// texts no cell shows (a part of a million empty items) cost nothing.
Status readStrings(const Archive& archive, const std::string& part, std::vector<Cell>& cells) {
  std::vector<std::int64_t> wanted;
  for (const Cell& c : cells) {
    if (c.shared >= 0) wanted.push_back(c.shared);
  }
  if (wanted.empty()) return Status::success();
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  std::vector<std::string> texts(wanted.size());
  std::size_t next = 0;  // the first wanted item not read yet
  std::int64_t item = -1;
  int itemDepth = 0;
  ItemText text;
  bool enough = false;  // every wanted text is read: the rest of the part is not
  const Status read = streamXml(
      archive, part,
      [&](XmlStream::Event event, const XmlStream& xml) {
        if (next == wanted.size()) {
          enough = true;
          return Status::success();
        }
        if (event == XmlStream::Event::Start) {
          if (xml.depth() == 2 && xml.name() == "si") {
            ++item;
            itemDepth = 2;
          } else if (xml.depth() > 2 && item == wanted[next]) {
            text.start(xml.name(), xml.depth(), itemDepth);
          }
        } else if (event == XmlStream::Event::Text) {
          if (item == wanted[next] && xml.depth() > 2 && !text.text(xml.text())) {
            return Status::failure(listLimitText("共享文字第 " + std::to_string(item + 1) +
                                                 " 项超过 " + std::to_string(kMostCellBytes) +
                                                 " 字节"));
          }
        } else if (event == XmlStream::Event::End) {
          if (xml.depth() == 1 && xml.name() == "si" && item == wanted[next]) {
            texts[next++] = text.take();
            enough = next == wanted.size();
          } else {
            text.end();
          }
        }
        return Status::success();
      },
      &enough);
  if (!read.ok()) return read;
  std::size_t bytes = 0;
  for (Cell& c : cells) {
    if (c.shared < 0) continue;
    const auto at = std::lower_bound(wanted.begin(), wanted.end(), c.shared);
    const auto index = static_cast<std::size_t>(at - wanted.begin());
    if (index >= next) {
      return Status::failure("工作簿已损坏：单元格 " + cellName(c.row, c.column) +
                             " 引用的共享文字不存在");
    }
    c.text = texts[index];
    if (c.text.size() > kMostCellBytes)
      return Status::failure(tooLongCell(cellName(c.row, c.column)));
    bytes += c.text.size() + sizeof(Cell);
    if (bytes > kMostListBytes)
      return Status::failure(listLimitText("表格中的文字合计超过 256 MB"));
    c.shared = -1;
  }
  return Status::success();
}

// The text a cell of type `type` with value `value` shows, but for shared
// texts (read later) and inline strings (their own text).
std::string valueText(std::string_view type, std::string_view value, int style, const Book& book) {
  if (type == "b") return value == "1" ? "TRUE" : value == "0" ? "FALSE" : cellText(value);
  if (type == "n" || type.empty()) {
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(number)) {
      return cellText(value);
    }
    const NumberFormatKind kind =
        style >= 0 && static_cast<std::size_t>(style) < book.styleKinds.size()
            ? book.styleKinds[style]
            : NumberFormatKind::Number;
    return serialText(number, kind, book.date1904).value_or(numberText(number));
  }
  // "str" (a formula's text), "e" (#N/A), "d" (an ISO date): as written.
  std::string text = cellText(value);
  if (type == "d" && text.size() > 10 && text[10] == 'T') text.resize(10);
  return text;
}

// What the sheet holds, kept as it streams by: the cells with a text (or a
// shared text) in the list's columns, the merged ranges whose top-left cell
// holds one, and how far the rest reaches.
struct SheetContent {
  std::vector<Cell> cells;
  std::vector<SheetRange> merges;
  // The first row holding a text beyond the list's columns, if any.
  int firstRowBeyond = 0;
};

// The cell being read. Its strings keep their room from cell to cell: an
// empty cell allocates nothing.
struct OpenCell {
  int row = 0;
  int column = 0;
  std::string where;  // its reference as written; empty when it has none
  std::string type;
  int style = 0;
  std::string value;  // of its <v>
  bool hasValue = false;
  int depth = 0;
  bool inValue = false;

  std::string name() const { return where.empty() ? cellName(row, column) : where; }
};

Status readSheet(const Archive& archive, const std::string& part, const Book& book,
                 SheetContent& content) {
  int row = 0;
  int column = 0;
  bool inSheetData = false;
  bool inMerges = false;
  bool inCell = false;
  OpenCell cell;
  ItemText inlineText;
  std::size_t bytes = 0;
  int rowsKept = 0;
  int lastRowKept = 0;
  const auto keep = [&](std::string text, std::int64_t shared) -> Status {
    if (text.empty() && shared < 0) return Status::success();
    if (cell.column > static_cast<int>(kMostListColumns)) {
      if (content.firstRowBeyond == 0 || cell.row < content.firstRowBeyond)
        content.firstRowBeyond = cell.row;
      return Status::success();
    }
    if (text.size() > kMostCellBytes) return Status::failure(tooLongCell(cell.name()));
    bytes += text.size() + sizeof(Cell);
    if (bytes > kMostListBytes)
      return Status::failure(listLimitText("表格中的文字合计超过 256 MB"));
    if (cell.row != lastRowKept) {
      lastRowKept = cell.row;
      // The header's row and a million rows of the list.
      if (static_cast<std::size_t>(++rowsKept) > kMostListRows + 1) {
        return Status::failure(listLimitText("超过 " + std::to_string(kMostListRows) + " 行"));
      }
    }
    content.cells.push_back({cell.row, cell.column, std::move(text), shared});
    return Status::success();
  };
  return streamXml(archive, part, [&](XmlStream::Event event, const XmlStream& xml) -> Status {
    const int depth = xml.depth();
    if (event == XmlStream::Event::Start) {
      if (depth == 2) {
        inSheetData = xml.name() == "sheetData";
        inMerges = xml.name() == "mergeCells";
      } else if (inSheetData && depth == 3 && xml.name() == "row") {
        const std::string_view number = xml.attribute("r");
        if (number.empty()) {
          ++row;
        } else {
          row = 0;
          const auto [end, error] =
              std::from_chars(number.data(), number.data() + number.size(), row);
          if (error != std::errc() || end != number.data() + number.size()) row = 0;
        }
        if (row < 1 || row > 1048576) return Status::failure(damaged(part));
        column = 0;
      } else if (inSheetData && depth == 4 && xml.name() == "c") {
        const std::string_view where = xml.attribute("r");
        if (where.empty()) {
          ++column;
        } else {
          const std::optional<CellPosition> position = parseCellName(where);
          if (!position || position->row != row) {
            return Status::failure("工作簿已损坏：单元格位置“" + cellText(where) + "”不正确");
          }
          column = position->column;
        }
        if (column > 16384) return Status::failure(damaged(part));
        cell.row = row;
        cell.column = column;
        const std::string_view type = xml.attribute("t");
        // (clear() costs nothing where an assign of nothing still copies.)
        if (where.empty()) {
          cell.where.clear();
        } else {
          cell.where.assign(where);
        }
        if (type.empty()) {
          cell.type.clear();
        } else {
          cell.type.assign(type);
        }
        cell.style = 0;
        cell.value.clear();
        cell.hasValue = false;
        cell.depth = depth;
        cell.inValue = false;
        const std::string_view style = xml.attribute("s");
        if (!style.empty()) {
          const auto [end, error] =
              std::from_chars(style.data(), style.data() + style.size(), cell.style);
          if (error != std::errc() || end != style.data() + style.size()) cell.style = 0;
        }
        inCell = true;
      } else if (inCell && depth == cell.depth + 1 && xml.name() == "v") {
        cell.inValue = true;
        cell.hasValue = true;
      } else if (inCell && cell.type == "inlineStr" && depth > cell.depth + 1) {
        inlineText.start(xml.name(), depth, cell.depth + 1);
      } else if (inMerges && depth == 3 && xml.name() == "mergeCell") {
        if (const auto range = parseRange(xml.attribute("ref"))) content.merges.push_back(*range);
      }
    } else if (event == XmlStream::Event::Text) {
      if (!inCell) return Status::success();
      if (cell.inValue) {
        cell.value += xml.text();
        if (cell.value.size() > kMostCellBytes * 4)
          return Status::failure(tooLongCell(cell.name()));
      } else if (cell.type == "inlineStr" && !inlineText.text(xml.text())) {
        return Status::failure(tooLongCell(cell.name()));
      }
    } else if (event == XmlStream::Event::End) {
      if (inCell && depth == cell.depth - 1) {
        inCell = false;
        if (cell.type == "inlineStr") return keep(inlineText.take(), -1);
        if (!cell.hasValue) return Status::success();  // no value, or a formula never computed
        if (cell.type == "s") {
          std::int64_t index = 0;
          const std::string_view value = cell.value;
          const auto [end, error] =
              std::from_chars(value.data(), value.data() + value.size(), index);
          if (error != std::errc() || end != value.data() + value.size() || index < 0) {
            return Status::failure("工作簿已损坏：单元格 " + cellText(cell.name()) +
                                   " 引用的共享文字不存在");
          }
          return keep({}, index);
        }
        return keep(valueText(cell.type, cell.value, cell.style, book), -1);
      }
      if (inCell) {
        cell.inValue = false;
        inlineText.end();
      }
      if (depth == 1) inSheetData = inMerges = false;
    }
    return Status::success();
  });
}

Status tableOf(SheetContent content, TextTable& table) {
  TextTable read;
  std::vector<Cell>& cells = content.cells;
  if (cells.empty() && content.firstRowBeyond == 0) {
    table = std::move(read);
    return Status::success();
  }
  // In sheet order; of two cells in one place the later counts.
  std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  const int headerRow = cells.empty() ? content.firstRowBeyond : cells.front().row;
  if (content.firstRowBeyond != 0 && content.firstRowBeyond <= headerRow) {
    return Status::failure(listLimitText("表头超过 " + std::to_string(kMostListColumns) + " 列"));
  }
  auto textAt = [&](int row, int column) -> const std::string* {
    auto at = std::upper_bound(cells.begin(), cells.end(), std::pair{row, column},
                               [](const std::pair<int, int>& p, const Cell& c) {
                                 return p.first != c.row ? p.first < c.row : p.second < c.column;
                               });
    if (at == cells.begin()) return nullptr;
    --at;
    return at->row == row && at->column == column ? &at->text : nullptr;
  };
  int width = 0;
  for (const Cell& c : cells) {
    if (c.row == headerRow) width = std::max(width, c.column);
  }
  // A merged range shows its top-left text in its cells of the rows that hold
  // texts of their own: a range reaching below the last of them (a whole
  // column merged) adds nothing.
  struct Fill {
    SheetRange range;
    std::string text;
  };
  std::vector<Fill> fills;
  std::set<std::pair<int, int>> corners;
  for (const SheetRange& m : content.merges) {
    const std::string* text = textAt(m.firstRow, m.firstColumn);
    if (text == nullptr || !corners.insert({m.firstRow, m.firstColumn}).second) continue;
    if (m.firstRow == headerRow) width = std::max(width, m.lastColumn);
    fills.push_back({m, *text});
  }
  if (width > static_cast<int>(kMostListColumns)) {
    return Status::failure(listLimitText("表头超过 " + std::to_string(kMostListColumns) + " 列"));
  }

  std::vector<int> rowNumbers;
  std::vector<std::vector<std::string>> lines;
  for (Cell& c : cells) {
    if (c.column > width) continue;
    if (rowNumbers.empty() || rowNumbers.back() != c.row) {
      rowNumbers.push_back(c.row);
      lines.emplace_back();
    }
    std::vector<std::string>& line = lines.back();
    if (line.size() < std::size_t(c.column)) line.resize(c.column);
    line[c.column - 1] = std::move(c.text);
  }
  // Every cell a range fills stands in a row of its own texts, of at most
  // `width` cells: the fills cannot exceed the rows' cells, or ranges overlap.
  std::size_t filled = 0;
  std::size_t bytes = 0;
  const std::size_t mostFilled = rowNumbers.size() * std::size_t(std::max(width, 1));
  for (const Fill& f : fills) {
    const int lastColumn = std::min(f.range.lastColumn, width);
    if (lastColumn < f.range.firstColumn) continue;
    auto at = std::lower_bound(rowNumbers.begin(), rowNumbers.end(), f.range.firstRow);
    for (; at != rowNumbers.end() && *at <= f.range.lastRow; ++at) {
      std::vector<std::string>& line = lines[at - rowNumbers.begin()];
      if (line.size() < std::size_t(lastColumn)) line.resize(lastColumn);
      for (int c = f.range.firstColumn; c <= lastColumn; ++c) {
        if (++filled > mostFilled) return Status::failure(damaged("合并单元格"));
        bytes += f.text.size();
        if (bytes > kMostListBytes) {
          return Status::failure(listLimitText("表格中的文字合计超过 256 MB"));
        }
        line[c - 1] = f.text;
      }
    }
  }
  read.headerLine = headerRow;
  for (std::size_t r = 0; r < rowNumbers.size(); ++r) {
    std::vector<std::string>& line = lines[r];
    while (!line.empty() && line.back().empty()) line.pop_back();
    if (line.empty()) continue;
    if (rowNumbers[r] == headerRow) {
      read.header = std::move(line);
    } else {
      read.rows.push_back({rowNumbers[r], std::move(line)});
    }
  }
  table = std::move(read);
  return Status::success();
}

}  // namespace

Status readSheetTable(std::string_view bytes, TextTable& table) {
  if (bytes.starts_with(kCompoundFile)) return Status::failure(std::string(kOldOrEncrypted));
  const Archive archive(bytes);
  if (!archive.isOpen()) return Status::failure(std::string(kNotWorkbook));
  std::string workbook = targetOfKind(relationshipsOf(archive, ""), "officeDocument");
  if (workbook.empty()) workbook = "xl/workbook.xml";
  if (!archive.has(workbook)) return Status::failure(std::string(kNotWorkbook));

  std::string data;
  pugi::xml_document document;
  if (Status status = readXml(archive, workbook, data, document); !status.ok()) return status;
  const pugi::xml_node root = document.document_element();
  Book book;
  const std::string_view date1904 = child(root, "workbookPr").attribute("date1904").value();
  book.date1904 = date1904 == "1" || date1904 == "true";
  std::string sheetId;
  for (const pugi::xml_node sheet : child(root, "sheets").children()) {
    if (localName(sheet) != "sheet") continue;
    for (const pugi::xml_attribute a : sheet.attributes()) {
      const std::string_view name = a.name();
      if (name.size() > 3 && name.ends_with(":id")) sheetId = a.value();
    }
    break;
  }
  if (sheetId.empty()) return Status::failure("工作簿中没有工作表");
  const std::vector<Relationship> rels = relationshipsOf(archive, workbook);
  std::string sheet;
  for (const Relationship& r : rels) {
    if (r.id == sheetId) sheet = r.target;
  }
  if (sheet.empty() || !archive.has(sheet))
    return Status::failure("工作簿已损坏：找不到其中的第一张工作表");

  if (const std::string styles = targetOfKind(rels, "styles"); !styles.empty()) {
    if (Status status = readStyles(archive, styles, book); !status.ok()) return status;
  }
  SheetContent content;
  if (Status status = readSheet(archive, sheet, book, content); !status.ok()) return status;
  const std::string strings = targetOfKind(rels, "sharedStrings");
  if (!strings.empty()) {
    if (Status status = readStrings(archive, strings, content.cells); !status.ok()) return status;
  }
  for (const Cell& c : content.cells) {
    if (c.shared >= 0) {
      return Status::failure("工作簿已损坏：单元格 " + cellName(c.row, c.column) +
                             " 引用的共享文字不存在");
    }
  }
  return tableOf(std::move(content), table);
}

}  // namespace fa
