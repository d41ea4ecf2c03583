#pragma once
// The month-end reports as tables, as the command-line tool prints them and
// the window, the print layout and the workbook show them: the allocation
// table (折旧费用分配表) and the year view (年度折旧汇总), a header line
// first, then the rows in the table's order, each a label and its figures.

#include <string>
#include <string_view>
#include <vector>

#include "schedule/Grid.h"
#include "schedule/MonthSummary.h"
#include "schedule/YearSummary.h"

namespace fa {

// A figure is what its amount text as the grids show it (1,234.50) reads
// back as: the workbook writes the figure as a number, every other view
// writes its text, and all of them agree to the cent.
struct SummaryTable {
  struct Row {
    std::string label;
    std::vector<double> figures;
    // Texts between the label and the figures (the tax worksheet's 项目).
    std::vector<std::string> texts = {};
    // Figures the table has no cell for (by position; those past its end
    // have one): shown empty, never written as a number.
    std::vector<bool> blank = {};
    bool isBlank(std::size_t figure) const { return figure < blank.size() && blank[figure]; }
  };
  std::vector<std::string> header;
  std::vector<Row> rows;
  // Whether the last row is the table's total (shown bold); the tax
  // worksheet's total is its first row.
  bool lastRowTotal = true;

  // The cells of row r as shown: the label, its texts, then each figure's
  // amount text (the empty text where it has no cell).
  std::vector<std::string> rowTexts(std::size_t r) const;
};

// 部门, the three categories, 合计; then the six departments, 未分配, 合计.
SummaryTable allocationTable(const Allocation& allocation);

// 月份, the three categories, 合计, 已提折旧, 净值; then twelve months (a
// forecast month labelled so) and 全年合计.
SummaryTable yearTable(const YearSummary& summary);

// The table as TSV (fields joined by tabs, lines ended by "\n") or as RFC 4180
// CSV (lines ended by "\r\n").
std::string tableText(const SummaryTable& table, bool csv);

// The table as a grid for printing: header row 0 the heading (merged over
// every column, left empty when heading is), header row 1 the table's header
// row, then its rows; column 0 wide for the labels, figures right-aligned,
// the last row bold.
Grid tableGrid(const SummaryTable& table, std::string_view heading);

}  // namespace fa
