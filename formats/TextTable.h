#pragma once
// TextTable: the texts of a table as a file holds them, one type for both
// directions — what the CSV and sheet readers read, and what the CSV and
// workbook writers of the register's list write.

#include <string>
#include <vector>

namespace fa {

struct TextTable {
  struct Row {
    int line = 0;  // where the row stands in the file (CSV line, sheet row)
    std::vector<std::string> cells;
  };
  int headerLine = 1;
  std::vector<std::string> header;
  std::vector<Row> rows;
};

}  // namespace fa
