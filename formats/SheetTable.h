#pragma once
// The table on the first sheet of a workbook (.xlsx, Office Open XML), for
// an import: what readCsvTable gives for a CSV file.
//
// The first sheet is the first in the workbook's own order (the tabs as the
// spreadsheet shows them), found through its relationship. The header is
// the first row holding any text; every later row that holds any is a row
// of the table, its line the sheet's row number. Cells stand in the column
// their reference names, so a missing cell is an empty text; columns right
// of the header's last caption have no caption and are left out.
//
// A cell reads as the spreadsheet shows it, in the forms the register's
// lists use: texts (shared, inline, rich text as its plain text); numbers
// as their shortest decimal text ("1500", "1500.5"); dates, told by their
// number format, as 2010-09-17 (a format of year and month only as
// 2010-09, a time of day as 08:30:00), in the workbook's date system;
// TRUE/FALSE; an error as its text (#N/A); a formula by the value it last
// computed (empty when the file holds none). A merged range shows its
// top-left value in every cell of the rows it spans that hold texts of
// their own, as a category merged over several rows means each of them. Texts are UTF-8; bytes that
// are no UTF-8 become U+FFFD.
//
// Pure, thread-safe; never reads a file itself.

#include <string>
#include <string_view>

#include "formats/TextTable.h"
#include "store/Status.h"

namespace fa {

// Fails with the reason the workbook cannot be read, a sentence
// for the user (an old .xls or an encrypted workbook is told as such), and
// `table` is left unchanged.
//
// The sheet and its shared texts are read as they unpack, never whole, and
// only what holds a text is kept: empty cells, shared texts no cell shows and
// merged ranges cost nothing per cell. A merged range fills the rows that
// hold texts of their own. A part that unpacks to more than 512 MB (16 MB for
// the workbook's small parts) is refused, as is a list beyond the limits of
// TextTable.h (rows, columns, a cell's bytes), as soon as it is seen.
Status readSheetTable(std::string_view bytes, TextTable& table);

}  // namespace fa
