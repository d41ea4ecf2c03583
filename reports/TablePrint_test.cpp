#include "reports/TablePrint.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <string>

#include "reports/PdfFile.h"
#include "schedule/TaxWorksheet.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

SummaryTable tableOf(int rows) {
  SummaryTable table{{"月份", "电子设备", "合计"}, {}};
  for (int r = 1; r <= rows; ++r) table.rows.push_back({std::to_string(r) + "月", {1234.5, 9}});
  return table;
}

TEST(TablePrint, PagesCarryTheHeadingAndHeaderAboveTheRows) {
  const TablePrint print(tableOf(3), "某某公司", "2015年度折旧汇总");
  EXPECT_EQ("2015年度折旧汇总", print.title());
  QPrinter printer(QPrinter::HighResolution);
  PrintLayout::preparePrinter(printer);
  EXPECT_EQ(1, print.layout().pageCount(printer));
  // A long table runs on over pages, each repeating the heading and header.
  const TablePrint longer(tableOf(200), "某某公司", "t");
  EXPECT_GT(longer.layout().pageCount(printer), 1);
}

TEST(TablePrint, APdfIsWrittenWholeOrNotAtAll) {
  test::TempDir dir;
  const std::string path = dir.file("a.pdf");
  ASSERT_TRUE(writeTablePdf(path, tableOf(12), "某某公司", "2015年度折旧汇总").ok());
  EXPECT_TRUE(checkPdfComplete(path).ok());

  const std::string blocked = dir.file("sub");
  std::filesystem::create_directory(blocked);
  EXPECT_FALSE(writeTablePdf(blocked, tableOf(1), "", "t").ok());
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
}

// Page `page` of a print on a printable area of that size, a pixel a point.
QImage pageImage(const TablePrint& print, const QSizeF& area, int page) {
  QImage image(area.toSize(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  print.layout().paintPage(painter, area, page);
  return image;
}

// Where the pixels of that colour lie on a page.
QRect colourBox(const QImage& image, const QColor& colour) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == colour.rgb()) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

// A picture given with the table closes it: under the last row when the
// page has room for it, else alone on one more page, under the title; never
// over the rows, never wider than the page.
TEST(TablePrint, APictureClosesTheTableUnderItsLastRowOrOnAPageOfItsOwn) {
  const QSizeF area(500, 700);
  QImage picture(50, 25, QImage::Format_RGB32);
  picture.fill(QColor(0, 200, 0));
  const struct {
    int rows;
    QSizeF size;
    int pages;  // with the picture
    int pictureOn;
  } cases[] = {
      {3, {400, 200}, 1, 1},    // room under three rows
      {3, {1000, 500}, 1, 1},   // as wide as the page, then room
      {3, {400, 650}, 2, 2},    // no room left: a page of its own
      {200, {400, 200}, 0, 0},  // the last of several pages, or one more
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    const TablePrint without(tableOf(c.rows), "某某公司", "t");
    const TablePrint print(tableOf(c.rows), "某某公司", "t", picture, c.size);
    const int tablePages = without.layout().pageCount(area);
    const int pages = print.layout().pageCount(area);
    if (c.pages > 0) {
      EXPECT_EQ(c.pages, pages);
    }
    EXPECT_GE(pages, tablePages);
    EXPECT_LE(pages, tablePages + 1);
    const int on = c.pictureOn > 0 ? c.pictureOn : pages;
    for (int page = 1; page <= pages; ++page) {
      const QImage shown = pageImage(print, area, page);
      const QRect box = colourBox(shown, QColor(0, 200, 0));
      if (page != on) {
        EXPECT_TRUE(box.isEmpty()) << "page " << page;
        continue;
      }
      ASSERT_FALSE(box.isEmpty()) << "page " << page;
      EXPECT_LE(box.width(), area.width());
      EXPECT_NEAR(box.width() / double(box.height()), c.size.width() / c.size.height(), 0.05);
      // Under whatever the page shows of the table.
      if (page <= tablePages) {
        const QImage rowsOnly = pageImage(without, area, page);
        int lowest = 0;
        for (int y = 0; y < rowsOnly.height() - 30; ++y) {
          for (int x = 0; x < rowsOnly.width(); ++x) {
            if (rowsOnly.pixel(x, y) != QColor(Qt::white).rgb()) lowest = y;
          }
        }
        EXPECT_GT(box.top(), lowest);
      }
    }
  }
}

// The words of every page of a PDF, as poppler finds them.
std::vector<std::string> pdfWords(const std::string& path) {
  QProcess process;
  process.start("pdftotext", {"-bbox", QString::fromStdString(path), "-"});
  EXPECT_TRUE(process.waitForFinished(60000)) << "pdftotext (poppler-utils) is needed to read PDFs";
  static const QRegularExpression word(R"re(<word [^>]*>([^<]*)</word>)re");
  std::vector<std::string> words;
  for (const QRegularExpressionMatch& m :
       word.globalMatch(QString::fromUtf8(process.readAllStandardOutput()))) {
    words.push_back(m.captured(1).toStdString());
  }
  return words;
}

// The worksheet prints every cell of the form and nothing where the form has
// no cell: its zeros are exactly the cells the form has that hold 0.00.
TEST(TablePrint, AWorksheetPrintsItsCellsAndLeavesTheFormsGapsEmpty) {
  TaxLineYear laptop;
  laptop.taxClass = TaxClass::Electronics;
  laptop.policy = TaxPolicy::AtOnce;
  laptop.costCents = laptop.basisCents = 720'000;
  laptop.bookYearCents = laptop.bookAccumulatedCents = 129'600;
  laptop.taxYearCents = laptop.taxAccumulatedCents = 720'000;
  laptop.generalYearCents = 216'000;
  TaxWorksheet sheet = emptyTaxWorksheet(2024);
  addTaxLine(sheet, laptop);
  const SummaryTable table = taxTable(sheet);
  std::size_t zeros = 0, blanks = 0;
  for (const SummaryTable::Row& row : table.rows) {
    for (std::size_t f = 0; f < row.figures.size(); ++f) {
      zeros += !row.isBlank(f) && row.figures[f] == 0;
      blanks += row.isBlank(f);
    }
  }
  ASSERT_GT(blanks, 0u);

  test::TempDir dir;
  const std::string path = dir.file("a105080.pdf");
  const std::string title = "2024年度资产折旧、摊销及纳税调整明细表（A105080）";
  ASSERT_TRUE(writeTablePdf(path, table, "某某公司", title).ok());
  EXPECT_TRUE(checkPdfComplete(path).ok());
  const std::vector<std::string> words = pdfWords(path);
  const auto count = [&](const std::string& text) {
    return static_cast<std::size_t>(std::count(words.begin(), words.end(), text));
  };
  EXPECT_EQ(zeros, count("0.00"));
  // Columns 1, 4, 5 and 8 of rows 1, 6, 11 and 11.2; column 9 of rows 1 and 6.
  EXPECT_EQ(16u, count("7,200.00"));
  EXPECT_EQ(2u, count("-5,904.00"));
  for (const char* number : {"10.1", "11.2", "12.4", "17"}) {
    EXPECT_GE(count(number), 1u) << number;
  }
  EXPECT_GE(count("（五）电子设备"), 1u);
}

}  // namespace
}  // namespace fa
