#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "register/AssetPlans.h"
#include "register/Assets.h"
#include "register/ChangeLog.h"
#include "register/Disposals.h"
#include "register/Register.h"
#include "register/TaxSettings.h"
#include "store/GbkCodec.h"
#include "store/Schema.h"
#include "testing/TestCli.h"

namespace fa {
namespace {

using test::CliRun;
using test::shellQuoted;

const std::string kHeader = "资产类别,入厂日期,计提日期,固定资产名称,数量,原值,使用部门\n";

// A register holding 打印机.
class ImportCommandTest : public test::CliTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::CliTest::SetUp());
    ASSERT_EQ("", schema::createDatabase(m_path, {"123456", {}}).error);
    Register reg;
    ASSERT_TRUE(reg.open(m_path).ok());
    ASSERT_TRUE(
        addAsset(reg, {"电子设备", Date{2010, 1, 10}, Date{2010, 2, 1}, "打印机", "2", "7200", 2})
            .ok());
  }

  CliRun import(const std::string& bytes, const std::string& more = "") const {
    const std::string file = m_dir.file("assets.csv");
    test::writeFile(file, bytes);
    return run("import --db " + shellQuoted(m_path) + " " + shellQuoted(file) + more);
  }

  std::vector<std::string> names() const {
    Register reg;
    std::vector<std::string> all;
    EXPECT_TRUE(reg.open(m_path).ok() && readAssetNames(reg, all).ok());
    return all;
  }

  std::string m_path = m_dir.file("import.sdb");
};

TEST_F(ImportCommandTest, AddsEveryRowOfAGbkFileAndLogsEach) {
  const std::string text = kHeader +
                           "生产设备,2009-06-01,2009-07-01,车床,1,\"12,000.00\",生产部\n"
                           "运输设备,2010/9/1,2010/9/1,货车,1,150000,销售部\n";
  const CliRun done = import(*gbk::fromUtf8(text));
  ASSERT_EQ(0, done.status) << done.err;
  EXPECT_EQ("", done.err);
  EXPECT_EQ("已导入 2 项资产\n", done.out);
  EXPECT_EQ((std::vector<std::string>{"打印机", "车床", "货车"}), names());
  Register reg;
  std::vector<LogEntry> log;
  ASSERT_TRUE(reg.open(m_path).ok() && readChangeLog(reg, {}, log).ok());
  ASSERT_EQ(3u, log.size());
  EXPECT_EQ("导入", log[0].action);
}

TEST_F(ImportCommandTest, ADryRunOrAnyBadRowWritesNothing) {
  const std::string before = test::readFile(m_path);
  const CliRun dry =
      import(kHeader + "生产设备,2009-06-01,2009-07-01,车床,1,12000,生产部\n", " --dry-run");
  ASSERT_EQ(0, dry.status) << dry.err;
  EXPECT_EQ("第 2 行\t车床\t生产设备\t12000\n将导入 1 项资产（试运行，未写入）\n", dry.out);

  const CliRun bad = import(kHeader +
                            "生产设备,2009-06-01,2009-07-01,车床,1,12000,生产部\n"
                            "生产设备,2009-02-30,2009-03-01,铣床,x,12000,仓库\n"
                            "电子设备,2009-06-01,2009-07-01,打印机,1,100,财务部\n");
  EXPECT_EQ(2, bad.status);
  EXPECT_EQ(
      "第 3 行，入厂日期：没有 2009-02-30 这一天\n"
      "第 3 行，数量：应为整数，如 3\n"
      "第 3 行，使用部门：部门“仓库”不存在\n"
      "第 4 行，固定资产名称：登记簿中已有同名的资产\n",
      bad.out);
  EXPECT_EQ(1, std::count(bad.err.begin(), bad.err.end(), '\n')) << bad.err;
  EXPECT_NE(std::string::npos, bad.err.find("未导入任何资产")) << bad.err;
  EXPECT_TRUE(test::readFile(m_path) == before) << "the register changed";
}

