#pragma once
// TablePrint: a report table (SummaryTables.h) as printed pages and as a PDF.
//
// Each page carries the title, the register's heading and the table's header
// row above as many rows as fit, and the page number at its foot: the table
// is laid out as a grid (tableGrid) and painted by the schedule's own print
// layout, so it prints as the schedule does (a Song face, columns scaled to
// the page width, real text in PDFs).
//
// A picture given with the table (the year view's chart) closes the report:
// under the last row, or on a page of its own (PrintLayout).
//
// Holds its own copy of the table; needs a QGuiApplication (fonts) to paint.

#include <string>
#include <string_view>

#include "reports/PrintLayout.h"
#include "schedule/Grid.h"
#include "schedule/SummaryTables.h"
#include "store/Status.h"

class QPrinter;

namespace fa {

class TablePrint {
 public:
  // picture in points on the page; a null image: none.
  TablePrint(const SummaryTable& table, std::string_view heading, std::string title,
             QImage picture = {}, const QSizeF& pictureSize = {});
  TablePrint(const TablePrint&) = delete;
  TablePrint& operator=(const TablePrint&) = delete;

  const std::string& title() const { return m_title; }
  const PrintLayout& layout() const { return m_layout; }
  // Paints every page onto the printer; the number of pages painted.
  int paint(QPrinter* printer) const { return m_layout.paint(printer); }

 private:
  Grid m_grid;
  std::string m_title;
  PrintLayout m_layout;
};

// The pages of the table as a PDF at path, written as writePdf writes the
// schedule's: complete, or the target left as it was.
Status writeTablePdf(const std::string& path, const SummaryTable& table, std::string_view heading,
                     const std::string& title, QImage picture = {}, const QSizeF& pictureSize = {});

}  // namespace fa
