// fixed-assets-cli voucher and accounts: the month's voucher from the sample
// register, as TSV, CSV and a workbook, and the account map it is posted by.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "register/Amount.h"
#include "register/DepreciationPlan.h"
#include "testing/LibreOffice.h"
#include "testing/TestCli.h"
#include "testing/WorkbookReader.h"

namespace fa {
namespace {

using test::tsvRows;

using test::CliRun;
using test::shellQuoted;

std::int64_t cents(const std::string& amount) { return centsOf(amountOfText(amount)); }

// The sample register that init-db --demo writes.
class VoucherCommandTest : public test::CliTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::CliTest::SetUp());
    ASSERT_EQ(0, run("init-db " + shellQuoted(m_path) + " --demo").status);
  }

  CliRun ran(const std::string& arguments) const {
    const CliRun done = run(arguments);
    EXPECT_EQ(0, done.status) << arguments << ": " << done.err;
    EXPECT_EQ("", done.err) << arguments;
    return done;
  }

  std::string m_path = m_dir.file("demo.sdb");
  std::string m_database = " --db " + shellQuoted(m_path);
};

TEST_F(VoucherCommandTest, TheVoucherPostsTheAllocationsTotalsToTheirAccounts) {
  const std::string before = test::readFile(m_path);
  const auto allocation = tsvRows(ran("summary" + m_database + " --month 2026-12").out);
  const auto voucher = tsvRows(ran("voucher" + m_database + " --month 2026-12 --number 12").out);
  ASSERT_GE(voucher.size(), 3u);
  EXPECT_EQ((std::vector<std::string>{"日期", "凭证字", "凭证号", "摘要", "科目代码", "科目名称",
                                      "辅助核算", "借方金额", "贷方金额"}),
            voucher[0]);
  // Each department's 合计 on its account: 管理费用 shared (named), the others by themselves.
  std::int64_t debits = 0;
  for (std::size_t d = 1; d + 2 < allocation.size(); ++d) {  // the six departments, 未分配
    const std::vector<std::string>& row = allocation[d];
    if (cents(row.back()) == 0) continue;
    const std::string code = row[0] == "生产部" ? "5101" : row[0] == "销售部" ? "6601" : "6602";
    const auto line = std::find_if(voucher.begin() + 1, voucher.end(), [&](const auto& l) {
      return l[4] == code && (code != "6602" || l[6] == row[0]);
    });
    ASSERT_NE(voucher.end(), line) << row[0];
    EXPECT_EQ(row.back(), (*line)[7]) << row[0];
    debits += cents((*line)[7]);
  }
  const std::vector<std::string>& credit = voucher.back();
  EXPECT_EQ((std::vector<std::string>{"2026-12-31", "记", "12", "计提2026年12月固定资产折旧", "1602",
                                      "累计折旧", "", "", allocation.back().back()}),
            credit);
  EXPECT_EQ(cents(allocation.back().back()), debits);
  EXPECT_TRUE(before == test::readFile(m_path)) << "the register was changed";
}

