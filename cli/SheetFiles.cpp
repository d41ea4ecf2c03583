// The module fixed-assets-cli-sheet.so: see SheetFiles.h.

#include "cli/SheetFiles.h"

#include <type_traits>

#include "formats/SheetTable.h"
#include "reports/ListWorkbook.h"

extern "C" void faReadSheetTable(const std::string* bytes, fa::TextTable* table,
                                 std::string* error) {
  *error = fa::readSheetTable(*bytes, *table).error;
}

extern "C" void faWriteListWorkbook(const std::string* path, const fa::TextTable* list,
                                    std::string* error) {
  *error = fa::writeListWorkbook(*path, *list).error;
}

// The functions' types are those the tool calls them by.
static_assert(std::is_same_v<decltype(&faReadSheetTable), fa::ReadSheetTable>);
static_assert(std::is_same_v<decltype(&faWriteListWorkbook), fa::WriteListWorkbook>);
