#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <filesystem>

#include "testing/TestCli.h"

namespace fa {
namespace {

using test::shellQuoted;

class PdfCommandTest : public test::CliTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CliTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(test::addAsset(
        m_register, {"运输设备", "货车", "1辆", "20130110", "20130115", "150000", 5, 5}));
  }
};

TEST_F(PdfCommandTest, PrintsThePagesOfTheMonthAndCategory) {
  const std::string heading = "东方机械有限公司";
  ASSERT_TRUE(m_register.execute("UPDATE 公司名 SET 标题 = ?", {heading}));
  const std::string out = (m_out / "report.pdf").string();
  test::writeFile(out, "an older report");
  const test::CliRun done = run("pdf --db " + shellQuoted(m_db) +
                                " --month 2015-03 --category 3 --out " + shellQuoted(out));
  ASSERT_EQ(0, done.status) << done.err;
  EXPECT_EQ("", done.err);
  EXPECT_EQ("报表已写入 PDF：" + out + "\n", done.out) << "says which file it wrote";
  QProcess text;
  text.start("pdftotext", {"-layout", QString::fromStdString(out), "-"});
  ASSERT_TRUE(text.waitForFinished(60000)) << "pdftotext (poppler-utils) is needed to read PDFs";
  const std::string pages = text.readAllStandardOutput().toStdString();
  EXPECT_NE(std::string::npos, pages.find("运输设备. 2015年3月份固定资产折旧明细表")) << pages;
  EXPECT_NE(std::string::npos, pages.find("第 1 页 / 共 1 页")) << pages;
  EXPECT_NE(std::string::npos, pages.find("货车")) << pages;
  // The register's heading, under the title.
  const std::size_t headingAt = pages.find(heading);
  EXPECT_NE(std::string::npos, headingAt) << pages;
  EXPECT_LT(pages.find("运输设备. 2015年"), headingAt);
  EXPECT_EQ(1, std::count(pages.begin(), pages.end(), '\f'));
  EXPECT_EQ((std::set<std::string>{"report.pdf"}), test::filesIn(m_out));
}

// At a console the tool shows how far the pages are; the PDF is the same.
TEST_F(PdfCommandTest, AtAConsoleProgressIsShownOnStandardError) {
  const std::string out = (m_out / "report.pdf").string();
  const test::CliRun done = test::runCliOnTerminal(
      FA_CLI_PATH,
      "pdf --db " + shellQuoted(m_db) + " --month 2015-03 --category 1 --out " + shellQuoted(out),
      m_scratch.string());
  ASSERT_EQ(0, done.status) << done.err;
  EXPECT_NE(std::string::npos, done.err.find("\rfixed-assets-cli pdf: 100%")) << done.err;
  EXPECT_EQ('\n', done.err.empty() ? ' ' : done.err.back()) << "the progress line is not ended";
  EXPECT_EQ((std::set<std::string>{"report.pdf"}), test::filesIn(m_out));
}

TEST_F(PdfCommandTest, RefusesWithOneLineAndWritesNothing) {
  const std::string ok = " --db " + shellQuoted(m_db) + " --month 2015-03 --category 1";
  const struct {
    std::string arguments;
    std::string says;
  } cases[] = {
      {"pdf" + ok, "--out"},
      {"pdf" + ok + " --template x --out " + shellQuoted((m_out / "r.pdf").string()), "--template"},
      {"pdf" + ok + " --out " + shellQuoted((m_out / "missing" / "r.pdf").string()), "r.pdf"},
      {"pdf --db " + shellQuoted(m_dir.file("none.sdb")) + " --month 2015-03 --category 1 --out " +
           shellQuoted((m_out / "r.pdf").string()),
       "none.sdb"},
  };
  for (const auto& c : cases) expectRefused(c.arguments, c.says);
}

}  // namespace
}  // namespace fa
