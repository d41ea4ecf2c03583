#include "reports/PrintLayout.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>
#include <thread>

#include "schedule/Schedule.h"
#include "testing/TestDatabase.h"
#include "testing/TestRegister.h"

namespace fa {
namespace {

const Date kMarch2015{2015, 3, 10};

// The text of each page of a PDF, as poppler extracts it.
std::vector<std::string> pdfPages(const std::string& path) {
  QProcess process;
  process.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  EXPECT_TRUE(process.waitForFinished(60000)) << "pdftotext (poppler-utils) is needed to read PDFs";
  const std::string text = process.readAllStandardOutput().toStdString();
  std::vector<std::string> pages;
  std::size_t start = 0;
  for (std::size_t end = text.find('\f'); end != std::string::npos; end = text.find('\f', start)) {
    pages.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pages;
}

// A word of a PDF page and its extent in points from the page's top-left
// corner, as poppler finds them.
struct PdfWord {
  std::string text;
  double left = 0;
  double right = 0;
  double top = 0;
  double bottom = 0;
  double middle() const { return (top + bottom) / 2; }
};

std::vector<PdfWord> pdfWordsOfPage1(const std::string& path) {
  QProcess process;
  process.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", QString::fromStdString(path), "-"});
  EXPECT_TRUE(process.waitForFinished(60000)) << "pdftotext (poppler-utils) is needed to read PDFs";
  const QString html = QString::fromUtf8(process.readAllStandardOutput());
  static const QRegularExpression word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::vector<PdfWord> words;
  for (const QRegularExpressionMatch& m : word.globalMatch(html)) {
    words.push_back({m.captured(5).toStdString(), m.captured(1).toDouble(),
                     m.captured(3).toDouble(), m.captured(2).toDouble(), m.captured(4).toDouble()});
  }
  return words;
}

const PdfWord* findWord(const std::vector<PdfWord>& words, const std::string& text) {
  const auto found =
      std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == text; });
  return found == words.end() ? nullptr : &*found;
}

int countOf(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

// 70 electronic assets (the first ten past their five years, so marked), no
// production equipment, two lorries.
class PrintLayoutTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::createRegister(m_dir.file("test.sdb"), m_db));
    ASSERT_TRUE(m_db.execute("BEGIN"));
    for (int i = 0; i < 70; ++i) {
      const std::string start = i < 10 ? "20090115" : "20130115";
      ASSERT_NO_FATAL_FAILURE(test::addAsset(m_db, {"电子设备", "电脑" + std::to_string(i + 1),
                                                    "1台", start, start, "6000", 5, 1 + i % 6}));
    }
    for (const char* name : {"货车", "轿车"}) {
      ASSERT_NO_FATAL_FAILURE(
          test::addAsset(m_db, {"运输设备", name, "1辆", "20130110", "20130115", "150000", 5, 5}));
    }
    ASSERT_TRUE(m_db.execute("COMMIT"));
    m_schedule.recompute(kMarch2015, "电子设备");
  }

  std::string printPdf(const Grid& grid, const std::string& title, int* painted = nullptr,
                       int fromPage = 0, int toPage = 0, const std::string& heading = {}) {
    const std::string path = m_dir.file("out.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    PrintLayout::preparePrinter(printer);
    if (fromPage > 0) {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(fromPage, toPage);
    }
    const PrintLayout layout(grid, title, heading);
    m_pageCount = layout.pageCount(printer);
    const int pages = layout.paint(&printer);
    if (painted) *painted = pages;
    return path;
  }

  test::TempDir m_dir;
  SqliteDB m_db;
  Schedule m_schedule{m_db};
  int m_pageCount = 0;
};

