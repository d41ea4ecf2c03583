#pragma once
// PrintLayout: a schedule grid as printed pages.
//
// Every page carries the title (a Song face, 20 point, bold, centred) at its
// top, the register's heading (the company's name) centred under it when
// there is one, the grid's header rows, as many body rows as fit, and "第 %d 页 / 共 %d 页"
// right-aligned in bold at its foot; no date. The visible columns are scaled
// together to the width of the page's printable area, and row heights and
// text with them, so the page looks like the grid on screen: its merges,
// bold texts, alignment, backgrounds (marked lines, the grand-total label)
// and text colours (totals). Hidden columns (width 0) are left out. A grid
// with header rows only gives one page. Every cell keeps the same inner
// margin on all sides. A figure wider than its cell is drawn smaller until it
// fits, never cut; other texts too wide for their cell (long names) wrap
// within it and their row grows to hold them, so a page holds fewer rows.
//
// A picture given to close the report (the year view's chart) is printed
// centred under the last row, at its own size or smaller to fit the page,
// when the room under the rows of the last page holds it; else on a page of
// its own after it, under the title, as large as that page allows.
//
// Painting uses QPainter calls only, so PDFs keep real, searchable text. The
// layout reads the grid while painting; the grid must outlive it and must not
// change meanwhile. For QPrintPreviewDialog connect paintRequested to paint().

#include <QImage>
#include <QRectF>
#include <string>
#include <string_view>

#include "register/DateText.h"
#include "schedule/Grid.h"
#include "store/WorkProgress.h"

class QPainter;
class QPrinter;

namespace fa {

// "运输设备. 2010年3月份固定资产折旧明细表": the category caption, ". ", and the
// month's report title (months without a leading zero).
std::string printTitle(std::string_view category, const Date& month);

class PrintLayout {
 public:
  // heading: the report heading printed under the title; none when empty.
  PrintLayout(const Grid& grid, std::string title, std::string heading = {});

  // The picture printed after the last row, size in points; a null image:
  // none (as before any is given).
  void setClosingPicture(QImage picture, const QSizeF& points);

  // A4 landscape with 10 mm margins, the form the report is laid out for.
  // The preview lets the user change it afterwards.
  static void preparePrinter(QPrinter& printer);

  // Number of pages for a printable area of that size (in points).
  int pageCount(const QSizeF& printablePoints) const;
  int pageCount(const QPrinter& printer) const;

  // Paints the pages onto the printer: all of them, or the range the user
  // chose in the print dialog. Returns the number of pages painted (0 when
  // the printer cannot be painted on). With progress, counts the pages as
  // they are painted and stops after the page in hand when asked to. May run
  // on any one thread at a time.
  int paint(QPrinter* printer, WorkProgress* progress = nullptr) const;

  // Paints page `page` (from 1) of a printable area of that size. The
  // painter's coordinates are points, from the area's top-left corner.
  void paintPage(QPainter& painter, const QSizeF& printablePoints, int page) const;

 private:
  struct Geometry;
  Geometry geometry(const QSizeF& printablePoints) const;
  void paintPage(QPainter& painter, const Geometry& g, int page) const;
  void paintRows(QPainter& painter, const Geometry& g, int firstRow, int lastRow, double top) const;
  void paintCell(QPainter& painter, const Geometry& g, int row, int column,
                 const QRectF& rect) const;

  const Grid& m_grid;
  std::string m_title;
  QImage m_picture;
  QSizeF m_pictureSize;
  std::string m_heading;
};

}  // namespace fa