TEST_F(VoucherCommandTest, TheWorkbookAndTheCsvHoldTheAmountsAsNumbers) {
  const std::string xlsx = (m_out / "凭证.xlsx").string();
  const CliRun printed = ran("voucher" + m_database + " --month 2026-12 --xlsx " + shellQuoted(xlsx));
  const auto rows = tsvRows(printed.out);
  test::WorkbookReader book;
  ASSERT_EQ("", book.read(xlsx).error);
  EXPECT_EQ("n", book.cell("A2").type);
  EXPECT_EQ("6602", book.text("E2"));
  EXPECT_EQ("s", book.cell("E2").type);  // a code stays the text it is
  const std::string last = std::to_string(rows.size());
  EXPECT_EQ("n", book.cell("I" + last).type);
  EXPECT_EQ("#,##0.00", book.cell("I" + last).numberFormat);
  EXPECT_EQ(rows.back()[8], book.text("I" + last));

  if (!test::haveLibreOffice()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  const std::string csv = (m_out / "voucher.csv").string();
  test::writeFile(csv, "\xEF\xBB\xBF" + ran("voucher" + m_database + " --month 2026-12 --format csv").out);
  const std::string opened = test::convertWithLibreOffice(csv, "xlsx", ".xlsx", m_dir.path(),
                                                          "CSV:44,34,76,1,,2052,false,true");
  ASSERT_NE("", opened);
  test::WorkbookReader sheet;
  ASSERT_EQ("", sheet.read(opened).error);
  EXPECT_EQ("n", sheet.cell("H2").type) << sheet.text("H2");
  EXPECT_EQ(cents(rows[1][7]), centsOf(std::stod(sheet.cell("H2").value)));
  EXPECT_EQ("n", sheet.cell("I" + last).type);
  EXPECT_EQ(cents(rows.back()[8]), centsOf(std::stod(sheet.cell("I" + last).value)));
  EXPECT_EQ("6602", sheet.text("E2"));
}

TEST_F(VoucherCommandTest, RefusalsAreOneLineAndWriteNothing) {
  const std::string xlsx = " --xlsx " + shellQuoted((m_out / "v.xlsx").string());
  const struct {
    std::string arguments;
    const char* says;
  } cases[] = {
      {"voucher" + m_database + " --month 1990-01" + xlsx, "1990年1月没有计提折旧，不生成凭证。"},
      {"voucher" + m_database + " --month 2026-13" + xlsx, "月份“2026-13”格式不正确"},
      {"voucher" + m_database + " --month 2026-12 --number 0" + xlsx, "凭证号“0”不正确"},
      {"voucher" + m_database + " --month 2026-12 --format xml", "输出格式“xml”不正确"},
      {"voucher" + m_database + xlsx, "缺少 --month YYYY-MM"},
      {"voucher --db " + shellQuoted(m_dir.file("none.sdb")) + " --month 2026-12" + xlsx,
       "none.sdb"},
      {"accounts" + m_database + " --department 生产部 --code 5101a", "生产部的科目代码只能由数字组成！"},
      {"accounts" + m_database + " --department 生产部 --title ''", "缺少 --code CODE 或 --title TITLE"},
      {"accounts" + m_database + " --department 车间 --code 5101", "没有名为“车间”的部门！"},
      {"accounts" + m_database + " --department 生产部 --credit 1602", "只能给出其一"},
      {"accounts" + m_database + " --credit 16O2", "贷方的科目代码只能由数字组成！"},
      {"accounts" + m_database + " --code 5101", "须与 --department 或 --credit 一起给出"},
  };
  const std::string before = test::readFile(m_path);
  for (const auto& c : cases) expectRefused(c.arguments, c.says);
  EXPECT_TRUE(before == test::readFile(m_path)) << "the register was changed";
}

TEST_F(VoucherCommandTest, AccountsAreListedStoredLoggedAndPostedBy) {
  EXPECT_EQ(
      "部门\t科目代码\t科目名称\n办公室\t6602\t管理费用\n财务部\t6602\t管理费用\n技术部\t6602\t"
      "管理费用\n生产部\t5101\t制造费用\n销售部\t6601\t销售费用\n后勤部\t6602\t管理费用\n"
      "未分配\t6602\t管理费用\n贷方\t1602\t累计折旧\n",
      ran("accounts" + m_database).out);
  EXPECT_EQ("已保存部门“生产部”的科目：500101 生产成本-折旧\n",
            ran("accounts" + m_database + " --department 生产部 --code 500101 --title 生产成本-折旧").out);
  EXPECT_EQ("已保存贷方科目：160201 累计折旧\n", ran("accounts" + m_database + " --credit 160201").out);
  const std::string log = ran("log" + m_database).out;
  EXPECT_NE(std::string::npos,
            log.find("修改\t科目\t生产部\t科目代码：5101 → 500101；科目名称：制造费用 → 生产成本-折旧"))
      << log;
  const auto voucher = tsvRows(ran("voucher" + m_database + " --month 2026-12").out);
  EXPECT_EQ("160201", voucher.back()[4]);
  EXPECT_NE(voucher.end(), std::find_if(voucher.begin(), voucher.end(), [](const auto& l) {
              return l[4] == "500101" && l[5] == "生产成本-折旧";
            }));
}

}  // namespace
}  // namespace fa
