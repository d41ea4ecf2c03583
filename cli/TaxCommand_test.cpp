// fixed-assets-cli tax: the year's A105080 worksheet and an asset's years,
// printed and written as a workbook and a PDF.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "register/Assets.h"
#include "register/Register.h"
#include "register/Settings.h"
#include "register/TaxSettings.h"
#include "store/Schema.h"
#include "testing/TestCli.h"
#include "testing/WorkbookReader.h"

namespace fa {
namespace {

using test::tsvRows;

using test::CliRun;
using test::shellQuoted;

// The smallest GIF: one transparent pixel.
const std::string kGif(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x21\xf9\x04"
    "\x01\x00\x00\x00\x00\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
    "\x44\x01\x00\x3b",
    43);

// A register holding one laptop of 7,200.00 (电子设备, 5 years, 10 %), put
// into use on 2023-12-05 and charged in the books from January 2024, its
// whole cost deducted at once for tax; under the heading 某某科技有限公司.
class TaxCommandTest : public test::CliTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::CliTest::SetUp());
    ASSERT_EQ("", schema::createDatabase(m_path, {"123456", {}}).error);
    Register reg;
    ASSERT_TRUE(reg.open(m_path).ok());
    AssetFields laptop;
    laptop.category = "电子设备";
    laptop.received = Date{2023, 12, 5};
    laptop.start = Date{2023, 12, 1};
    laptop.name = "笔记本电脑";
    laptop.quantity = "1";
    laptop.cost = "7200";
    laptop.department = 1;
    laptop.plan = AssetPlan{5, 1000, DepreciationMethod::StraightLine};
    laptop.tax = AssetTax{true, std::nullopt};
    ASSERT_TRUE(addAsset(reg, laptop).ok());
    ReportHeading stored;
    ASSERT_TRUE(
        storeHeading(reg, "某某科技有限公司", Bytes(kGif.begin(), kGif.end()), stored).ok());
  }

  CliRun ran(const std::string& arguments) const {
    const CliRun done = run(arguments);
    EXPECT_EQ(0, done.status) << arguments << ": " << done.err;
    EXPECT_EQ("", done.err) << arguments;
    return done;
  }

  std::string m_path = m_dir.file("tax.sdb");
  std::string m_database = " --db " + shellQuoted(m_path);
};

TEST_F(TaxCommandTest, TheWorksheetHasEveryRowOfTheFormInItsOrder) {
  const std::string before = test::readFile(m_path);
  const auto rows = tsvRows(ran("tax" + m_database + " --year 2024").out);
  ASSERT_EQ(1u + 27u, rows.size());
  EXPECT_EQ((std::vector<std::string>{"行次", "项目", "账载资产原值（1）", "账载本年折旧（2）",
                                      "账载累计折旧（3）", "资产计税基础（4）", "税收折旧额（5）",
                                      "按税收一般规定计算的折旧额（6）", "加速折旧统计额（7=5-6）",
                                      "税收累计折旧（8）", "纳税调整金额（9=2-5）"}),
            rows[0]);
  const std::vector<std::string> numbers = {"1",    "2",    "3",    "4",    "5",    "6",    "7",
                                            "8",    "9",    "10",   "10.1", "10.2", "11",   "11.1",
                                            "11.2", "12",   "12.1", "12.2", "12.3", "12.4", "13",
                                            "13.1", "13.2", "14",   "15",   "16",   "17"};
  for (std::size_t r = 1; r < rows.size(); ++r) {
    ASSERT_EQ(11u, rows[r].size()) << r;
    EXPECT_EQ(numbers[r - 1], rows[r][0]);
  }
  // Row 1 has no columns 6 and 7; the 其中 rows (8 on) no column 9.
  EXPECT_EQ((std::vector<std::string>{"1", "一、固定资产（2+3+4+5+6+7）", "7,200.00", "1,296.00",
                                      "1,296.00", "7,200.00", "7,200.00", "", "", "7,200.00",
                                      "-5,904.00"}),
            rows[1]);
  EXPECT_EQ((std::vector<std::string>{"6", "（五）电子设备", "7,200.00", "1,296.00", "1,296.00",
                                      "7,200.00", "7,200.00", "", "", "7,200.00", "-5,904.00"}),
            rows[6]);
  EXPECT_EQ(
      (std::vector<std::string>{"11.2", rows[15][1], "7,200.00", "1,296.00", "1,296.00", "7,200.00",
                                "7,200.00", "2,160.00", "5,040.00", "7,200.00", ""}),
      rows[15]);
  EXPECT_EQ("0.00", rows[2][2]);  // 房屋、建筑物: a cell of the form, empty of assets

  // CSV: the same cells, quoted where a grouped amount holds a comma.
  const std::string csv = ran("tax" + m_database + " --year 2024 --format csv").out;
  EXPECT_NE(std::string::npos,
            csv.find("\r\n6,（五）电子设备,\"7,200.00\",\"1,296.00\",\"1,296.00\",\"7,200.00\","
                     "\"7,200.00\",,,\"7,200.00\",\"-5,904.00\"\r\n"))
      << csv;
  EXPECT_TRUE(before == test::readFile(m_path)) << "the register was changed";
}

