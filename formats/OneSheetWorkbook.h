#pragma once
// A workbook of one worksheet written from scratch (the month-end tables, the
// register list): the package around the sheet — the content types, the
// package's and the workbook's relationships and the workbook part — made in
// one place, so that every such workbook has the same skeleton and only its
// sheet, styles and texts differ.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/Status.h"

namespace fa {

// A part beside the sheet (a drawing, its picture, their relationships).
struct WorkbookExtraPart {
  std::string name;         // without a leading "/": "xl/drawings/drawing1.xml"
  std::string_view data;    // not copied: must live until the workbook is made
  std::string contentType;  // its own content type; empty: its extension's default
};

struct OneSheetWorkbook {
  std::string sheetName;                          // the tab's name
  std::string_view styles;                        // xl/styles.xml
  std::string_view sheet;                         // xl/worksheets/sheet1.xml
  std::optional<std::string_view> sharedStrings;  // xl/sharedStrings.xml, when the sheet uses it
  std::vector<WorkbookExtraPart> extraParts;
  // Content types by extension the extra parts need ("png", "image/png").
  std::vector<std::pair<std::string, std::string>> extensionTypes;
};

// The bytes of the workbook's zip archive; on failure archive is unchanged.
Status oneSheetWorkbookBytes(const OneSheetWorkbook& book, std::string& archive);

// How wide a text (UTF-8) shows in a sheet's column, in digit widths: a CJK
// character as two, for sizing columns to their texts.
std::size_t shownWidth(std::string_view text);

}  // namespace fa
