#include "reports/TablePrint.h"

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPrinter>
#include <filesystem>
#include <string>

#include "reports/PdfFile.h"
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

}  // namespace
}  // namespace fa