// The list the register command writes, imported into a new register, gives
// the same schedule in every month, byte for byte.
TEST_F(ImportCommandTest, TheRegistersListImportedElsewhereGivesTheSameSchedules) {
  std::mt19937 random(20240615);
  int disposals = 0;
  {
    Register reg;
    ASSERT_TRUE(reg.open(m_path).ok());
    const char* categories[] = {"电子设备", "生产设备", "运输设备"};
    for (int n = 0; n < 40; ++n) {
      auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
      };
      const int year = pick(2005, 2015), month = pick(1, 12), day = pick(1, 28);
      const Date received{year, month, day};
      // 计提日期 the day of receipt, or the first day of the next month.
      const Date start = pick(0, 3) == 0
                             ? (month == 12 ? Date{year + 1, 1, 1} : Date{year, month + 1, 1})
                             : received;
      const std::string cost =
          std::to_string(pick(1, 9999999)) + (pick(0, 1) ? "." + std::to_string(pick(10, 99)) : "");
      ASSERT_TRUE(
          addAsset(reg, {categories[pick(0, 2)], received, start, "资产" + std::to_string(n),
                         std::to_string(pick(1, 9)), cost, pick(1, 6)})
              .ok())
          << n;
      // Some of them left since, a few years after they came.
      if (n % 5 == 0) {
        const Disposal left{"资产" + std::to_string(n),
                            {year + pick(0, 8), pick(1, 12), 1},
                            kDisposalWays[pick(0, 6)],
                            pick(0, 1) ? std::to_string(pick(0, 99999)) + ".50" : "",
                            ""};
        const Outcome disposed = disposeAsset(reg, left);
        ASSERT_TRUE(disposed.ok() || disposed.failure == Outcome::Failure::BadDisposal) << n;
        disposals += disposed.ok();
      }
    }
  }
  ASSERT_GT(disposals, 3);
  // The list as CSV and as a workbook, each imported into a register of its own.
  for (const char* format : {"csv", "xlsx"}) {
    const std::string list = m_dir.file(std::string("list.") + format);
    const CliRun listed = run("register --db " + shellQuoted(m_path) + " --format " + format +
                              " --out " + shellQuoted(list));
    ASSERT_EQ(0, listed.status) << format << ": " << listed.err;
    const std::string copy = m_dir.file(std::string("copy-") + format + ".sdb");
    ASSERT_EQ("", schema::createDatabase(copy, {"123456", {}}).error);
    const CliRun imported = run("import --db " + shellQuoted(copy) + " " + shellQuoted(list));
    ASSERT_EQ(0, imported.status) << format << ": " << imported.err << imported.out;
    EXPECT_EQ("已导入 41 项资产，其中 " + std::to_string(disposals) + " 项已处置\n", imported.out)
        << format;
    for (int year = 2005; year <= 2027; ++year) {
      for (const char* month : {"-01", "-07"}) {
        const std::string at = " --month " + std::to_string(year) + month;
        const CliRun original = run("schedule --db " + shellQuoted(m_path) + at);
        const CliRun again = run("schedule --db " + shellQuoted(copy) + at);
        ASSERT_EQ(0, original.status) << original.err;
        EXPECT_TRUE(original.out == again.out) << format << " " << year << month;
      }
    }
  }
}

