#pragma once
// The register's list (资产清单, readAssetList) as a workbook of its own,
// the form of the list a spreadsheet opens with its types.
//
// One sheet named 资产清单: the header row in bold and frozen, then one row
// per row of the list, in order. Each column is typed by its caption
// (listColumnKind): a date column's 2010-09-17 is a date cell shown
// yyyy-mm-dd, a month column's 2010-09 the first day of that month shown
// yyyy-mm, an amount column's 1,500.00 a number shown #,##0.00, a whole
// column's 3 a number shown 0; a text that does not read as its column's
// kind (an empty date, a stored text that is no amount, a day before
// 1900-03-01) stays the text it is. Other columns are texts. Column widths
// follow the longest text of each column. readSheetTable reads such a
// workbook back to texts the import takes.
//
// Pure but for the file: the package is built whole in memory and written
// atomically, so on failure an earlier file at path is unchanged.

#include <string>
#include <string_view>
#include <vector>

#include "register/Import.h"
#include "store/Status.h"

namespace fa {

// The bytes of the workbook; on failure `bytes` is unchanged.
Status listWorkbookBytes(const TextTable& list, std::string& bytes);

Status writeListWorkbook(const std::string& path, const TextTable& list);

// Another table in the same form (the month's voucher): the sheet named
// sheetName, column c typed by kinds[c] (a column past its end is text).
Status typedSheetBytes(const TextTable& table, const std::vector<ListColumn>& kinds,
                       std::string_view sheetName, std::string& bytes);
Status writeTypedSheet(const std::string& path, const TextTable& table,
                       const std::vector<ListColumn>& kinds, std::string_view sheetName);

}  // namespace fa