TEST_F(PrintLayoutTest, EveryPageCarriesTitleHeaderAndPageNumber) {
  const std::string title = printTitle(m_schedule.caption(), kMarch2015);
  ASSERT_EQ("电子设备. 2015年3月份固定资产折旧明细表", title);
  int painted = 0;
  const std::vector<std::string> pages = pdfPages(printPdf(m_schedule.grid(0), title, &painted));
  // 2 header rows + 70 lines + 5 total rows do not fit on one A4 landscape page.
  ASSERT_GE(m_pageCount, 2);
  EXPECT_EQ(m_pageCount, painted);
  ASSERT_EQ(static_cast<std::size_t>(m_pageCount), pages.size());
  int lines = 0;
  for (int p = 1; p <= m_pageCount; ++p) {
    const std::string& page = pages[p - 1];
    EXPECT_EQ(1, countOf(page, title)) << "page " << p;
    const std::string number =
        "第 " + std::to_string(p) + " 页 / 共 " + std::to_string(m_pageCount) + " 页";
    EXPECT_EQ(1, countOf(page, number)) << "page " << p << "\n" << page;
    EXPECT_EQ(1, countOf(page, "固定资产名称")) << "page " << p;
    EXPECT_EQ(1, countOf(page, "使")) << "page " << p;  // the band over the departments
    EXPECT_EQ(1, countOf(page, "办公室")) << "page " << p;
    EXPECT_EQ(0, countOf(page, "计提日期")) << "hidden column printed on page " << p;
    lines += countOf(page, "电脑");
  }
  EXPECT_EQ(70, lines);  // every line once, none lost at a page break
  EXPECT_NE(std::string::npos, pages.back().find("总合计："));
}

TEST_F(PrintLayoutTest, TheHeadingIsPrintedUnderTheTitleOnEveryPageAndTheTitleKeepsItsPlace) {
  const std::string title = printTitle(m_schedule.caption(), kMarch2015);
  const std::string heading = "东方机械有限公司";
  const std::vector<std::string> pages =
      pdfPages(printPdf(m_schedule.grid(0), title, nullptr, 0, 0, heading));
  ASSERT_GE(pages.size(), 2u);
  int lines = 0;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    EXPECT_EQ(1, countOf(pages[p], heading)) << "page " << p + 1 << "\n" << pages[p];
    EXPECT_EQ(1, countOf(pages[p], title)) << "page " << p + 1;
    lines += countOf(pages[p], "电脑");
  }
  EXPECT_EQ(70, lines);  // the heading's room costs no line

  const std::vector<PdfWord> with = pdfWordsOfPage1(printPdf(m_schedule.grid(0), title, nullptr,
                                                             0, 0, heading));
  const std::vector<PdfWord> without = pdfWordsOfPage1(printPdf(m_schedule.grid(0), title));
  const PdfWord* titleWith = findWord(with, "电子设备.");
  const PdfWord* titleWithout = findWord(without, "电子设备.");
  const PdfWord* headingWord = findWord(with, heading);
  const PdfWord* caption = findWord(with, "固定资产名称");
  ASSERT_TRUE(titleWith && titleWithout && headingWord && caption);
  EXPECT_NEAR(titleWithout->top, titleWith->top, 0.5);
  EXPECT_GT(headingWord->top, titleWith->bottom);
  EXPECT_LT(headingWord->bottom, caption->top);
  // Centred on the page, as the title is.
  EXPECT_NEAR((titleWith->left + findWord(with, "2015年3月份固定资产折旧明细表")->right) / 2,
              (headingWord->left + headingWord->right) / 2, 2);
  EXPECT_EQ(nullptr, findWord(without, heading));
}

TEST_F(PrintLayoutTest, PageRangeChosenInThePrintDialogIsHonoured) {
  int painted = 0;
  const std::vector<std::string> pages =
      pdfPages(printPdf(m_schedule.grid(0), "t", &painted, 2, 2));
  ASSERT_EQ(1, painted);
  ASSERT_EQ(1u, pages.size());
  EXPECT_NE(std::string::npos,
            pages[0].find("第 2 页 / 共 " + std::to_string(m_pageCount) + " 页"));
}

