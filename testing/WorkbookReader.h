#pragma once
// WorkbookReader: reads a written workbook back the way a spreadsheet
// application would, for tests: the first sheet's cells (shared or inline
// strings, numbers with the text their number format shows), each cell's
// bold, font colour, alignment, wrapping and borders, the row heights, the
// merged ranges, the pictures of its drawing with their position, and the
// document's properties.
//
// It shares no code with the writer beyond the zip and relationship helpers,
// so that it judges what was written rather than repeating it.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "formats/CellName.h"
#include "formats/ZipPackage.h"
#include "store/Status.h"

namespace fa::test {

struct CellLook {
  // What the cell shows: a string's text, or a number as its format shows
  // it (for "#,##0.00", "0" and the general format).
  std::string text;
  std::string type;          // "s" shared string, "n" number, "inlineStr", "str", ...
  std::string value;         // the text of <v> as written; empty for strings
  std::string numberFormat;  // "General", "#,##0.00", "0", ...
  bool wrapped = false;
  bool bold = false;
  std::string fontColour;  // "RRGGBB", "" for the default colour
  std::string horizontal;  // "" (general), "center", "left", ...
  std::string vertical;
  bool bordered = false;  // a border on every side
  double fontSize = 0;
};

struct Picture {
  double left = 0;  // points
  double top = 0;
  double width = 0;
  double height = 0;
  std::string mediaPart;
  std::string contentType;
  std::string bytes;
};

class WorkbookReader {
 public:
  Status read(const std::string& path);

  // A cell that is absent reads as an empty, plain cell.
  CellLook cell(const std::string& name) const;
  std::string text(const std::string& name) const { return cell(name).text; }
  // The last row holding a cell with a text.
  int lastTextRow() const;
  std::vector<std::string> merges() const { return m_merges; }
  const std::vector<Picture>& pictures() const { return m_pictures; }
  const ZipPackage& package() const { return m_package; }
  std::string sheetName() const { return m_sheetName; }
  std::string printTitles() const { return m_printTitles; }
  // A row's own height in points; 0 when it has none.
  double rowHeight(int row) const;
  // A property of docProps/core.xml by its qualified name ("dcterms:created").
  std::string coreProperty(const std::string& name) const;
  const std::string& sheetXml() const { return m_sheetXml; }

 private:
  ZipPackage m_package;
  std::map<std::pair<int, int>, CellLook> m_cells;
  std::map<int, double> m_rowHeights;
  std::map<std::string, std::string> m_coreProperties;
  std::vector<std::string> m_merges;
  std::vector<Picture> m_pictures;
  std::string m_sheetName;
  std::string m_printTitles;
  std::string m_sheetXml;
};

}  // namespace fa::test
