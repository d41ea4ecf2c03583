// The first sheet of a workbook, read as a table for an import: any file a
// user picks may be handed to it.
//
// An input starting with "PK" is the workbook file itself (a zip archive);
// any other input is a list of package parts, each a line with its name and
// then its XML, parts separated by a line "=====" — so that the mutations
// reach the XML of the parts rather than the zip container.
//
// Properties: no crash, leak or undefined behaviour; a refused workbook says
// why and leaves the table it was given unchanged; a table read is valid
// UTF-8 throughout; written out again as the register's list workbook and
// read back, its texts, dates and months are the same (amounts and whole
// numbers come back as numbers, so those columns are not compared).

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ZipInput.h"
#include "formats/SheetTable.h"
#include "reports/ListWorkbook.h"

namespace {

bool isUtf8Table(const fa::TextTable& table) {
  for (const std::string& caption : table.header) {
    if (!fa::fuzz::isValidUtf8(caption)) return false;
  }
  for (const fa::TextTable::Row& row : table.rows) {
    for (const std::string& cell : row.cells) {
      if (!fa::fuzz::isValidUtf8(cell)) return false;
    }
  }
  return true;
}

// The cell of a row, empty past its end.
std::string cellOf(const fa::TextTable::Row& row, std::size_t column) {
  return column < row.cells.size() ? row.cells[column] : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string archive;
  if (!fa::fuzz::archiveOf(std::string_view(reinterpret_cast<const char*>(data), size), archive))
    return 0;

  fa::TextTable table;
  table.header = {"kept"};
  const std::string error = fa::readSheetTable(archive, table).error;
  if (!error.empty()) {
    FA_FUZZ_CHECK(table.header == std::vector<std::string>{"kept"} && table.rows.empty(),
                  "a refused workbook (\"%s\") changed the table", error.c_str());
    return 0;
  }
  FA_FUZZ_CHECK(isUtf8Table(table), "a table read holds a text that is no UTF-8");
  for (const fa::TextTable::Row& row : table.rows) {
    FA_FUZZ_CHECK(row.line > table.headerLine && row.cells.size() <= table.header.size(),
                  "row %d (header at %d) has %zu cells for %zu captions", row.line,
                  table.headerLine, row.cells.size(), table.header.size());
  }

  // The round trip costs memory and time in proportion to the cells; a few
  // vast tables (a merge over many rows) would only stall the run.
  std::size_t cells = table.header.size();
  for (const fa::TextTable::Row& row : table.rows) cells += row.cells.size();
  if (cells > 100000) return 0;

  std::string written;
  const fa::Status made = fa::listWorkbookBytes(table, written);
  FA_FUZZ_CHECK(made.ok(), "the table cannot be written as a list: \"%s\"", made.error.c_str());
  fa::TextTable again;
  const std::string reread = fa::readSheetTable(written, again).error;
  FA_FUZZ_CHECK(reread.empty(), "the list written from the table does not read: \"%s\"",
                reread.c_str());
  FA_FUZZ_CHECK(again.header == table.header, "the header reads back differently");
  FA_FUZZ_CHECK(again.rows.size() == table.rows.size(), "%zu rows read back as %zu",
                table.rows.size(), again.rows.size());
  for (std::size_t c = 0; c < table.header.size(); ++c) {
    const fa::ListColumn kind = fa::listColumnKind(table.header[c]);
    if (kind == fa::ListColumn::Amount || kind == fa::ListColumn::Whole) continue;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      const std::string before = cellOf(table.rows[r], c), after = cellOf(again.rows[r], c);
      FA_FUZZ_CHECK(before == after, "column %zu, row %zu: \"%s\" reads back as \"%s\"", c, r,
                    fa::fuzz::printable(before).c_str(), fa::fuzz::printable(after).c_str());
    }
  }
  return 0;
}
