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
  // Unhinted, so that measured widths hold at every printer resolution.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// Amounts and counts ("1,234.50", "-0.50", "60"): texts of digits with
// only signs, group separators and a decimal point besides.
bool isFigure(std::string_view text) {
  bool digit = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != ',' && c != '.' && c != '-' && c != '+') {
      return false;
    }
  }
  return digit;
}

}  // namespace

std::string printTitle(std::string_view category, const Date& month) {
  return std::string(category) + ". " + reportMonthTitle(month);
}

struct PrintLayout::Geometry {
  QSizeF page;       // printable area, points
  double scale = 1;  // points per grid pixel
  std::vector<double>
      left;            // x of each column's left edge in grid pixels; one more for the right end
  double gridTop = 0;  // points
  int headerRows = 0;
  int rowsPerPage = 1;
  int bodyRows = 0;
  int pages = 1;
  std::vector<QFont> fonts;            // by style bits
  std::vector<QFontMetricsF> metrics;  // of those fonts
  // Advances of the ASCII characters in each font: most cells are figures,
  // and adding up their advances spares laying the text out twice.
  std::vector<std::array<double, 128>> asciiAdvances;

  double width(int style, const QString& text) const {
    double sum = 0;
    for (const QChar c : text) {
      if (c.unicode() >= 128) return metrics[style].horizontalAdvance(text);
      sum += asciiAdvances[style][c.unicode()];
    }
    return sum;
  }
};

PrintLayout::PrintLayout(const Grid& grid, std::string title)
    : m_grid(grid), m_title(std::move(title)) {}

void PrintLayout::preparePrinter(QPrinter& printer) {
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                    QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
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
    QFont font = songFont(kBodyPixels, bits & font::kBold);
    font.setItalic(bits & font::kItalic);
    font.setUnderline(bits & font::kUnderline);
    font.setStrikeOut(bits & font::kStrikeOut);
    g.fonts.push_back(font);
    g.metrics.emplace_back(font);
    std::array<double, 128>& advances = g.asciiAdvances.emplace_back();
    for (int c = 0; c < 128; ++c) advances[c] = g.metrics.back().horizontalAdvance(QChar(c));
  }
  return g;
}

int PrintLayout::pageCount(const QSizeF& printablePoints) const {
  return geometry(printablePoints).pages;
}

int PrintLayout::pageCount(const QPrinter& printer) const {
  return pageCount(printer.pageLayout().paintRect(QPageLayout::Point).size());
}

int PrintLayout::paint(QPrinter* printer, WorkProgress* progress) const {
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
  if (progress != nullptr) progress->setTotal(last - first + 1);
  int painted = 0;
  for (int page = first; page <= last && !stopRequested(progress); ++page) {
    if (page > first && !printer->newPage()) break;
    painter.resetTransform();
    painter.scale(devicePerPoint, devicePerPoint);
    paintPage(painter, g, page);
    ++painted;
    advance(progress);
  }
  painter.end();
  return painted;
}

void PrintLayout::paintPage(QPainter& painter, const QSizeF& printablePoints, int page) const {
  paintPage(painter, geometry(printablePoints), page);
}

