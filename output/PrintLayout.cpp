#include "output/PrintLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "output/WorkbookExport.h"

namespace fa {

namespace {

// Nothing on Linux is called 宋体; these name the same kind of face.
const QStringList kSongFamilies = {"宋体", "SimSun", "AR PL UMing CN"};

constexpr int kTitlePoints = 20;
constexpr int kPageNumberPoints = 10;
constexpr double kTitleHeight = 34;       // points
constexpr double kPageNumberHeight = 16;  // points
constexpr double kGap = 6;                // points between the blocks of a page
constexpr int kBodyPixels = 12;           // grid text size in grid pixels (9 point on screen)
constexpr double kPadding = 2;            // grid pixels inside a cell
constexpr double kLineWidth = 0.6;        // grid pixels
constexpr Colour kWhite = 0xFFFFFF;

QColor colourOf(Colour windows) {
  return QColor(windows & 0xFF, (windows >> 8) & 0xFF, (windows >> 16) & 0xFF);
}

QFont songFont(int pixels, bool bold) {
  QFont font;
  font.setFamilies(kSongFamilies);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

}  // namespace

std::string printTitle(std::string_view category, const Date& month) {
  return std::string(category) + ". " + reportMonthTitle(month);
}

struct PrintLayout::Geometry {
  QSizeF page;                 // printable area, points
  double scale = 1;            // points per grid pixel
  std::vector<double> left;    // x of each column's left edge in grid pixels; one more for the right end
  double gridTop = 0;          // points
  int headerRows = 0;
  int rowsPerPage = 1;
  int bodyRows = 0;
  int pages = 1;
  std::array<QFont, 16> fonts;  // by style bits
};

PrintLayout::PrintLayout(const Grid& grid, std::string title) : m_grid(grid), m_title(std::move(title)) {}

void PrintLayout::preparePrinter(QPrinter& printer) {
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                    QPageLayout::Millimeter));
}

PrintLayout::Geometry PrintLayout::geometry(const QSizeF& printable) const {
  Geometry g;
  g.page = printable;
  const int columns = m_grid.columnCount();
  g.left.assign(columns + 1, 0);
  for (int c = 0; c < columns; ++c) g.left[c + 1] = g.left[c] + std::max(0, m_grid.columnWidth(c));
  const double gridWidth = g.left.back();
  g.scale = gridWidth > 0 ? printable.width() / gridWidth : 1;

  g.gridTop = kTitleHeight + kGap;
  const double available = (printable.height() - g.gridTop - kGap - kPageNumberHeight) / g.scale;
  g.headerRows = std::clamp(m_grid.headerRows(), 0, m_grid.rowCount());
  const int fitting = static_cast<int>(std::floor(available / m_grid.rowHeight()));
  g.rowsPerPage = std::max(1, fitting - g.headerRows);
  g.bodyRows = m_grid.rowCount() - g.headerRows;
  g.pages = std::max(1, (g.bodyRows + g.rowsPerPage - 1) / g.rowsPerPage);

  for (int bits = 0; bits < 16; ++bits) {
    QFont& font = g.fonts[bits];
    font = songFont(kBodyPixels, bits & font::kBold);
    font.setItalic(bits & font::kItalic);
    font.setUnderline(bits & font::kUnderline);
    font.setStrikeOut(bits & font::kStrikeOut);
  }
  return g;
}

int PrintLayout::pageCount(const QSizeF& printablePoints) const { return geometry(printablePoints).pages; }

int PrintLayout::pageCount(const QPrinter& printer) const {
  return pageCount(printer.pageLayout().paintRect(QPageLayout::Point).size());
}

int PrintLayout::paint(QPrinter* printer) const {
  if (!printer) return 0;
  const Geometry g = geometry(printer->pageLayout().paintRect(QPageLayout::Point).size());
  int first = 1;
  int last = g.pages;
  if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
    first = std::max(1, printer->fromPage());
    if (printer->toPage() > 0) last = std::min(g.pages, printer->toPage());
  }
  if (first > last) return 0;

  QPainter painter;
  if (!painter.begin(printer)) return 0;
  painter.setRenderHint(QPainter::Antialiasing, false);
  const double devicePerPoint = printer->resolution() / 72.0;
  for (int page = first; page <= last; ++page) {
    if (page > first && !printer->newPage()) break;
    painter.resetTransform();
    painter.scale(devicePerPoint, devicePerPoint);
    paintPage(painter, g, page);
  }
  painter.end();
  return last - first + 1;
}

