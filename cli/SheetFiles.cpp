// The module fixed-assets-cli-sheet.so: see SheetFiles.h.

#include "cli/SheetFiles.h"

#include <type_traits>

#include "output/ListWorkbook.h"
#include "output/SheetTable.h"

extern "C" void faReadSheetTable(const std::string* bytes, fa::ImportTable* table,
                                 std::string* error) {
  *error = fa::readSheetTable(*bytes, *table);
}

extern "C" void faWriteListWorkbook(const std::string* path, const fa::ImportTable* list,
                                    std::string* error) {
  *error = fa::writeListWorkbook(*path, *list).error;
}

// The functions' types are those the tool calls them by.
static_assert(std::is_same_v<decltype(&faReadSheetTable), fa::ReadSheetTable>);
static_assert(std::is_same_v<decltype(&faWriteListWorkbook), fa::WriteListWorkbook>);
