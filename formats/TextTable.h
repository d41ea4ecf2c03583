#pragma once
// TextTable: the texts of a table as a file holds them, one type for both
// directions — what the CSV and sheet readers read, and what the CSV and
// workbook writers of the register's list write.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fa {

// The most a register list may hold, whichever file brings it: the readers
// refuse a file beyond them as soon as they see it, so that what a small file
// claims (a million rows, a merge over a whole sheet) never costs memory.
// Rows count the ones holding a text; columns, up to the last one holding a
// text (empty cells after it cost nothing); a cell, its UTF-8 bytes.
inline constexpr std::size_t kMostListRows = 1'000'000;
inline constexpr std::size_t kMostListColumns = 64;
inline constexpr std::size_t kMostCellBytes = 4096;
// The texts of all cells together (a shared text may stand in many cells)
// and the file itself.
inline constexpr std::size_t kMostListBytes = std::size_t{256} << 20;

// "文件超出了清单的限度（最多 1000000 行、64 列，每个单元格最多 4096 字节）：" and
// what passes them; the one sentence of every such refusal.
std::string listLimitText(std::string_view what);

struct TextTable {
  struct Row {
    int line = 0;  // where the row stands in the file (CSV line, sheet row)
    std::vector<std::string> cells;
  };
  int headerLine = 1;
  std::vector<std::string> header;
  std::vector<Row> rows;
};

// The table as the tool prints it for programs: the header, then the rows,
// fields joined by tabs and lines ended by "\n", each text as it is.
std::string tsvOfTable(const TextTable& table);

}  // namespace fa
