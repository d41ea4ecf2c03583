// Every workbook the program writes, as LibreOffice (headless) prints it,
// looked at as pictures of its pages (pdftoppm): how many pages it takes,
// whether the logo stands clear of the heading, whether the rows have room
// around their text, whether a figure shows as "###" for want of width, and
// whether the year's chart prints under its table.
// Each test skips when LibreOffice is not installed.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <filesystem>
#include <regex>

#include "formats/TextTable.h"
#include "register/Import.h"
#include "register/Register.h"
#include "reports/ListWorkbook.h"
#include "reports/TableWorkbook.h"
#include "reports/WorkbookExport.h"
#include "reports/YearChart.h"
#include "schedule/MonthSummary.h"
#include "schedule/Schedule.h"
#include "schedule/SummaryTables.h"
#include "schedule/TaxWorksheet.h"
#include "schedule/YearSummary.h"
#include "store/Schema.h"
#include "testing/LibreOffice.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

const std::string kTemplate = FA_TEMPLATE_PATH;
// A company name as long as a clerk's often is.
const std::string kHeading = "某某市某某电子科技有限责任公司";
const QColor kLogoColour(0, 200, 0);

// A logo of one colour that nothing else on a page has.
std::string logoPng() {
  QImage image(48, 48, QImage::Format_RGB32);
  image.fill(kLogoColour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

struct Word {
  QRectF box;  // points from the page's top-left corner
  std::string text;
};

// What one page shows: its words where pdftotext finds them, and its
// picture at 72 dots an inch (a pixel a point).
struct Page {
  std::vector<Word> words;
  QImage image;
};

std::string run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString() << " (poppler-utils)";
  return process.readAllStandardOutput().toStdString();
}

std::vector<Page> pagesOf(const std::string& pdf, const std::filesystem::path& dir) {
  std::vector<Page> pages;
  const std::string html = run("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
  static const std::regex pageStart("<page ");
  static const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::size_t at = 0;
  while ((at = html.find("<page ", at)) != std::string::npos) {
    const std::size_t end = std::min(html.find("</page>", at), html.size());
    const std::string body = html.substr(at, end - at);
    Page& page = pages.emplace_back();
    for (auto m = std::sregex_iterator(body.begin(), body.end(), word); m != std::sregex_iterator();
         ++m) {
      const double x0 = std::stod((*m)[1].str()), y0 = std::stod((*m)[2].str());
      const double x1 = std::stod((*m)[3].str()), y1 = std::stod((*m)[4].str());
      page.words.push_back({QRectF(QPointF(x0, y0), QPointF(x1, y1)), (*m)[5].str()});
    }
    at = end;
  }
  const std::filesystem::path stem = dir / "page";
  run("pdftoppm",
      {"-r", "72", "-png", QString::fromStdString(pdf), QString::fromStdString(stem.string())});
  for (std::size_t p = 0; p < pages.size(); ++p) {
    // pdftoppm numbers the pages with as many digits as the last one needs.
    const std::string number = std::to_string(p + 1);
    const std::string width = std::to_string(pages.size());
    const std::string padded = std::string(width.size() - number.size(), '0') + number;
    pages[p].image.load(QString::fromStdString(stem.string() + "-" + padded + ".png"));
    EXPECT_FALSE(pages[p].image.isNull()) << "page " << p + 1 << " of " << pdf;
  }
  return pages;
}

// Where the pixels of that colour lie (empty when none do).
QRect colourBox(const QImage& image, const QColor& colour) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
              std::abs(c.blue() - colour.blue()) <
          24) {
        box |= QRect(x, y, 1, 1);
      }
    }
  }
  return box;
}

// The heading's words: the line near the top whose words are pieces of it.
QRectF headingBox(const Page& page) {
  QRectF box;
  for (const Word& w : page.words) {
    if (w.text.size() >= 6 && kHeading.find(w.text) != std::string::npos) box |= w.box;
  }
  return box;
}

// The height of each labelled body row, as the distance from one label's
// top to the next one's, and the height of the label's text: a row with
// room is clearly higher than its text.
double tightestRowRoom(const Page& page, const std::vector<std::string>& labels) {
  std::vector<QRectF> boxes;
  for (const std::string& label : labels) {
    for (const Word& w : page.words) {
      if (w.text == label) {
        boxes.push_back(w.box);
        break;
      }
    }
  }
  EXPECT_EQ(labels.size(), boxes.size()) << "labels missing from the page";
  double tightest = 1e9;
  for (std::size_t i = 1; i < boxes.size(); ++i) {
    tightest = std::min(tightest, (boxes[i].top() - boxes[i - 1].top()) / boxes[i].height());
  }
  return tightest;
}

class WorkbookRendersTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!test::haveLibreOffice()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    ASSERT_EQ("", schema::createDatabase(m_path, {"123456", {}}).error);
    ASSERT_TRUE(m_register.open(m_path).ok());
    const struct {
      const char* category;
      const char* name;
      const char* cost;
      int department;
    } assets[] = {
        {"电子设备", "服务器", "36000", 3},
        {"电子设备", "打印机", "4800.5", 1},
        {"生产设备", "数控车床", "1234567.5", 4},
        {"运输设备", "货车", "150000", 5},
    };
    for (const auto& a : assets) {
      ASSERT_TRUE(addAsset(m_register, {a.category, Date{2014, 1, 5}, Date{2014, 1, 15}, a.name,
                                        "1", a.cost, a.department})
                      .ok())
          << a.name;
    }
  }

  // The workbook printed by LibreOffice, page by page.
  std::vector<Page> render(const std::string& workbook) {
    const std::string pdf = test::convertWithLibreOffice(workbook, "pdf", ".pdf", m_dir.path());
    EXPECT_NE("", pdf) << "LibreOffice did not convert " << workbook;
    if (pdf.empty()) return {};
    const std::filesystem::path pictures = m_dir.path() / std::filesystem::path(workbook).stem();
    std::filesystem::create_directories(pictures);
    return pagesOf(pdf, pictures);
  }

  test::TempDir m_dir;
  std::string m_path = m_dir.file("test.sdb");
  Register m_register;
};

