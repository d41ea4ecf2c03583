// The exported workbook as LibreOffice (headless) shows and prints it: sums
// over figures, long names, page counts. Each test skips when LibreOffice is
// not installed.

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <filesystem>
#include <regex>
#include <sstream>

#include "formats/ZipPackage.h"
#include "reports/WorkbookExport.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleLine.h"
#include "testing/LibreOffice.h"
#include "testing/TestDatabase.h"
#include "testing/TestRegister.h"

namespace fa {
namespace {

const std::string kTemplate = FA_TEMPLATE_PATH;
const Date kMarch2015{2015, 3, 10};

using test::haveLibreOffice;

// The workbook converted into `format` ("pdf", "csv") by LibreOffice; "" when
// that failed.
std::string convertWithLibreOffice(const std::string& workbook, const std::string& format,
                                   const test::TempDir& dir) {
  return test::convertWithLibreOffice(workbook, format, "." + format, dir.path());
}

// The text of each page of a PDF, as poppler extracts it.
std::vector<std::string> pdfPages(const std::string& path) {
  QProcess process;
  process.start("pdftotext", {QString::fromStdString(path), "-"});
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

// A register of March 2015: two electronic assets, and no other.
class LibreOfficeTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!haveLibreOffice()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    ASSERT_NO_FATAL_FAILURE(test::createRegister(m_dir.file("test.sdb"), m_db));
    ASSERT_NO_FATAL_FAILURE(
        test::addAsset(m_db, {"电子设备", "服务器", "1台", "20100105", "20100115", "36000", 5, 3}));
    ASSERT_NO_FATAL_FAILURE(test::addAsset(
        m_db, {"电子设备", "打印机", "2台", "20140105", "20140115", "4800.5", 5, 1}));
    m_schedule.recompute(kMarch2015, "电子设备");
    std::filesystem::copy_file(kTemplate, m_dir.file("moban.xlsx"));
  }

  ReportInputs inputs(int grid) const {
    ReportInputs in;
    in.grid = &m_schedule.grid(grid);
    in.rows = &m_schedule.rowKinds(grid);
    in.gridIndex = grid;
    in.category = m_schedule.categoryName(grid);
    in.month = kMarch2015;
    in.departments = m_schedule.departments();
    return in;
  }

