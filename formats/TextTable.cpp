#include "formats/TextTable.h"

namespace fa {

std::string listLimitText(std::string_view what) {
  return "文件超出了清单的限度（最多 " + std::to_string(kMostListRows) + " 行、" +
         std::to_string(kMostListColumns) + " 列，每个单元格最多 " +
         std::to_string(kMostCellBytes) + " 字节）：" + std::string(what);
}

std::string tsvOfTable(const TextTable& table) {
  std::string out;
  const auto line = [&out](const std::vector<std::string>& cells) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) out += '\t';
      out += cells[c];
    }
    out += '\n';
  };
  line(table.header);
  for (const TextTable::Row& row : table.rows) line(row.cells);
  return out;
}

}  // namespace fa