// Every workbook prints as its reader expects: the month-end tables and the
// worksheet on one page, one page wide, the logo beside the heading and not
// over it, the tables' rows with room around their text, and no figure cut
// down to "###".
TEST_F(WorkbookRendersTest, EveryWorkbookPrintsWholeWithItsLogoClearOfTheHeading) {
  const std::string logo = logoPng();
  const Date june{2015, 6, 1};
  Schedule schedule(m_register.db());
  schedule.recompute(june, kNoCategoryChosen);

  const std::string allocation = m_dir.file("allocation.xlsx");
  ASSERT_TRUE(writeTableWorkbook(allocation, allocationTable(allocationOf(schedule)), kHeading,
                                 "2015年6月份折旧费用分配表", logo)
                  .ok());
  const std::string year = m_dir.file("year.xlsx");
  const YearSummary summary = yearSummary(m_register.db(), 2015, june);
  const std::string chart = pngBytes(yearChartImage(summary));
  ASSERT_TRUE(writeTableWorkbook(year, yearTable(summary), kHeading, "2015年度折旧汇总", logo,
                                 {chart, kYearChartPoints.width(), kYearChartPoints.height()})
                  .ok());
  TaxWorksheet sheet;
  ASSERT_TRUE(taxWorksheet(m_register.db(), 2015, sheet).ok());
  const std::string tax = m_dir.file("tax.xlsx");
  ASSERT_TRUE(
      writeTableWorkbook(tax, taxTable(sheet), kHeading, taxWorkbookTitle(2015), logo).ok());
  const std::string list = m_dir.file("list.xlsx");
  TextTable assets;
  ASSERT_TRUE(readAssetList(m_register, assets).ok());
  ASSERT_TRUE(writeListWorkbook(list, assets).ok());
  std::filesystem::copy_file(kTemplate, m_dir.file("moban.xlsx"));
  schedule.recompute(june, "生产设备");
  ReportInputs in;
  in.grid = &schedule.grid(1);
  in.rows = &schedule.rowKinds(1);
  in.gridIndex = 1;
  in.heading = kHeading;
  in.category = schedule.categoryName(1);
  in.month = june;
  in.logo.assign(logo.begin(), logo.end());
  in.departments = schedule.departments();
  const ExportFiles files = exportFilesIn(m_dir.path().string(), june);
  ASSERT_TRUE(exportWorkbook(in, files).ok());

  const std::vector<std::string> months = {"1月", "2月", "3月", "4月", "5月", "6月"};
  const struct {
    const char* name;
    std::string path;
    bool logo;
    int pages;                        // 0: any number
    std::vector<std::string> labels;  // body rows whose room is looked at
    bool chart = false;               // the year's chart under the table
  } cases[] = {
      {"allocation", allocation, true, 1, {"财务部", "技术部", "生产部", "销售部"}},
      {"year", year, true, 1, months, true},
      {"tax worksheet", tax, true, 1, {}},
      {"schedule", files.resultPath, true, 1, {}},
      {"register list", list, false, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Page> pages = render(c.path);
    ASSERT_FALSE(pages.empty());
    if (c.pages > 0) {
      EXPECT_EQ(c.pages, static_cast<int>(pages.size()));
    }
    for (std::size_t p = 0; p < pages.size(); ++p) {
      for (const Word& w : pages[p].words) {
        EXPECT_EQ(std::string::npos, w.text.find("###")) << "page " << p + 1;
      }
    }
    if (c.logo) {
      const QRect logoBox = colourBox(pages[0].image, kLogoColour);
      const QRectF heading = headingBox(pages[0]);
      ASSERT_FALSE(logoBox.isEmpty()) << "no logo on the first page";
      ASSERT_FALSE(heading.isEmpty()) << "no heading on the first page";
      EXPECT_FALSE(QRectF(logoBox).intersects(heading))
          << "logo " << logoBox.left() << ".." << logoBox.right() << ", heading " << heading.left()
          << ".." << heading.right();
    }
    if (c.chart) {
      // Each category's bars, under the table's last row.
      double tableFoot = 0;
      for (const Word& w : pages[0].words) {
        if (w.text == kYearTotalLabel) tableFoot = w.box.bottom();
      }
      ASSERT_GT(tableFoot, 0) << "no total row on the first page";
      for (const QColor& bar : kYearBarColours) {
        const QRect bars = colourBox(pages[0].image, bar);
        EXPECT_FALSE(bars.isEmpty()) << bar.name().toStdString();
        EXPECT_GT(bars.top(), tableFoot) << bar.name().toStdString();
      }
    }
    if (!c.labels.empty()) {
      EXPECT_GE(tightestRowRoom(pages[0], c.labels), 1.3);
    }
  }
}

}  // namespace
}  // namespace fa
