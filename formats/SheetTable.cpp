#include "formats/SheetTable.h"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>

#include "formats/CellName.h"
#include "formats/PackageParts.h"
#include "formats/SheetCells.h"

namespace fa {

namespace {

constexpr std::size_t kMostPartBytes = std::size_t{512} << 20;
constexpr std::size_t kMostCells = 10'000'000;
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

  // The part unpacked; a failure gives the reason for the user.
  Status read(const std::string& part, std::string& data) const {
    const zip_int64_t index = locate(part);
    if (index < 0) return Status::failure(damaged(part));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
      return Status::failure(damaged(part));
    const std::string tooLarge = "工作簿中的 " + part + " 过大（解压后超过 512 MB），无法读取";
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > kMostPartBytes)
      return Status::failure(tooLarge);
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
        zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0), zip_fclose);
    if (!file) return Status::failure(damaged(part));
    std::string read;
    // The size in the directory is only a claim: never unpack past the limit.
    char buffer[1 << 16];
    zip_int64_t got = 0;
    while ((got = zip_fread(file.get(), buffer, sizeof buffer)) > 0) {
      if (read.size() + static_cast<std::size_t>(got) > kMostPartBytes)
        return Status::failure(tooLarge);
      read.append(buffer, static_cast<std::size_t>(got));
    }
    if (got < 0) return Status::failure(damaged(part));
    data = std::move(read);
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

// The plain text of a string item (<si>, <is>): its text, or its rich-text
// runs one after another; phonetic guides left out.
std::string stringItemText(const pugi::xml_node& item) {
  std::string raw;
  for (const pugi::xml_node part : item.children()) {
    if (localName(part) == "t") {
      raw += part.text().get();
    } else if (localName(part) == "r") {
      raw += child(part, "t").text().get();
    }
  }
  return cellText(raw);
}

// What the workbook's shared parts say about cells.
struct Book {
  bool date1904 = false;
  std::vector<std::string> strings;
  std::vector<NumberFormatKind> styleKinds;  // by cell style index
};

Status readStyles(const Archive& archive, const std::string& part, Book& book) {
  std::string data;
  pugi::xml_document document;
  if (Status status = readXml(archive, part, data, document); !status.ok()) return status;
  const pugi::xml_node root = document.document_element();
  std::map<int, NumberFormatKind> custom;
  for (const pugi::xml_node format : child(root, "numFmts").children()) {
    if (localName(format) != "numFmt") continue;
    custom[format.attribute("numFmtId").as_int(-1)] =
        formatCodeKind(format.attribute("formatCode").value());
  }
  for (const pugi::xml_node xf : child(root, "cellXfs").children()) {
    if (localName(xf) != "xf") continue;
    const int id = xf.attribute("numFmtId").as_int(0);
    const auto own = custom.find(id);
    book.styleKinds.push_back(own != custom.end() ? own->second : builtInFormatKind(id));
  }
  return Status::success();
}

Status readStrings(const Archive& archive, const std::string& part, Book& book) {
  std::string data;
  pugi::xml_document document;
  if (Status status = readXml(archive, part, data, document); !status.ok()) return status;
  for (const pugi::xml_node item : document.document_element().children()) {
    if (localName(item) == "si") book.strings.push_back(stringItemText(item));
  }
  return Status::success();
}

// The text a cell shows.
Status valueOf(const pugi::xml_node& c, const Book& book, std::string_view where,
               std::string& text) {
  const std::string_view type = c.attribute("t").value();
  if (type == "inlineStr") {
    text = stringItemText(child(c, "is"));
    return Status::success();
  }
  const pugi::xml_node v = child(c, "v");
  if (!v) return Status::success();  // no value, or a formula never computed
  const std::string_view value = v.text().get();
  if (type == "s") {
    unsigned index = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), index);
    if (error != std::errc() || end != value.data() + value.size() ||
        index >= book.strings.size()) {
      return Status::failure("工作簿已损坏：单元格 " + cellText(where) + " 引用的共享文字不存在");
    }
    text = book.strings[index];
  } else if (type == "b") {
    text = value == "1" ? "TRUE" : value == "0" ? "FALSE" : cellText(value);
  } else if (type == "n" || type.empty()) {
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(number)) {
      text = cellText(value);
      return Status::success();
    }
    const int style = c.attribute("s").as_int(0);
    const NumberFormatKind kind =
        style >= 0 && static_cast<std::size_t>(style) < book.styleKinds.size()
            ? book.styleKinds[style]
            : NumberFormatKind::Number;
    text = serialText(number, kind, book.date1904).value_or(numberText(number));
  } else {
    // "str" (a formula's text), "e" (#N/A), "d" (an ISO date): as written.
    text = cellText(value);
    if (type == "d" && text.size() > 10 && text[10] == 'T') text.resize(10);
  }
  return Status::success();
}

struct Cell {
  int row = 0;
  int column = 0;
  std::string text;
};