void PrintLayout::paintPage(QPainter& painter, const Geometry& g, int page) const {
  painter.setPen(Qt::black);
  painter.setFont(songFont(kTitlePoints, true));
  painter.drawText(QRectF(0, 0, g.page.width(), kTitleHeight), Qt::AlignCenter,
                   QString::fromStdString(m_title));

  painter.setFont(songFont(kPageNumberPoints, true));
  painter.drawText(
      QRectF(0, g.page.height() - kPageNumberHeight, g.page.width(), kPageNumberHeight),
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
void PrintLayout::paintRows(QPainter& painter, const Geometry& g, int firstRow, int lastRow,
                            double top) const {
  const double rowHeight = m_grid.rowHeight();
  const int columns = m_grid.columnCount();
  const bool merged = std::any_of(
      m_grid.merges().begin(), m_grid.merges().end(),
      [&](const CellRange& m) { return m.lastRow >= firstRow && m.firstRow <= lastRow; });
  std::vector<QRectF> outlines;  // only where merges break the lines
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (m_grid.columnWidth(column) <= 0) continue;
      int shownRow = row;
      int shownColumn = column;
      int endRow = row;
      int endColumn = column;
      if (merged) {
        if (const auto merge = m_grid.mergeAt(row, column)) {
          if (row != std::max(merge->firstRow, firstRow) || column != merge->firstColumn) continue;
          shownRow = merge->firstRow;
          shownColumn = merge->firstColumn;
          endRow = std::min(merge->lastRow, lastRow);
          endColumn = std::min(merge->lastColumn, columns - 1);
        }
      }
      const QRectF rect(g.left[column], top + (row - firstRow) * rowHeight,
                        g.left[endColumn + 1] - g.left[column], (endRow - row + 1) * rowHeight);
      paintCell(painter, g, shownRow, shownColumn, rect);
      if (merged) outlines.push_back(rect);
    }
  }

  QPen line(colourOf(m_grid.lineColour()));
  line.setWidthF(kLineWidth);
  painter.setPen(line);
  painter.setBrush(Qt::NoBrush);
  if (merged) {
    painter.drawRects(outlines.data(), static_cast<int>(outlines.size()));
    return;
  }
  // A plain block: one line per row and column boundary, far fewer strokes.
  std::vector<QLineF> lines;
  const double bottom = top + (lastRow - firstRow + 1) * rowHeight;
  for (int r = 0; r <= lastRow - firstRow + 1; ++r)
    lines.emplace_back(0, top + r * rowHeight, g.left.back(), top + r * rowHeight);
  for (int column = 0; column < columns; ++column) {
    if (m_grid.columnWidth(column) > 0)
      lines.emplace_back(g.left[column], top, g.left[column], bottom);
  }
  lines.emplace_back(g.left.back(), top, g.left.back(), bottom);
  painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

void PrintLayout::paintCell(QPainter& painter, const Geometry& g, int row, int column,
                            const QRectF& rect) const {
  const Colour background = m_grid.displayBackground(row, column);
  if (background >= 0 && background != kWhite) painter.fillRect(rect, colourOf(background));
  const std::string_view text = m_grid.textView(row, column);
  if (text.empty()) return;

  const int style = m_grid.fontStyle(row, column) & 15;
  painter.setFont(g.fonts[style]);
  painter.setPen(colourOf(std::max(0, m_grid.textColour(row, column))));
  const Alignment alignment = m_grid.alignment(row, column);
  const QRectF inner = rect.adjusted(kPadding, 0, -kPadding, 0);
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (m_grid.wordWrap(row, column)) {
    const int flags = alignment == Alignment::Centre  ? Qt::AlignHCenter
                      : alignment == Alignment::Right ? Qt::AlignRight
                                                      : Qt::AlignLeft;
    painter.drawText(inner, flags | Qt::AlignTop | Qt::TextWordWrap, shown);
    return;
  }
  // One line, vertically centred; placed by hand, which costs far less than
  // a laid-out rectangle for a hundred thousand cells.
  const QFontMetricsF& metrics = g.metrics[style];
  const double middle = inner.top() + inner.height() / 2;
  double width = g.width(style, shown);
  if (width > inner.width() && isFigure(text)) {
    // A figure cut short would read as another amount: it is drawn smaller,
    // just as wide as the cell, and stays centred on the row.
    const double shrink = inner.width() / width;
    painter.save();
    painter.translate(inner.left(), middle + (metrics.ascent() - metrics.descent()) / 2 * shrink);
    painter.scale(shrink, shrink);
    painter.drawText(QPointF(0, 0), shown);
    painter.restore();
    return;
  }
  if (width > inner.width()) {
    shown = metrics.elidedText(shown, Qt::ElideRight, inner.width());
    width = metrics.horizontalAdvance(shown);
  }
  double x = inner.left();
  if (alignment == Alignment::Centre) x += (inner.width() - width) / 2;
  if (alignment == Alignment::Right) x = inner.right() - width;
  painter.drawText(QPointF(x, middle + (metrics.ascent() - metrics.descent()) / 2), shown);
}

}  // namespace fa
