#include "reports/PrintLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "register/Amount.h"
#include "reports/WorkbookExport.h"

namespace fa {

namespace {

// Nothing on Linux is called 宋体; these name the same kind of face.
const QStringList kSongFamilies = {"宋体", "SimSun", "AR PL UMing CN"};

constexpr int kTitlePoints = 20;
constexpr int kPageNumberPoints = 10;
constexpr double kTitleHeight = 34;  // points
constexpr int kHeadingPoints = 12;
constexpr double kHeadingHeight = 18;     // points
constexpr double kPageNumberHeight = 16;  // points
constexpr double kGap = 6;                // points between the blocks of a page
constexpr int kBodyPixels = 12;           // grid text size in grid pixels (9 point on screen)
constexpr double kPadding = 3;            // grid pixels inside a cell, on every side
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
  std::vector<double> heights;  // of every row, grid pixels: taller where a text wraps
  std::vector<int> pageStarts;  // the first body row of each page, then the end of the body
  int pages = 1;
  int gridPages = 1;         // the pages that hold rows; a closing picture may take one more
  QRectF picture;            // where the closing picture stands on its page (empty: none)
  std::vector<QFont> fonts;  // by style bits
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

namespace {

// A text that does not fit its cell on one line and is no figure: it wraps
// within the cell, and its row grows to hold it.
bool wraps(std::string_view text, double width, double innerWidth) {
  return width > innerWidth && !isFigureText(text);
}

// Lines break between words, between Chinese characters, and inside a word
// only when it is wider than the cell.
QTextOption wrapping(Qt::Alignment alignment) {
  QTextOption option(alignment);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return option;
}

// The height (grid pixels) a wrapped text needs in a cell that wide.
double wrappedHeight(const QFont& font, const QString& text, double innerWidth) {
  QTextLayout layout(text, font);
  layout.setTextOption(wrapping(Qt::AlignLeft));
  layout.setCacheEnabled(false);
  double height = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(innerWidth);
    height += line.height();
  }
  layout.endLayout();
  return height + 2 * kPadding;
}

}  // namespace

PrintLayout::PrintLayout(const Grid& grid, std::string title, std::string heading)
    : m_grid(grid), m_title(std::move(title)), m_heading(std::move(heading)) {}

void PrintLayout::setClosingPicture(QImage picture, const QSizeF& points) {
  m_picture = std::move(picture);
  m_pictureSize = points;
}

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

  // Row heights: a body row grows to hold a text that wraps (a long name).
  g.headerRows = std::clamp(m_grid.headerRows(), 0, m_grid.rowCount());
  const double rowHeight = m_grid.rowHeight();
  g.heights.assign(m_grid.rowCount(), rowHeight);
  // The heading goes between the title and the grid; the title keeps its place.
  g.gridTop = kTitleHeight + (m_heading.empty() ? 0 : kHeadingHeight) + kGap;
  const double available =
      std::max(rowHeight, (printable.height() - g.gridTop - kGap - kPageNumberHeight) / g.scale -
                              g.headerRows * rowHeight);
  const bool merged = !m_grid.merges().empty();
  for (int row = g.headerRows; row < m_grid.rowCount(); ++row) {
    for (int column = 0; column < columns; ++column) {
      const int cellWidth = m_grid.columnWidth(column);
      const std::string_view text = m_grid.textView(row, column);
      if (cellWidth <= 0 || text.empty() || isFigureText(text)) continue;
      if (merged && m_grid.mergeAt(row, column)) continue;
      const int style = m_grid.fontStyle(row, column) & 15;
      const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
      const double innerWidth = cellWidth - 2 * kPadding;
      if (!m_grid.wordWrap(row, column) && !wraps(text, g.width(style, shown), innerWidth))
        continue;
      g.heights[row] = std::max(g.heights[row], wrappedHeight(g.fonts[style], shown, innerWidth));
    }
    // A text taller than a page is cut at the page's foot.
    g.heights[row] = std::min(g.heights[row], available);
  }

  // Pages: as many body rows as fit under the header rows.
  double used = 0;
  for (int row = g.headerRows; row < m_grid.rowCount(); ++row) {
    if (g.pageStarts.empty() || used + g.heights[row] > available + 1e-9) {
      g.pageStarts.push_back(row);
      used = 0;
    }
    used += g.heights[row];
  }
  g.pages = std::max<int>(1, g.pageStarts.size());
  if (g.pageStarts.empty()) g.pageStarts.push_back(g.headerRows);
  g.pageStarts.push_back(m_grid.rowCount());
  g.gridPages = g.pages;