// Each asset's own years, rate, method and opening balance travel with the
// list: imported into a new register, whose categories have their first
// settings, every asset is charged as before. 笔记本 was added after
// 电子设备 was set to 3 years: 8,800.00 at 220.00 a month, not the 132.00 of
// the new register's 5 years. 打印机 has no plan of its own, as an older
// version stored it, and is listed with the one its amount implies. Their
// tax settings travel too (笔记本 deducted at once, 铣床 with a basis of its
// own): the copy's A105080 worksheet is the original's.
TEST_F(ImportCommandTest, EachAssetsPlanOpeningBalanceAndTaxSettingsComeBackWithTheList) {
  {
    Register reg;
    ASSERT_TRUE(reg.open(m_path).ok());
    ASSERT_TRUE(storeCategorySettings(reg, "电子设备",
                                      {"电子设备", "3", 1000, DepreciationMethod::StraightLine},
                                      false)
                    .ok());
    ASSERT_TRUE(storeCategorySettings(
                    reg, "生产设备", {"生产设备", "10", 300, DepreciationMethod::SumOfYears}, false)
                    .ok());
    ASSERT_TRUE(
        addAsset(reg, {"电子设备", Date{2024, 1, 5}, Date{2024, 2, 1}, "笔记本", "1", "8800", 2})
            .ok());
    ASSERT_TRUE(storeAssetTax(reg, "笔记本", {true, std::nullopt}).ok());
    ASSERT_TRUE(
        addAsset(reg, {"生产设备", Date{2019, 3, 5}, Date{2019, 4, 1}, "车床", "1", "123456.78", 4,
                       AssetPlan{8, 450, DepreciationMethod::DoubleDeclining},
                       OpeningBalance{{2021, 1, 1}, 2345678, 21}})
            .ok());
    ASSERT_TRUE(
        addAsset(reg, {"生产设备", Date{2020, 6, 1}, Date{2020, 7, 1}, "铣床", "1", "45000", 4})
            .ok());
    ASSERT_TRUE(storeAssetTax(reg, "铣床", {false, 4'000'000}).ok());
    ASSERT_TRUE(addAsset(reg, {"运输设备", Date{2018, 8, 20}, Date{2018, 9, 1}, "货车", "1",
                               "150000", 5, AssetPlan{4, 500, DepreciationMethod::SumOfYears}})
                    .ok());
    ASSERT_TRUE(reg.db().execute("DELETE FROM 资产折旧 WHERE 固定资产名称 = ?", {"打印机"}));
  }
  // 打印机's figures, up to its monthly amount: in a month that charges
  // nothing, a line without a plan of its own shows 0.00 in every department
  // column, and one with a plan (as the copy gives it) only in its own.
  const auto comparable = [](const std::string& schedule) {
    std::string kept;
    std::size_t from = 0;
    while (from < schedule.size()) {
      std::size_t end = schedule.find('\n', from);
      if (end == std::string::npos) end = schedule.size();
      std::string line = schedule.substr(from, end - from);
      if (line.find("\t打印机\t") != std::string::npos) {
        std::size_t cut = 0;
        for (int field = 0; field < 9 && cut != std::string::npos; ++field) {
          cut = line.find('\t', cut + 1);
        }
        line = line.substr(0, cut);
      }
      kept += line + '\n';
      from = end + 1;
    }
    return kept;
  };
  for (const char* format : {"csv", "xlsx"}) {
    const std::string list = m_dir.file(std::string("plans.") + format);
    const CliRun listed = run("register --db " + shellQuoted(m_path) + " --format " + format +
                              " --out " + shellQuoted(list));
    ASSERT_EQ(0, listed.status) << format << ": " << listed.err;
    const std::string copy = m_dir.file(std::string("plans-") + format + ".sdb");
    ASSERT_EQ("", schema::createDatabase(copy, {"123456", {}}).error);
    const CliRun imported = run("import --db " + shellQuoted(copy) + " " + shellQuoted(list));
    ASSERT_EQ(0, imported.status) << format << ": " << imported.err << imported.out;
    EXPECT_EQ("已导入 5 项资产\n", imported.out) << format;
    for (int year = 2010; year <= 2031; ++year) {
      for (const char* month : {"-02", "-08", "-12"}) {
        const std::string at = " --month " + std::to_string(year) + month;
        const CliRun original = run("schedule --db " + shellQuoted(m_path) + at);
        const CliRun again = run("schedule --db " + shellQuoted(copy) + at);
        ASSERT_EQ(0, original.status) << original.err;
        EXPECT_EQ(comparable(original.out), comparable(again.out))
            << format << " " << year << month;
      }
    }
    const std::string schedule = run("schedule --db " + shellQuoted(copy) + " --month 2024-06").out;
    const std::size_t line = schedule.find("笔记本");
    ASSERT_NE(std::string::npos, line) << schedule;
    const std::string notebook = schedule.substr(line, schedule.find('\n', line) - line);
    EXPECT_NE(std::string::npos, notebook.find("\t220.00\t")) << notebook;
    // The list of the copy is the list of the original.
    const CliRun relisted = run("register --db " + shellQuoted(copy));
    EXPECT_EQ(run("register --db " + shellQuoted(m_path)).out, relisted.out) << format;
    EXPECT_NE(std::string::npos, relisted.out.find("\t是\t\n")) << relisted.out;
    EXPECT_NE(std::string::npos, relisted.out.find("\t否\t40,000.00\n")) << relisted.out;
    for (const char* year : {"2020", "2024", "2025"}) {
      const std::string worksheet = " --year " + std::string(year);
      const CliRun original = run("tax --db " + shellQuoted(m_path) + worksheet);
      ASSERT_EQ(0, original.status) << original.err;
      EXPECT_EQ(original.out, run("tax --db " + shellQuoted(copy) + worksheet).out)
          << format << " " << year;
    }
    // 笔记本's whole cost in 2024's row 11.2, the deductions up to 5,000,000.00.
    const std::string sheet = run("tax --db " + shellQuoted(copy) + " --year 2024").out;
    const std::size_t deductions = sheet.find("\n11.2\t");
    ASSERT_NE(std::string::npos, deductions) << sheet;
    EXPECT_NE(std::string::npos,
              sheet.substr(deductions, sheet.find('\n', deductions + 1) - deductions)
                  .find("\t8,800.00\t"))
        << sheet;
  }
}