TEST_F(PrintLayoutTest, AGridWithHeaderRowsOnlyGivesOnePage) {
  Grid grid;
  grid.setRowCount(2);
  grid.setHeaderRows(2);
  grid.setText(0, 0, "固定资产名称");
  const std::vector<std::string> pages =
      pdfPages(printPdf(grid, ". 2010年3月份固定资产折旧明细表"));
  ASSERT_EQ(1u, pages.size());
  EXPECT_NE(std::string::npos, pages[0].find(". 2010年3月份固定资产折旧明细表"));
  EXPECT_NE(std::string::npos, pages[0].find("固定资产名称"));
  EXPECT_NE(std::string::npos, pages[0].find("第 1 页 / 共 1 页"));
}

TEST_F(PrintLayoutTest, QtsPreviewShowsTheSamePages) {
  QPrinter printer;
  PrintLayout::preparePrinter(printer);
  const PrintLayout layout(m_schedule.grid(0), "t");
  QPrintPreviewWidget preview(&printer);
  QObject::connect(&preview, &QPrintPreviewWidget::paintRequested,
                   [&](QPrinter* p) { layout.paint(p); });
  preview.updatePreview();
  EXPECT_EQ(layout.pageCount(printer), preview.pageCount());
  EXPECT_GE(preview.pageCount(), 2);
}

// The window paints its preview and its prints off its own thread, counting
// the pages; a stop ends them after the page in hand.
TEST_F(PrintLayoutTest, PaintedOnAnotherThreadThePagesAreCountedAndAStopEndsThem) {
  const std::string title = printTitle(m_schedule.caption(), kMarch2015);
  const std::vector<std::string> expected = pdfPages(printPdf(m_schedule.grid(0), title));
  ASSERT_GE(expected.size(), 2u);

  const struct {
    bool stopAfterFirstPage;
    std::size_t pages;
  } cases[] = {{false, expected.size()}, {true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stopAfterFirstPage ? "stopped" : "whole");
    const std::string path = m_dir.file("thread.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    PrintLayout::preparePrinter(printer);
    WorkProgress progress([&](int percent) {
      if (c.stopAfterFirstPage && percent > 0) progress.requestStop();
    });
    const PrintLayout layout(m_schedule.grid(0), title);
    int painted = 0;
    std::thread([&] { painted = layout.paint(&printer, &progress); }).join();
    EXPECT_EQ(c.pages, static_cast<std::size_t>(painted));
    EXPECT_EQ(static_cast<std::int64_t>(expected.size()), progress.total());
    EXPECT_EQ(painted, progress.done());
    const std::vector<std::string> pages = pdfPages(path);
    ASSERT_EQ(c.pages, pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) EXPECT_EQ(expected[p], pages[p]) << p + 1;
  }

  // Qt's preview records the pages another thread paints.
  QPrinter printer;
  PrintLayout::preparePrinter(printer);
  const PrintLayout layout(m_schedule.grid(0), title);
  QPrintPreviewWidget preview(&printer);
  QObject::connect(&preview, &QPrintPreviewWidget::paintRequested,
                   [&](QPrinter* p) { std::thread([&] { layout.paint(p); }).join(); });
  preview.updatePreview();
  EXPECT_EQ(layout.pageCount(printer), preview.pageCount());
}

TEST_F(PrintLayoutTest, FiguresAreNeverCutAndStayInsideTheirCell) {
  // From 10,000,000.00 on, an amount is wider than its column at the grid's
  // text size; a hundred thousand assets reach such totals.
  struct Case {
    int column;
    const char* figure;
    int alignment;
  } cases[] = {
      {2, "123,456,789,012.34", kAlignCentre},  // acquisition cost, 80 px
      {3, "10,000,000.00", kAlignRight},          {5, "-9,876,543,210.98", 0},
      {6, "925,925,917.59", kAlignCentre},  // a department, 78 px
      {11, "99,999,999,999,999.99", kAlignRight},
  };
  const int widths[] = {160, 30, 80, 80, 80, 80, 78, 78, 78, 78, 78, 78};
  Grid grid(static_cast<int>(std::size(cases)), static_cast<int>(std::size(widths)));
  double gridWidth = 0;
  for (int c = 0; c < grid.columnCount(); ++c) {
    grid.setColumnWidth(c, widths[c]);
    gridWidth += widths[c];
  }
  for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
    const Case& c = cases[row];
    grid.setText(row, c.column, c.figure);
    grid.setAlignment({row, c.column, row, c.column}, c.alignment);
  }
  const std::vector<PdfWord> words = pdfWordsOfPage1(printPdf(grid, "t"));

  // The columns share the printable width (A4 landscape less 10 mm margins).
  QPrinter printer;
  PrintLayout::preparePrinter(printer);
  const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
  const double pointsPerPixel = area.width() / gridWidth;
  for (const Case& c : cases) {
    const double cellLeft =
        area.left() + std::accumulate(widths, widths + c.column, 0.0) * pointsPerPixel;
    const double cellRight = cellLeft + widths[c.column] * pointsPerPixel;
    const auto word = std::find_if(words.begin(), words.end(),
                                   [&](const PdfWord& w) { return w.text == c.figure; });
    if (word == words.end()) {
      ADD_FAILURE() << c.figure << " is not printed whole";
      continue;
    }
    EXPECT_GE(word->left, cellLeft - 0.5) << c.figure;
    EXPECT_LE(word->right, cellRight + 0.5) << c.figure;
  }
}

