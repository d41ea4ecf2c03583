#include "schedule/SummaryTables.h"

#include <algorithm>

#include "formats/CsvTable.h"
#include "register/Amount.h"

namespace fa {

std::vector<std::string> SummaryTable::rowTexts(std::size_t r) const {
  const Row& row = rows[r];
  std::vector<std::string> texts{row.label};
  texts.insert(texts.end(), row.texts.begin(), row.texts.end());
  for (std::size_t f = 0; f < row.figures.size(); ++f) {
    texts.push_back(row.isBlank(f) ? std::string() : amountText(row.figures[f]));
  }
  return texts;
}

SummaryTable allocationTable(const Allocation& a) {
  SummaryTable table;
  table.header = {"部门"};
  table.header.insert(table.header.end(), a.categories.begin(), a.categories.end());
  table.header.emplace_back(kSummaryTotalLabel);
  for (int row = 0; row < kAllocationRows; ++row) {
    SummaryTable::Row& line = table.rows.emplace_back();
    line.label = a.rowLabels[row];
    for (const double cell : a.cells[row]) line.figures.push_back(amountTextValue(cell));
  }
  return table;
}

SummaryTable yearTable(const YearSummary& summary) {
  SummaryTable table;
  table.header = {"月份"};
  table.header.insert(table.header.end(), summary.categories.begin(), summary.categories.end());
  table.header.insert(table.header.end(), {std::string(kSummaryTotalLabel), "已提折旧", "净值"});
  const auto line = [&table](std::string label, const YearRow& row) {
    SummaryTable::Row& added = table.rows.emplace_back();
    added.label = std::move(label);
    for (const double figure : row.monthly) added.figures.push_back(amountTextValue(figure));
    added.figures.push_back(amountTextValue(row.accumulated));
    added.figures.push_back(amountTextValue(row.net));
  };
  for (int m = 1; m <= 12; ++m) {
    line(monthLabel(m, summary.months[m - 1].forecast), summary.months[m - 1]);
  }
  line(std::string(kYearTotalLabel), summary.total);
  return table;
}

std::string tableText(const SummaryTable& table, bool csv) {
  std::string text;
  const auto line = [&](const std::vector<std::string>& cells) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) text += csv ? ',' : '\t';
      if (csv) {
        appendCsvField(text, cells[c]);
      } else {
        text += cells[c];
      }
    }
    text += csv ? "\r\n" : "\n";
  };
  line(table.header);
  for (std::size_t r = 0; r < table.rows.size(); ++r) line(table.rowTexts(r));
  return text;
}

}  // namespace fa

namespace fa {

Grid tableGrid(const SummaryTable& table, std::string_view heading) {
  const int columns = std::max<int>(1, static_cast<int>(table.header.size()));
  const int rows = 2 + static_cast<int>(table.rows.size());
  Grid grid(rows, columns);
  grid.setHeaderRows(2);
  grid.setHeaderBackground(0xFFFFFF);
  grid.merge({0, 0, 0, columns - 1});
  grid.setText(0, 0, heading);
  grid.setFontStyle({0, 0, 1, columns - 1}, font::kBold);
  grid.setAlignment({0, 0, 1, columns - 1}, kAlignCentre);
  // The label and the texts after it, then the figures.
  const int textColumns =
      1 + (table.rows.empty() ? 0 : static_cast<int>(table.rows[0].texts.size()));
  grid.setColumnWidth(0, textColumns > 1 ? 40 : 110);
  for (int c = 1; c < columns; ++c) grid.setColumnWidth(c, c < textColumns ? 300 : 100);
  for (int r = 0; r <= static_cast<int>(table.rows.size()); ++r) {
    const std::vector<std::string> cells = r == 0 ? table.header : table.rowTexts(r - 1);
    for (int c = 0; c < columns && c < static_cast<int>(cells.size()); ++c) {
      grid.setText(1 + r, c, cells[c]);
    }
  }
  if (rows > 2) {
    if (textColumns < columns)
      grid.setAlignment({2, textColumns, rows - 1, columns - 1}, kAlignRight);
    const int total = table.lastRowTotal ? rows - 1 : 2;
    grid.setFontStyle({total, 0, total, columns - 1}, font::kBold);
  }
  return grid;
}

}  // namespace fa