  // The closing picture: under the last page's rows when it fits there.
  if (!m_picture.isNull() && m_pictureSize.width() > 0 && m_pictureSize.height() > 0) {
    const double room = printable.height() - kPageNumberHeight - kGap;
    QSizeF size = m_pictureSize;
    const double shrink =
        std::min({1.0, printable.width() / size.width(), (room - g.gridTop) / size.height()});
    if (shrink > 0) {
      size *= shrink;
      const double rowsHeight = (g.headerRows * rowHeight + used) * g.scale;
      double top = g.gridTop + rowsHeight + 2 * kGap;
      if (top + size.height() > room) {
        // A page of its own, which it fills as wide as the page allows.
        ++g.pages;
        top = g.gridTop;
        size = m_pictureSize * std::min(printable.width() / m_pictureSize.width(),
                                        (room - top) / m_pictureSize.height());
      }
      g.picture = QRectF(QPointF((printable.width() - size.width()) / 2, top), size);
    }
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
  const auto paintPicture = [&] {
    if (g.picture.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(g.picture, m_picture);
    painter.restore();
  };
  painter.setPen(Qt::black);
  painter.setFont(songFont(kTitlePoints, true));
  painter.drawText(QRectF(0, 0, g.page.width(), kTitleHeight), Qt::AlignCenter,
                   QString::fromStdString(m_title));
  if (!m_heading.empty()) {
    painter.setFont(songFont(kHeadingPoints, false));
    painter.drawText(QRectF(0, kTitleHeight, g.page.width(), kHeadingHeight), Qt::AlignCenter,
                     QString::fromStdString(m_heading));
  }

  painter.setFont(songFont(kPageNumberPoints, true));
  painter.drawText(
      QRectF(0, g.page.height() - kPageNumberHeight, g.page.width(), kPageNumberHeight),
      Qt::AlignRight | Qt::AlignVCenter, QString("第 %1 页 / 共 %2 页").arg(page).arg(g.pages));

  if (page > g.gridPages) {
    paintPicture();
    return;
  }
  painter.save();
  painter.translate(0, g.gridTop);
  painter.scale(g.scale, g.scale);
  if (g.headerRows > 0) paintRows(painter, g, 0, g.headerRows - 1, 0);
  const int firstBody = g.pageStarts[page - 1];
  const int lastBody = g.pageStarts[page] - 1;
  if (firstBody <= lastBody)
    paintRows(painter, g, firstBody, lastBody, g.headerRows * m_grid.rowHeight());
  painter.restore();
  if (page == g.pages) paintPicture();
}

// Rows firstRow to lastRow, from `top` down (grid pixels). A merge is drawn
// once, as the part of it that lies within these rows.
void PrintLayout::paintRows(QPainter& painter, const Geometry& g, int firstRow, int lastRow,
                            double top) const {
  const int columns = m_grid.columnCount();
  // The top of each row of the block, and its bottom after the last.
  std::vector<double> tops(lastRow - firstRow + 2, top);
  for (int row = firstRow; row <= lastRow; ++row)
    tops[row - firstRow + 1] = tops[row - firstRow] + g.heights[row];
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
      const QRectF rect(g.left[column], tops[row - firstRow],
                        g.left[endColumn + 1] - g.left[column],
                        tops[endRow - firstRow + 1] - tops[row - firstRow]);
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
  const double bottom = tops.back();
  for (const double y : tops) lines.emplace_back(0, y, g.left.back(), y);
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
  const QRectF inner = rect.adjusted(kPadding, kPadding, -kPadding, -kPadding);
  const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const double width = g.width(style, shown);
  if (m_grid.wordWrap(row, column) || wraps(text, width, inner.width())) {
    // Several lines, as a caption or a long name needs, centred on the row
    // like a single line.
    const Qt::Alignment horizontal = alignment == Alignment::Centre  ? Qt::AlignHCenter
                                     : alignment == Alignment::Right ? Qt::AlignRight
                                                                     : Qt::AlignLeft;
    painter.drawText(inner, shown, wrapping(horizontal | Qt::AlignVCenter));
    return;
  }
  // One line, vertically centred; placed by hand, which costs far less than
  // a laid-out rectangle for a hundred thousand cells.
  const QFontMetricsF& metrics = g.metrics[style];
  const double middle = inner.top() + inner.height() / 2;
  if (width > inner.width() && isFigureText(text)) {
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
  double x = inner.left();
  if (alignment == Alignment::Centre) x += (inner.width() - width) / 2;
  if (alignment == Alignment::Right) x = inner.right() - width;
  painter.drawText(QPointF(x, middle + (metrics.ascent() - metrics.descent()) / 2), shown);
}

}  // namespace fa