// Every cell with a text, and the merged ranges.
Status readSheet(const Archive& archive, const std::string& part, const Book& book,
                 std::vector<Cell>& cells, std::vector<SheetRange>& merges) {
  std::string data;
  pugi::xml_document document;
  if (Status status = readXml(archive, part, data, document); !status.ok()) return status;
  const pugi::xml_node root = document.document_element();
  int row = 0;
  for (const pugi::xml_node r : child(root, "sheetData").children()) {
    if (localName(r) != "row") continue;
    const pugi::xml_attribute number = r.attribute("r");
    row = number ? number.as_int(0) : row + 1;
    if (row < 1 || row > 1048576) return Status::failure(damaged(part));
    int column = 0;
    for (const pugi::xml_node c : r.children()) {
      if (localName(c) != "c") continue;
      const std::string_view where = c.attribute("r").value();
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
      const std::string name = where.empty() ? cellName(row, column) : std::string(where);
      std::string text;
      if (Status status = valueOf(c, book, name, text); !status.ok()) return status;
      if (!text.empty()) cells.push_back({row, column, std::move(text)});
    }
  }
  for (const pugi::xml_node m : child(root, "mergeCells").children()) {
    if (localName(m) != "mergeCell") continue;
    if (const auto range = parseRange(m.attribute("ref").value())) merges.push_back(*range);
  }
  return Status::success();
}

Status tableOf(std::vector<Cell> cells, const std::vector<SheetRange>& merges, TextTable& table) {
  TextTable read;
  if (cells.empty()) {
    table = std::move(read);
    return Status::success();
  }
  // In sheet order; of two cells in one place the later counts.
  std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  auto textAt = [&](int row, int column) -> const std::string* {
    auto at = std::upper_bound(cells.begin(), cells.end(), std::pair{row, column},
                               [](const std::pair<int, int>& p, const Cell& c) {
                                 return p.first != c.row ? p.first < c.row : p.second < c.column;
                               });
    if (at == cells.begin()) return nullptr;
    --at;
    return at->row == row && at->column == column ? &at->text : nullptr;
  };
  const int headerRow = cells.front().row;
  const int lastRow = cells.back().row;
  int width = 0;
  for (const Cell& c : cells) {
    if (c.row == headerRow) width = std::max(width, c.column);
  }
  struct Fill {
    SheetRange range;
    std::string text;  // a copy: the cells' texts move into the rows
  };
  std::vector<Fill> fills;
  for (const SheetRange& m : merges) {
    const std::string* text = textAt(m.firstRow, m.firstColumn);
    if (text == nullptr) continue;
    if (m.firstRow == headerRow) width = std::max(width, m.lastColumn);
    fills.push_back({m, *text});
  }
  // Count before making anything: a small file can name a vast sheet.
  std::size_t count = 0;
  std::map<int, int> rowWidths;
  for (const Cell& c : cells) {
    if (c.column <= width) rowWidths[c.row] = std::max(rowWidths[c.row], c.column);
  }
  for (Fill& f : fills) {
    f.range.lastRow = std::min(f.range.lastRow, lastRow);
    f.range.lastColumn = std::min(f.range.lastColumn, width);
    if (f.range.lastColumn < f.range.firstColumn) continue;
    count += std::size_t(f.range.lastRow - f.range.firstRow + 1) *
             std::size_t(f.range.lastColumn - f.range.firstColumn + 1);
    if (count > kMostCells) break;
  }
  for (const auto& [row, w] : rowWidths) count += std::size_t(w);
  if (count > kMostCells) return Status::failure("工作表过大：超过 1000 万个单元格，无法读取");

  std::map<int, std::vector<std::string>> rows;
  for (Cell& c : cells) {
    if (c.column > width) continue;
    std::vector<std::string>& line = rows[c.row];
    if (line.size() < std::size_t(c.column)) line.resize(c.column);
    line[c.column - 1] = std::move(c.text);
  }
  for (const Fill& f : fills) {
    if (f.range.lastColumn < f.range.firstColumn) continue;
    for (int r = f.range.firstRow; r <= f.range.lastRow; ++r) {
      std::vector<std::string>& line = rows[r];
      if (line.size() < std::size_t(f.range.lastColumn)) line.resize(f.range.lastColumn);
      for (int c = f.range.firstColumn; c <= f.range.lastColumn; ++c) line[c - 1] = f.text;
    }
  }
  read.headerLine = headerRow;
  for (auto& [row, line] : rows) {
    while (!line.empty() && line.back().empty()) line.pop_back();
    if (line.empty()) continue;
    if (row == headerRow) {
      read.header = std::move(line);
    } else {
      read.rows.push_back({row, std::move(line)});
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
  if (const std::string strings = targetOfKind(rels, "sharedStrings"); !strings.empty()) {
    if (Status status = readStrings(archive, strings, book); !status.ok()) return status;
  }
  std::vector<Cell> cells;
  std::vector<SheetRange> merges;
  if (Status status = readSheet(archive, sheet, book, cells, merges); !status.ok()) return status;
  return tableOf(std::move(cells), merges, table);
}

}  // namespace fa
