// CSV table of an import: any bytes, read as UTF-8 (with or without its mark)
// or GBK.
//
// Properties: a table read is valid UTF-8 throughout; written out again as
// CSV (every field as appendCsvField writes it, a record of one empty field
// for each line the reader left out) and read back, it is the same table,
// line numbers included; and a refused file leaves the table it was given
// unchanged. Run under a memory limit (scripts/fuzz.sh): what the input only
// claims must cost nothing.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "formats/CsvTable.h"

namespace {

// A record of the cells; one empty quoted field when there are none, which
// the reader counts as a record but keeps no row of.
void appendRecord(std::string& out, const std::vector<std::string>& cells) {
  if (cells.empty()) out += "\"\"";
  for (std::size_t c = 0; c < cells.size(); ++c) {
    if (c > 0) out += ',';
    fa::appendCsvField(out, cells[c]);
  }
  out += "\r\n";
}

bool sameTable(const fa::TextTable& a, const fa::TextTable& b) {
  if (a.header != b.header || a.rows.size() != b.rows.size()) return false;
  for (std::size_t r = 0; r < a.rows.size(); ++r) {
    if (a.rows[r].line != b.rows[r].line || a.rows[r].cells != b.rows[r].cells) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string input = fa::fuzz::printable(bytes);
  fa::TextTable table;
  table.header = {"kept"};
  if (!fa::readCsvTable(bytes, table).error.empty()) {
    FA_FUZZ_CHECK(table.header == std::vector<std::string>{"kept"} && table.rows.empty(),
                  "input \"%s\" changed the table it refused", input.c_str());
    return 0;
  }
  std::string again;
  if (!table.header.empty() || !table.rows.empty()) appendRecord(again, table.header);
  int line = 1;
  for (const fa::TextTable::Row& row : table.rows) {
    while (++line < row.line) appendRecord(again, {});
    for (const std::string& cell : row.cells) {
      FA_FUZZ_CHECK(fa::fuzz::isValidUtf8(cell), "input \"%s\" gave a cell that is no UTF-8",
                    input.c_str());
    }
    appendRecord(again, row.cells);
  }
  fa::TextTable reread;
  const std::string error = fa::readCsvTable(again, reread).error;
  FA_FUZZ_CHECK(error.empty() && sameTable(table, reread),
                "input \"%s\": written again as \"%s\" it reads %s", input.c_str(),
                fa::fuzz::printable(again).c_str(), error.empty() ? "differently" : error.c_str());
  return 0;
}