TEST_F(TaxCommandTest, AnAssetsYearsAddUpToTheResidualValueTheBooksKeep) {
  const auto rows = tsvRows(ran("tax" + m_database + " --asset 笔记本电脑").out);
  const std::vector<std::vector<std::string>> expected = {
      {"年度", "账载本年折旧", "税收折旧", "纳税调整金额"},
      {"2024", "1,296.00", "7,200.00", "-5,904.00"},
      {"2025", "1,296.00", "0.00", "1,296.00"},
      {"2026", "1,296.00", "0.00", "1,296.00"},
      {"2027", "1,296.00", "0.00", "1,296.00"},
      {"2028", "1,296.00", "0.00", "1,296.00"},
      {"合计", "6,480.00", "7,200.00", "-720.00"}};
  EXPECT_EQ(expected, rows);
  const std::string csv = ran("tax" + m_database + " --asset 笔记本电脑 --format csv").out;
  const std::string last = "\r\n合计,\"6,480.00\",\"7,200.00\",-720.00\r\n";
  ASSERT_GT(csv.size(), last.size());
  EXPECT_EQ(last, csv.substr(csv.size() - last.size())) << csv;
}

TEST_F(TaxCommandTest, WorkbookAndPdfCarryTheTitleHeadingAndLogo) {
  const std::string plain = ran("tax" + m_database + " --year 2024").out;
  const std::string xlsx = (m_out / "a105080.xlsx").string();
  const std::string pdf = (m_out / "a105080.pdf").string();
  test::writeFile(xlsx, "an earlier workbook");
  const CliRun files = ran("tax" + m_database + " --year 2024 --xlsx " + shellQuoted(xlsx) +
                           " --pdf " + shellQuoted(pdf));
  EXPECT_EQ(plain, files.out);
  test::WorkbookReader book;
  ASSERT_TRUE(book.read(xlsx).ok());
  EXPECT_EQ("某某科技有限公司", book.text("A1"));
  EXPECT_EQ("2024年度资产折旧、摊销及纳税调整明细表（A105080）", book.text("A3"));
  EXPECT_EQ("（五）电子设备", book.text("B11"));
  EXPECT_EQ("-5,904.00", book.text("K11"));
  ASSERT_EQ(1u, book.pictures().size());
  EXPECT_EQ(kGif, book.pictures()[0].bytes);
  const std::string written = test::readFile(pdf);
  EXPECT_EQ("%PDF", written.substr(0, 4));
  EXPECT_NE(std::string::npos, written.rfind("%%EOF"));
}

TEST_F(TaxCommandTest, BadInputIsRefusedWithOneLineAndNothingWritten) {
  const std::string before = test::readFile(m_path);
  const std::string out = m_out.string();
  const std::string xlsx = shellQuoted(out + "/a.xlsx");
  const std::string usage = "（用法：tax --db PATH (--year YYYY";
  const struct {
    std::string arguments;
    std::string says;
    bool usage;  // the line ends with the usage
  } cases[] = {
      {"tax" + m_database, "缺少 --year YYYY 或 --asset NAME", true},
      {"tax --year 2024", "缺少 --db PATH", true},
      {"tax" + m_database + " --year 24", "年份“24”格式不正确，应为 YYYY，如 2024", true},
      {"tax" + m_database + " --year 2024-01", "年份“2024-01”格式不正确", true},
      {"tax" + m_database + " --year 2024 --asset 笔记本电脑", "--year 与 --asset 只能给出其一",
       true},
      {"tax" + m_database + " --year 2024 --month 2024-01", "无法识别的参数“--month”", true},
      {"tax" + m_database + " --year 2024 --year 2025", "--year 给出了两次", true},
      {"tax" + m_database + " --year", "--year 后缺少取值", true},
      {"tax" + m_database + " --year 2024 --format xml", "输出格式“xml”不正确", true},
      {"tax" + m_database + " --year 2024 --xlsx ''", "--xlsx 后的文件名为空", true},
      {"tax" + m_database + " --asset 笔记本电脑 --xlsx " + xlsx,
       "--xlsx 和 --pdf 只用于 --year 的明细表", true},
      {"tax" + m_database + " --asset 扫描仪", "fixed-assets-cli tax: 没有名为“扫描仪”的资产！\n",
       false},
      {"tax --db " + shellQuoted(out + "/none.sdb") + " --year 2024", "数据库文件不存在", false},
      {"tax" + m_database + " --year 2024 --xlsx " + xlsx + " --pdf " + xlsx,
       "--xlsx 与 --pdf 指向同一个文件", false},
      // A target that cannot be replaced is found before anything is
      // computed: the workbook beside it is not written either.
      {"tax" + m_database + " --year 2024 --xlsx " + xlsx + " --pdf " + shellQuoted(out),
       "fixed-assets-cli tax: ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    expectRefused(c.arguments, c.says);
    const CliRun refused = run(c.arguments);
    EXPECT_EQ(c.usage, refused.err.find(usage) != std::string::npos) << refused.err;
  }
  EXPECT_TRUE(before == test::readFile(m_path)) << "the register was changed";
}

}  // namespace
}  // namespace fa
