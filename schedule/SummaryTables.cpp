#include "schedule/SummaryTables.h"

#include "formats/CsvTable.h"
#include "register/Amount.h"

namespace fa {

SummaryTable allocationTable(const Allocation& a) {
  SummaryTable table;
  std::vector<std::string> header{"部门"};
  header.insert(header.end(), a.categories.begin(), a.categories.end());
  header.emplace_back(kSummaryTotalLabel);
  table.push_back(std::move(header));
  for (int row = 0; row < kAllocationRows; ++row) {
    std::vector<std::string> line{a.rowLabels[row]};
    for (const double cell : a.cells[row]) line.push_back(amountText(cell));
    table.push_back(std::move(line));
  }
  return table;
}

SummaryTable yearTable(const YearSummary& summary) {
  SummaryTable table;
  std::vector<std::string> header{"月份"};
  header.insert(header.end(), summary.categories.begin(), summary.categories.end());
  header.insert(header.end(), {std::string(kSummaryTotalLabel), "已提折旧", "净值"});
  table.push_back(std::move(header));
  const auto line = [](std::string label, const YearRow& row) {
    std::vector<std::string> cells{std::move(label)};
    for (const double figure : row.monthly) cells.push_back(amountText(figure));
    cells.push_back(amountText(row.accumulated));
    cells.push_back(amountText(row.net));
    return cells;
  };
  for (int m = 1; m <= 12; ++m) {
    table.push_back(line(monthLabel(m, summary.months[m - 1].forecast), summary.months[m - 1]));
  }
  table.push_back(line(std::string(kYearTotalLabel), summary.total));
  return table;
}

std::string tableText(const SummaryTable& table, bool csv) {
  std::string text;
  for (const std::vector<std::string>& row : table) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) text += csv ? ',' : '\t';
      if (csv) {
        appendCsvField(text, row[c]);
      } else {
        text += row[c];
      }
    }
    text += csv ? "\r\n" : "\n";
  }
  return text;
}

}  // namespace fa

namespace fa {

Grid tableGrid(const SummaryTable& table, std::string_view heading) {
  const int columns = table.empty() ? 1 : static_cast<int>(table.front().size());
  const int rows = 1 + static_cast<int>(table.size());
  Grid grid(rows, columns);
  grid.setHeaderRows(2);
  grid.setHeaderBackground(0xFFFFFF);
  grid.merge({0, 0, 0, columns - 1});
  grid.setText(0, 0, heading);
  grid.setFontStyle({0, 0, 1, columns - 1}, font::kBold);
  grid.setAlignment({0, 0, 1, columns - 1}, kAlignCentre);
  grid.setColumnWidth(0, 110);
  for (int c = 1; c < columns; ++c) grid.setColumnWidth(c, 100);
  for (int r = 0; r < static_cast<int>(table.size()); ++r) {
    const std::vector<std::string>& cells = table[r];
    for (int c = 0; c < columns && c < static_cast<int>(cells.size()); ++c) {
      grid.setText(1 + r, c, cells[c]);
    }
  }
  if (rows > 2) {
    grid.setAlignment({2, 1, rows - 1, columns - 1}, kAlignRight);
    grid.setFontStyle({rows - 1, 0, rows - 1, columns - 1}, font::kBold);
  }
  return grid;
}

}  // namespace fa
