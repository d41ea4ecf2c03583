#pragma once

#include <string>
#include <vector>

namespace fa {

// import --db PATH FILE [--dry-run]: adds the assets of a CSV file (UTF-8 or
// GBK) or of a workbook's first sheet (an .xlsx file, told by its zip
// signature; see formats/SheetTable.h) to the register, columns by their
// captions 资产类别, 入厂日期, 计提日期, 固定资产名称, 数量, 原值, 使用部门,
// all in one transaction, each with its entry in the change log. Every row is checked first with
// the record page's rules; when any fails, every problem is listed on standard output (line,
// column, reason), one line on standard error says nothing was imported, and
// the exit status is 2. --dry-run lists what would be added and writes
// nothing. Columns of other captions are named in a warning and ignored.
int runImportCommand(const std::vector<std::string>& args);

}  // namespace fa
