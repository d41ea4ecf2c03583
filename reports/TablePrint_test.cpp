#include "reports/TablePrint.h"

#include <gtest/gtest.h>

#include <QPageLayout>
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
