#pragma once
// The workbook side of the register and import commands: the list written
// as a workbook, a workbook's first sheet read as a table. It lives in the
// module fixed-assets-cli-sheet.so, so that the tool loads the zip and XML
// libraries only when a workbook is read or written (see CommandModule.h);
// these are the module's functions and their names.

#include <string>

#include "register/Import.h"

namespace fa {

// readSheetTable (formats/SheetTable.h): `error` empty, or why the bytes are
// not read and the table is unchanged.
using ReadSheetTable = void (*)(const std::string* bytes, TextTable* table, std::string* error);
inline constexpr const char* kReadSheetTable = "faReadSheetTable";

// writeListWorkbook (reports/ListWorkbook.h): `error` empty, or why the file
// at path was not replaced.
using WriteListWorkbook = void (*)(const std::string* path, const TextTable* list,
                                   std::string* error);
inline constexpr const char* kWriteListWorkbook = "faWriteListWorkbook";

}  // namespace fa
