#include "formats/TextTable.h"

namespace fa {

std::string listLimitText(std::string_view what) {
  return "文件超出了清单的限度（最多 " + std::to_string(kMostListRows) + " 行、" +
         std::to_string(kMostListColumns) + " 列，每个单元格最多 " +
         std::to_string(kMostCellBytes) + " 字节）：" + std::string(what);
}

}  // namespace fa