  test::TempDir m_dir;
  SqliteDB m_db;
  Schedule m_schedule{m_db};
};

// LibreOffice adds up an amount column to the own total row: the figures are
// numbers to it (a text "36,000.00" would add nothing).
TEST_F(LibreOfficeTest, ASumOverAnAmountColumnEqualsTheTotalRow) {
  const int n = m_schedule.assetCount(0);
  ASSERT_EQ(2, n);
  const ExportFiles files = exportFilesIn(m_dir.path().string(), kMarch2015);
  const Status result = exportWorkbook(inputs(0), files);
  ASSERT_TRUE(result.ok()) << result.error;

  // A copy of the sheet with a row of sums under the report, formatted like
  // the own total row; converted to CSV as LibreOffice shows the cells.
  ZipPackage package;
  ASSERT_TRUE(package.read(files.resultPath).ok());
  std::string sheetXml = *package.find("xl/worksheets/sheet1.xml");
  const std::string totalRow = std::to_string(n + 7);
  const std::regex totalStyle("<c r=\"C" + totalRow + "\" s=\"([0-9]+)\"");
  std::smatch style;
  ASSERT_TRUE(std::regex_search(sheetXml, style, totalStyle));
  const std::string sumRow = std::to_string(n + 20);
  std::string sums = "<row r=\"" + sumRow + "\">";
  for (const char column : std::string("CDEF")) {
    sums += std::string("<c r=\"") + column + sumRow + "\" s=\"" + style[1].str() + "\"><f>SUM(" +
            column + "6:" + column + std::to_string(n + 5) + ")</f></c>";
  }
  sums += "</row>";
  sheetXml.insert(sheetXml.find("</sheetData>"), sums);
  std::vector<ZipSource> entries;
  for (const ZipPart& part : package.parts()) {
    entries.push_back({part.name, part.name == "xl/worksheets/sheet1.xml"
                                      ? std::string_view(sheetXml)
                                      : std::string_view(part.data)});
  }
  std::string archive;
  ASSERT_TRUE(makeZip(entries, archive).ok());
  test::TempDir out;
  const std::string withSums = out.file("sums.xlsx");
  test::writeFile(withSums, archive);
  const std::string csv = convertWithLibreOffice(withSums, "csv", out);
  ASSERT_NE("", csv) << "LibreOffice did not convert " << withSums;

  std::vector<std::vector<std::string>> lines;
  std::istringstream text(test::readFile(csv));
  for (std::string line; std::getline(text, line);) {
    std::vector<std::string> fields;
    static const std::regex field("(\"[^\"]*\"|[^,]*)(,|$)");
    for (auto m = std::sregex_iterator(line.begin(), line.end(), field);
         m != std::sregex_iterator() && fields.size() < 12; ++m) {
      std::string value = (*m)[1].str();
      if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
      fields.push_back(value);
    }
    lines.push_back(fields);
  }
  ASSERT_GE(lines.size(), static_cast<std::size_t>(n + 20));
  const Grid& grid = m_schedule.grid(0);
  for (int k = 0; k < 4; ++k) {
    std::string total = grid.text(n + 2, 2 + k);
    ASSERT_FALSE(total.empty());
    std::erase(total, ',');
    const std::string& shownTotal = lines[n + 6][2 + k];
    const std::string& sum = lines[n + 19][2 + k];
    EXPECT_EQ(shownTotal, sum) << "column " << k + 3;
    EXPECT_NEAR(std::stod(total), std::strtod(sum.c_str(), nullptr), 0.001) << sum;
  }
}

// A name longer than its column prints whole: wrapped within its cell, not
// cut at the cell's edges.
TEST_F(LibreOfficeTest, ALongNamePrintsWhole) {
  const std::string longName = "数控立式加工中心含第四轴转台全套刀具库及冷却系统";  // 24 characters
  ASSERT_NO_FATAL_FAILURE(
      test::addAsset(m_db, {"生产设备", longName, "1台", "20130110", "20130115", "880000", 10, 4}));
  ASSERT_NO_FATAL_FAILURE(
      test::addAsset(m_db, {"生产设备", "车床", "1台", "20130110", "20130115", "50000", 10, 4}));
  m_schedule.recompute(kMarch2015, "生产设备");
  ASSERT_EQ(longName, m_schedule.grid(1).text(2, 0));
  const ExportFiles files = exportFilesIn(m_dir.path().string(), kMarch2015);
  const Status result = exportWorkbook(inputs(1), files);
  ASSERT_TRUE(result.ok()) << result.error;
  test::TempDir out;
  const std::string pdf = convertWithLibreOffice(files.resultPath, "pdf", out);
  ASSERT_NE("", pdf);
  // The name's pieces, in reading order, make the whole name on several
  // lines, each lying left of the line's first figure.
  QProcess words;
  words.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", QString::fromStdString(pdf), "-"});
  ASSERT_TRUE(words.waitForFinished(60000));
  const std::string html = words.readAllStandardOutput().toStdString();
  static const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
  std::string joined;
  int pieces = 0;
  double nameRight = 0;
  double figureLeft = 0;
  for (auto m = std::sregex_iterator(html.begin(), html.end(), word); m != std::sregex_iterator();
       ++m) {
    const std::string text = (*m)[3].str();
    if (text == "880,000.00") figureLeft = std::stod((*m)[1].str());
    if (text.size() >= 6 && longName.find(text) != std::string::npos) {
      joined += text;
      ++pieces;
      nameRight = std::max(nameRight, std::stod((*m)[2].str()));
    }
  }
  EXPECT_EQ(longName, joined);
  EXPECT_GE(pieces, 2);
  ASSERT_GT(figureLeft, 0) << "the line's cost is not on page 1";
  EXPECT_LT(nameRight, figureLeft);
}

// A long report prints with the captions on every page and no blank page
// after the last line: the page count LibreOffice prints at each foot is the
// number of pages it fills.
TEST_F(LibreOfficeTest, ALongReportPrintsWithoutBlankPages) {
  constexpr int kLines = 3000;  // some seventy pages: enough to show a miscount
  Grid grid(2 + kLines + 5, kLineColumns);
  grid.setHeaderRows(2);
  RowKinds rows;
  rows.append(RowKind::Header);
  rows.append(RowKind::Header);
  std::vector<std::string> texts(kLineColumns);
  texts[1] = "1台";
  for (int c = 2; c < 6; ++c) texts[c] = "1,234.50";
  for (int i = 0; i < kLines; ++i) {
    texts[0] = "资产" + std::to_string(i + 1);
    for (int d = 0; d < kDepartmentCount; ++d) texts[6 + d] = d == i % 6 ? "1,234.50" : "";
    grid.setRowTexts(2 + i, texts);
    rows.append(RowKind::AssetLine);
  }
  grid.setText(kLines + 2, 0, "合   计：");
  rows.append(RowKind::OwnTotal);
  ReportInputs in;
  in.grid = &grid;
  in.rows = &rows;
  in.category = "电子设备";
  in.month = kMarch2015;
  const ExportFiles files{kTemplate, m_dir.file("long.xlsx"), std::string()};
  const Status result = exportWorkbook(in, files);
  ASSERT_TRUE(result.ok()) << result.error;

  const std::string pdf = convertWithLibreOffice(files.resultPath, "pdf", m_dir);
  ASSERT_NE("", pdf);
  const std::vector<std::string> pages = pdfPages(pdf);
  ASSERT_GE(pages.size(), 50u);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    EXPECT_NE(std::string::npos, pages[p].find("资产")) << "page " << p + 1 << " has no line";
  }
  const std::string lastFoot = "共 " + std::to_string(pages.size()) + " 页";
  EXPECT_NE(std::string::npos, pages.back().find(lastFoot)) << pages.back();
  EXPECT_NE(std::string::npos, pages.back().find("计：")) << pages.back();
}

}  // namespace
}  // namespace fa