// A name too long for its cell wraps within it and its row grows: every
// piece lies inside the name's column, the pieces make the whole name, and
// the next line starts below the last piece.
TEST_F(PrintLayoutTest, LongNamesWrapWithinTheirCellAndTheRowGrows) {
  const std::string longName = "数控立式加工中心含第四轴转台全套刀具库及冷却系统";
  const std::string latinName = "Hydraulic press brake with CNC back gauge and tooling";
  const int widths[] = {160, 30, 80, 80};
  Grid grid(4, static_cast<int>(std::size(widths)));
  for (int c = 0; c < grid.columnCount(); ++c) grid.setColumnWidth(c, widths[c]);
  grid.setRowTexts(0, std::vector<std::string>{longName, "1台", "880,000.00", "1,234.50"});
  grid.setRowTexts(1, std::vector<std::string>{"车床", "1台", "50,000.00", "1,234.50"});
  grid.setRowTexts(2, std::vector<std::string>{latinName, "1台", "60,000.00", "1,234.50"});
  grid.setRowTexts(3, std::vector<std::string>{"铣床", "1台", "70,000.00", "1,234.50"});
  grid.setAlignment({0, 0, 3, 3}, kAlignCentre);
  const std::vector<PdfWord> words = pdfWordsOfPage1(printPdf(grid, "t"));

  QPrinter printer;
  PrintLayout::preparePrinter(printer);
  const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
  const double pointsPerPixel =
      area.width() / std::accumulate(std::begin(widths), std::end(widths), 0.0);
  const double columnRight = area.left() + widths[0] * pointsPerPixel;
  struct Case {
    std::string name;
    std::string nextLine;
  } cases[] = {{longName, "车床"}, {latinName, "铣床"}};
  for (const Case& c : cases) {
    std::string joined;
    int pieces = 0;
    double bottom = 0;
    for (const PdfWord& w : words) {
      // Words that start in the name's column and belong to the name.
      if (w.left >= columnRight || c.name.find(w.text) == std::string::npos) continue;
      joined += w.text;
      ++pieces;
      bottom = std::max(bottom, w.bottom);
      EXPECT_GE(w.left, area.left()) << w.text;
      EXPECT_LE(w.right, columnRight + 0.5) << w.text;
    }
    std::string unspaced = c.name;
    std::erase(unspaced, ' ');
    EXPECT_EQ(unspaced, joined);
    EXPECT_GE(pieces, 2) << c.name;
    const PdfWord* next = findWord(words, c.nextLine);
    ASSERT_NE(nullptr, next) << c.nextLine;
    EXPECT_GT(next->top, bottom) << c.nextLine << " overlaps " << c.name;
  }
  EXPECT_NE(nullptr, findWord(words, "880,000.00"));  // the line's figures stay whole
}