// A workbook is told by its bytes, not by its name.
TEST_F(ImportCommandTest, ImportsAWorkbookWhateverItsName) {
  const std::string list = m_dir.file("list.xlsx");
  ASSERT_EQ(
      0, run("register --db " + shellQuoted(m_path) + " --format xlsx --out " + shellQuoted(list))
             .status);
  const std::string copy = m_dir.file("copy.sdb");
  ASSERT_EQ("", schema::createDatabase(copy, {"123456", {}}).error);
  const std::string renamed = m_dir.file("assets.dat");
  std::filesystem::rename(list, renamed);
  const CliRun imported = run("import --db " + shellQuoted(copy) + " " + shellQuoted(renamed));
  ASSERT_EQ(0, imported.status) << imported.err;
  EXPECT_EQ("已导入 1 项资产\n", imported.out);
  Register reg;
  std::vector<std::string> all;
  ASSERT_TRUE(reg.open(copy).ok() && readAssetNames(reg, all).ok());
  EXPECT_EQ(std::vector<std::string>{"打印机"}, all);
}

TEST_F(ImportCommandTest, RefusesWithOneLineAndWritesNothing) {
  const std::string before = test::readFile(m_path);
  const std::string db = " --db " + shellQuoted(m_path);
  const std::string csv = m_dir.file("ok.csv");
  test::writeFile(csv, kHeader);
  const std::string xlsx = m_dir.file("book.xlsx");
  test::writeFile(xlsx, "PK");
  const std::string odd = m_dir.file("odd.csv");
  test::writeFile(odd, "名称\n\xFF\xFE\xFF\n");
  const struct {
    std::string arguments;
    std::string says;
  } cases[] = {
      {"import " + shellQuoted(csv), "用法："},
      {"import" + db, "用法："},
      {"import" + db + " " + shellQuoted(csv) + " extra", "无法识别的参数"},
      {"import" + db + " " + shellQuoted(m_dir.file("none.csv")), "无法读取"},
      {"import" + db + " " + shellQuoted(xlsx), "文件不是 Excel 工作簿（.xlsx）"},
      {"import" + db + " " + shellQuoted(odd), "既不是 UTF-8，也不是 GBK"},
      {"import --db " + shellQuoted(m_dir.file("none.sdb")) + " " + shellQuoted(csv), "none.sdb"},
  };
  for (const auto& c : cases) {
    const CliRun refused = run(c.arguments);
    EXPECT_EQ(2, refused.status) << c.arguments;
    EXPECT_EQ(1, std::count(refused.err.begin(), refused.err.end(), '\n')) << refused.err;
    EXPECT_NE(std::string::npos, refused.err.find(c.says)) << c.arguments << ": " << refused.err;
  }
  EXPECT_TRUE(test::readFile(m_path) == before) << "the register changed";
  EXPECT_FALSE(std::filesystem::exists(m_dir.file("none.sdb")));
}

// The list as CSV in a file carries the UTF-8 mark a spreadsheet needs to
// read it; on standard output it stays plain. Otherwise the two are the same.
TEST_F(ImportCommandTest, TheListAsCsvCarriesTheUtf8MarkInAFileOnly) {
  const std::string list = m_dir.file("list.csv");
  const std::string db = " --db " + shellQuoted(m_path) + " --format csv";
  const CliRun written = run("register" + db + " --out " + shellQuoted(list));
  ASSERT_EQ(0, written.status) << written.err;
  const CliRun printed = run("register" + db);
  ASSERT_EQ(0, printed.status) << printed.err;
  EXPECT_TRUE(printed.out.starts_with("资产类别,")) << printed.out;
  EXPECT_EQ("\xEF\xBB\xBF" + printed.out, test::readFile(list));
}

// The list as a workbook goes to a file only.
TEST_F(ImportCommandTest, TheListAsAWorkbookNeedsAFile) {
  const std::string db = " --db " + shellQuoted(m_path);
  const struct {
    std::string arguments;
    std::string says;
  } cases[] = {
      {"register" + db + " --format xlsx", "须用 --out FILE"},
      {"register" + db + " --format ods --out " + shellQuoted(m_dir.file("list.ods")),
       "应为 tsv、csv 或 xlsx"},
  };
  for (const auto& c : cases) {
    const CliRun refused = run(c.arguments);
    EXPECT_EQ(2, refused.status) << c.arguments;
    EXPECT_EQ("", refused.out) << c.arguments;
    EXPECT_EQ(1, std::count(refused.err.begin(), refused.err.end(), '\n')) << refused.err;
    EXPECT_NE(std::string::npos, refused.err.find(c.says)) << c.arguments << ": " << refused.err;
  }
  EXPECT_FALSE(std::filesystem::exists(m_dir.file("list.ods")));
}

}  // namespace
}  // namespace fa