void PrintLayout::paintPage(QPainter& painter, const QSizeF& printablePoints, int page) const {
  paintPage(painter, geometry(printablePoints), page);
}

void PrintLayout::paintPage(QPainter& painter, const Geometry& g, int page) const {
  painter.setPen(Qt::black);
  painter.setFont(songFont(kTitlePoints, true));
  painter.drawText(QRectF(0, 0, g.page.width(), kTitleHeight), Qt::AlignCenter, QString::fromStdString(m_title));

  painter.setFont(songFont(kPageNumberPoints, true));
  painter.drawText(QRectF(0, g.page.height() - kPageNumberHeight, g.page.width(), kPageNumberHeight),
                   Qt::AlignRight | Qt::AlignVCenter, QString("第 %1 页 / 共 %2 页").arg(page).arg(g.pages));

  painter.save();
  painter.translate(0, g.gridTop);
  painter.scale(g.scale, g.scale);
  const double rowHeight = m_grid.rowHeight();
  if (g.headerRows > 0) paintRows(painter, g, 0, g.headerRows - 1, 0);
  const int firstBody = g.headerRows + (page - 1) * g.rowsPerPage;
  const int lastBody = std::min(m_grid.rowCount() - 1, firstBody + g.rowsPerPage - 1);
  if (firstBody <= lastBody) paintRows(painter, g, firstBody, lastBody, g.headerRows * rowHeight);
  painter.restore();
}

// Rows firstRow to lastRow, from `top` down (grid pixels). A merge is drawn
// once, as the part of it that lies within these rows.
void PrintLayout::paintRows(QPainter& painter, const Geometry& g, int firstRow, int lastRow, double top) const {
  const double rowHeight = m_grid.rowHeight();
  QPen line(colourOf(m_grid.lineColour()));
  line.setWidthF(kLineWidth);
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = 0; column < m_grid.columnCount(); ++column) {
      if (m_grid.columnWidth(column) <= 0) continue;
      int shownRow = row;
      int shownColumn = column;
      int endRow = row;
      int endColumn = column;
      if (const auto merge = m_grid.mergeAt(row, column)) {
        const int visibleFirst = std::max(merge->firstRow, firstRow);
        if (row != visibleFirst || column != merge->firstColumn) continue;
        shownRow = merge->firstRow;
        shownColumn = merge->firstColumn;
        endRow = std::min(merge->lastRow, lastRow);
        endColumn = std::min(merge->lastColumn, m_grid.columnCount() - 1);
      }
      const QRectF rect(g.left[column], top + (row - firstRow) * rowHeight, g.left[endColumn + 1] - g.left[column],
                        (endRow - row + 1) * rowHeight);
      paintCell(painter, g, shownRow, shownColumn, rect);
      painter.setPen(line);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(rect);
    }
  }
}

void PrintLayout::paintCell(QPainter& painter, const Geometry& g, int row, int column, const QRectF& rect) const {
  const Colour background = m_grid.displayBackground(row, column);
  if (background >= 0 && background != kWhite) painter.fillRect(rect, colourOf(background));
  const std::string_view text = m_grid.textView(row, column);
  if (text.empty()) return;

  const QFont& font = g.fonts[m_grid.fontStyle(row, column) & 15];
  painter.setFont(font);
  painter.setPen(colourOf(std::max(0, m_grid.textColour(row, column))));
  int flags = 0;
  switch (m_grid.alignment(row, column)) {
    case Alignment::Left: flags = Qt::AlignLeft; break;
    case Alignment::Centre: flags = Qt::AlignHCenter; break;
    case Alignment::Right: flags = Qt::AlignRight; break;
  }
  const QRectF inner = rect.adjusted(kPadding, 0, -kPadding, 0);
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (m_grid.wordWrap(row, column)) {
    painter.drawText(inner, flags | Qt::AlignTop | Qt::TextWordWrap, shown);
    return;
  }
  const QFontMetricsF metrics(font, painter.device());
  if (metrics.horizontalAdvance(shown) > inner.width()) {
    shown = metrics.elidedText(shown, Qt::ElideRight, inner.width());
  }
  painter.drawText(inner, flags | Qt::AlignVCenter, shown);
}

}  // namespace fa