// Text keeps the same margin from the cell's border in every cell: the
// left-aligned labels and figures of the other categories' totals do not
// touch it, and the wrapped caption "数量" stands in the middle of the header
// like the other captions.
TEST_F(PrintLayoutTest, EveryCellKeepsItsMarginAndCaptionsAreCentred) {
  const Grid& lorries = m_schedule.grid(2);
  const int n = m_schedule.assetCount(2);
  ASSERT_EQ("电子设备合计：", lorries.text(n + 4, 0));
  const std::string figure = lorries.text(n + 4, 2);
  ASSERT_FALSE(figure.empty());
  const std::vector<PdfWord> words = pdfWordsOfPage1(printPdf(lorries, "t"));

  QPrinter printer;
  PrintLayout::preparePrinter(printer);
  const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
  double gridWidth = 0;
  for (int c = 0; c < lorries.columnCount(); ++c) gridWidth += std::max(0, lorries.columnWidth(c));
  const double pointsPerPixel = area.width() / gridWidth;
  auto cellLeft = [&](int column) {
    double x = area.left();
    for (int c = 0; c < column; ++c) x += std::max(0, lorries.columnWidth(c)) * pointsPerPixel;
    return x;
  };
  struct Case {
    std::string text;
    int column;
  } cases[] = {{"电子设备合计：", 0}, {"总合计：", 0}, {figure, 2}};
  for (const Case& c : cases) {
    const PdfWord* word = findWord(words, c.text);
    ASSERT_NE(nullptr, word) << c.text;
    // Three grid pixels: as much as the centred texts keep at the least.
    EXPECT_GE(word->left - cellLeft(c.column), 3 * pointsPerPixel - 0.3) << c.text;
  }
  const PdfWord* quantity = findWord(words, "数量");
  const PdfWord* name = findWord(words, "固定资产名称");
  ASSERT_NE(nullptr, quantity);
  ASSERT_NE(nullptr, name);
  EXPECT_NEAR(name->middle(), quantity->middle(), 1.0);
}

TEST(PrintTitle, JoinsCategoryAndMonthWithoutLeadingZero) {
  struct Case {
    const char* category;
    Date month;
    const char* title;
  } cases[] = {{"运输设备", {2010, 3, 1}, "运输设备. 2010年3月份固定资产折旧明细表"},
               {"", {2010, 9, 30}, ". 2010年9月份固定资产折旧明细表"},
               {"电子设备", {2011, 12, 31}, "电子设备. 2011年12月份固定资产折旧明细表"}};
  for (const Case& c : cases) EXPECT_EQ(c.title, printTitle(c.category, c.month)) << c.title;
}

// Counts pixels of exactly that colour on page 1 painted at two pixels a point.
int pixelsOfColour(const PrintLayout& layout, QRgb colour) {
  const QSizeF printable(277 * 72 / 25.4, 190 * 72 / 25.4);  // A4 landscape less 10 mm margins
  QImage image((printable * 2).toSize(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.scale(2, 2);
  layout.paintPage(painter, printable, 1);
  painter.end();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) count += (line[x] & 0xFFFFFF) == (colour & 0xFFFFFF);
  }
  return count;
}

TEST_F(PrintLayoutTest, MarkedLinesAndTotalsKeepTheirScreenColours) {
  const Grid& electronics = m_schedule.grid(0);  // lines 1 to 10 marked
  const Grid& lorries = m_schedule.grid(2);      // nothing marked; totals on page 1
  ASSERT_EQ(kMarkedBackground, electronics.background(2, 1));
  ASSERT_NE(kMarkedBackground, lorries.background(2, 1));
  const QRgb marked = qRgb(0xFF, 0x50, 0x80);
  const QRgb grandTotalLabel = qRgb(0xFF, 0xA8, 0xFF);
  EXPECT_GT(pixelsOfColour(PrintLayout(electronics, "t"), marked), 1000);
  EXPECT_EQ(0, pixelsOfColour(PrintLayout(lorries, "t"), marked));
  EXPECT_GT(pixelsOfColour(PrintLayout(lorries, "t"), grandTotalLabel), 300);
}

}  // namespace
}  // namespace fa
