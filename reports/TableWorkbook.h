#pragma once
// TableWorkbook: a report table (SummaryTables.h) as a workbook file of its
// own, for the month-end reports.
//
// One sheet: row 1 the register's heading (bold, centred) with the logo,
// 36 x 35 points; row 3 the report's title; row 5 the table's header row;
// then its rows. Every figure of a body row is a numeric cell formatted
// #,##0.00, so sums work, and a figure the table has no cell for
// (Row::isBlank) an empty bordered cell; the labels are texts. The total row
// (the last, or the first when the table says so) is bold. Every table
// prints scaled to one page's width.
//
// A table of figures (the allocation, the year view) prints on A4 portrait;
// its logo stands in column A and its heading, shrunk to fit when long, is
// merged over the columns from B to the last but one, so that neither covers
// the other; every row has a height of its own with room around its text.
// A picture given with it (the year view's chart) stands under the table, on
// rows of its own, so that it prints with it.
//
// A table with texts between the label and the figures (the tax worksheet's
// 项目) writes them as text cells in wide columns, wrapped, each row as high
// as its longest text, the header's captions wrapped too; its heading is
// merged over the table's width with the logo at left 193, top 1.5, as on the
// schedule's workbook; its page is A4 landscape. It takes no picture.
//
// The package is built whole in memory and written atomically: on failure an
// earlier file at path is unchanged and nothing else is left behind. A logo
// that is empty or not a picture a workbook holds is left out.

#include <string>
#include <string_view>

#include "register/DateText.h"
#include "schedule/SummaryTables.h"
#include "store/Status.h"

namespace fa {

// <Y>年<M>月份折旧费用分配表.xlsx and <Y>年度折旧汇总.xlsx.
std::string allocationWorkbookName(const Date& month);
std::string yearWorkbookName(int year);
// 2024年度资产折旧、摊销及纳税调整明细表（A105080）: the tax worksheet's title,
// and its workbook's name (with .xlsx).
std::string taxWorkbookTitle(int year);
std::string taxWorkbookName(int year);

// A picture to stand under a table: the bytes of a picture file a workbook
// holds (PNG, ...) and its size on the sheet in points. Empty: none.
struct TablePicture {
  std::string_view bytes;
  double width = 0;
  double height = 0;
};

Status writeTableWorkbook(const std::string& path, const SummaryTable& table,
                          std::string_view heading, std::string_view title, std::string_view logo,
                          const TablePicture& picture = {});

}  // namespace fa
