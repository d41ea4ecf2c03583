#include "register/Import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "register/AssetPlans.h"
#include "register/ChangeLog.h"
#include "register/PlanColumns.h"
#include "register/Register.h"
#include "register/TaxSettings.h"
#include "store/Schema.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

using Failure = Outcome::Failure;

// A new register (the three default categories and six departments) whose
// today is 17 September 2010, holding 打印机.
class ImportTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ("", schema::createDatabase(m_dir.file("test.sdb"), {"123456", {}}).error);
    ASSERT_TRUE(m_reg.open(m_dir.file("test.sdb")).ok());
    ASSERT_TRUE(
        addAsset(m_reg, {"电子设备", Date{2010, 1, 10}, std::nullopt, "打印机", "1", "7200", 1})
            .ok());
  }

  ImportPlan plan(const TextTable& table) {
    ImportPlan planned;
    EXPECT_TRUE(planImport(m_reg, table, planned).ok());
    return planned;
  }

  std::vector<std::string> names() {
    std::vector<std::string> read;
    EXPECT_TRUE(readAssetNames(m_reg, read).ok());
    return read;
  }

  static TextTable table(std::vector<std::string> header,
                         std::vector<std::vector<std::string>> rows) {
    TextTable t;
    t.header = std::move(header);
    int line = 2;
    for (auto& cells : rows) t.rows.push_back({line++, std::move(cells)});
    return t;
  }

  test::TempDir m_dir;
  Register m_reg{RegisterOptions{kBusyTimeoutMs, [] { return Moment{{2010, 9, 17}, 9, 30, 5}; }}};
};

const std::vector<std::string> kHeader = {"资产类别", "入厂日期", "计提日期", "固定资产名称",
                                          "数量",     "原值",     "使用部门"};

TEST_F(ImportTest, ColumnsInAnyOrderDatesAndAmountsAsUsersWriteThem) {
  // A caption may carry a byte-order mark inside its cell (a file joined from
  // several, a cell pasted from one): the column is still found.
  const TextTable t =
      table({"\xEF\xBB\xBF原值", "备注", "固定资产名称", "使用部门", "数量", "入厂日期", "资产类别",
             "计提日期\xEF\xBB\xBF"},
            {{"1,500.50", "旧的", "车床", "生产部", "2", "2009-06-01", "生产设备", "2009/7/1"},
             {"", "", "", "", "", "", "", ""},
             {" 12000 ", "", "货车", "销售部", "1", "2010/9/1", "运输设备", "2010-10-01"},
             {"300", "", "台灯", "办公室", "4", "2010年2月3日", "电子设备", "2010年3月1日"}});
  const ImportPlan p = plan(t);
  ASSERT_TRUE(p.ok()) << describe(p.problems.front());
  EXPECT_EQ(std::vector<std::string>{"备注"}, p.ignoredColumns);
  ASSERT_EQ(3u, p.assets.size()) << "the empty line is skipped";
  EXPECT_EQ((std::vector<int>{2, 4, 5}), p.lines);
  const AssetFields& lathe = p.assets[0];
  EXPECT_EQ("生产设备", lathe.category);
  EXPECT_EQ((Date{2009, 6, 1}), lathe.received);
  EXPECT_EQ((Date{2009, 7, 1}), lathe.start);
  EXPECT_EQ("1500.50", lathe.cost);
  EXPECT_EQ(4, lathe.department);
  EXPECT_EQ("12000", p.assets[1].cost);
  EXPECT_EQ((Date{2010, 9, 1}), p.assets[1].received);

  ASSERT_TRUE(addAssets(m_reg, p.assets, "导入").ok());
  EXPECT_EQ((std::vector<std::string>{"打印机", "车床", "货车", "台灯"}), names());
  std::vector<LogEntry> log;
  ASSERT_TRUE(readChangeLog(m_reg, {}, log).ok());
  ASSERT_EQ(4u, log.size());
  EXPECT_EQ("导入", log.front().action);
  EXPECT_EQ("台灯", log.front().name);
}

TEST_F(ImportTest, EveryProblemIsListedWithItsLineAndColumnAndNothingIsPlanned) {
  const struct {
    const char* what;
    std::vector<std::string> row;
    std::vector<std::string> problems;
  } cases[] = {
      {"empty required fields", {"", "", "", "", "", "", ""}, {}},  // a wholly empty line is no row
      {"missing fields",
       {"电子设备", "", "", "扫描仪", "", "100", ""},
       {"第 2 行，入厂日期：未填写", "第 2 行，计提日期：未填写", "第 2 行，数量：未填写",
        "第 2 行，使用部门：未填写"}},
      {"bad forms",
       {"电子设备", "2010-13-01", "17.9.2010", "扫描仪", "2.5", "1,50.00", "财务部"},
       {"第 2 行，入厂日期：没有 2010-13-01 这一天",
        "第 2 行，计提日期：日期格式不正确，请按 2010-09-17、2010/9/17 或 2010年9月17日 填写",
        "第 2 行，数量：应为整数，如 3", "第 2 行，原值：应为数字，最多两位小数，如 1500.50"}},
      {"year before the calendar",
       {"电子设备", "0001-01-01", "2010-02-01", "扫描仪", "1", "100", "财务部"},
       {"第 2 行，入厂日期：0001-01-01 的年份超出范围，年份应在 100 至 9999 之间"}},
      {"unknown category and department",
       {"家具", "2010-01-01", "2010-02-01", "书柜", "1", "100", "仓库"},
       {"第 2 行，资产类别：资产类别“家具”不存在", "第 2 行，使用部门：部门“仓库”不存在"}},
      {"name in the register",
       {"电子设备", "2010-01-01", "2010-02-01", "打印机", "1", "100", "财务部"},
       {"第 2 行，固定资产名称：登记簿中已有同名的资产"}},
      {"a name over two lines",
       {"电子设备", "2010-01-01", "2010-02-01", "扫描\n仪", "1", "100", "财务部"},
       {"第 2 行，固定资产名称：含有控制字符（如换行、制表符），无法保存"}},
      {"text the file cannot hold",
       {"电子设备", "2010-01-01", "2010-02-01", "扫描仪😀", "1", "100", "财务部"},
       {"第 2 行，固定资产名称：含有数据库无法保存的字符"}},
  };
  for (const auto& c : cases) {
    const ImportPlan p = plan(table(kHeader, {c.row}));
    std::vector<std::string> told;
    for (const ImportProblem& problem : p.problems) told.push_back(describe(problem));
    EXPECT_EQ(c.problems, told) << c.what;
    EXPECT_TRUE(p.assets.empty()) << c.what;
  }

  // A name twice in the file is told at its second line; good rows are not
  // planned while any row has a problem.
  const ImportPlan twice = plan(
      table(kHeader, {{"电子设备", "2010-01-01", "2010-02-01", "扫描仪", "1", "100", "财务部"},
                      {"电子设备", "2010-01-01", "2010-02-01", "音箱", "1", "100", "财务部"},
                      {"电子设备", "2010-01-01", "2010-02-01", "扫描仪", "1", "100", "财务部"}}));
  ASSERT_EQ(1u, twice.problems.size());
  EXPECT_EQ("第 4 行，固定资产名称：与第 2 行的资产重名", describe(twice.problems[0]));
  EXPECT_TRUE(twice.assets.empty());
}

TEST_F(ImportTest, AMissingColumnOrAnEmptyHeaderStopsBeforeTheRows) {
  const struct {
    std::size_t left;  // the column left out of kHeader
    const char* problem;
  } cases[] = {
      {5, "第 1 行，原值：缺少此列"},
      {2, "第 1 行，计提日期：缺少此列"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> without = kHeader;
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(c.left));
    const ImportPlan p = plan(table(without, {{"x", "x", "x", "x", "x", "x"}}));
    ASSERT_EQ(1u, p.problems.size()) << kHeader[c.left];
    EXPECT_EQ(c.problem, describe(p.problems[0]));
  }

  const ImportPlan empty = plan({});
  ASSERT_EQ(1u, empty.problems.size());
  EXPECT_EQ("第 1 行：文件中没有表头，无法找到各列", describe(empty.problems[0]));

  const ImportPlan headerOnly = plan(table(kHeader, {}));
  EXPECT_TRUE(headerOnly.ok());
  EXPECT_TRUE(headerOnly.assets.empty());
}

const std::vector<std::string> kListHeader = {"资产类别", "入厂日期", "计提日期", "固定资产名称",
                                              "数量",     "原值",     "使用部门", "处置月份",
                                              "处置方式", "处置收入", "处置备注"};

TEST_F(ImportTest, AssetsThatLeftComeInWithTheirDisposalsAndListAsTheyCame) {
  const TextTable t = table(
      kListHeader,
      {{"电子设备", "2010-01-05", "2010-02-01", "扫描仪", "1", "100", "财务部", "2010-05", "出售",
        "1,200.50", "卖给分厂"},
       {"电子设备", "2010-01-05", "2010-02-01", "音箱", "1", "100", "财务部", "2010年6月", "报废",
        "", ""},
       {"生产设备", "2009-03-01", "2009-04-01", "铣床", "1", "900", "生产部", "2010/7/15", "其他",
        "", ""},
       {"生产设备", "2009-03-01", "2009-04-01", "刨床", "1", "900", "生产部", "", "", "", ""}});
  const ImportPlan p = plan(t);
  ASSERT_TRUE(p.ok()) << describe(p.problems.front());
  EXPECT_EQ("4 项资产，其中 3 项已处置", plannedCount(p));
  const std::vector<Disposal> expected = {{"扫描仪", {2010, 5, 1}, "出售", "1,200.50", "卖给分厂"},
                                          {"音箱", {2010, 6, 1}, "报废", "", ""},
                                          {"铣床", {2010, 7, 1}, "其他", "", ""}};
  EXPECT_EQ(expected, p.disposals);
  ASSERT_TRUE(addAssets(m_reg, p.assets, "导入", nullptr, p.disposals).ok());

  std::vector<Disposal> stored;
  ASSERT_TRUE(readDisposals(m_reg, stored).ok());
  std::sort(stored.begin(), stored.end(),
            [](const Disposal& a, const Disposal& b) { return a.month < b.month; });
  EXPECT_EQ(expected, stored);
  std::vector<LogEntry> log;
  ASSERT_TRUE(readChangeLog(m_reg, {}, log).ok());
  ASSERT_EQ(1u + 4 + 3, log.size());
  EXPECT_EQ("处置", log.front().action);
  EXPECT_EQ("铣床", log.front().name);

  // The list gives them back in the form the import read.
  TextTable list;
  ASSERT_TRUE(readAssetList(m_reg, list).ok());
  std::vector<std::string> listed = kListHeader;
  listed.insert(listed.end(), planCaptions().begin(), planCaptions().end());
  listed.insert(listed.end(), {"一次性扣除", "计税基础"});
  EXPECT_EQ(listed, list.header);
  ASSERT_EQ(5u, list.rows.size());
  const std::vector<std::vector<std::string>> tails = {{"", "", "", ""},
                                                       {"2010-05", "出售", "1,200.50", "卖给分厂"},
                                                       {"2010-06", "报废", "", ""},
                                                       {"2010-07", "其他", "", ""},
                                                       {"", "", "", ""}};
  for (std::size_t r = 0; r < tails.size(); ++r) {
    const std::vector<std::string>& cells = list.rows[r].cells;
    EXPECT_EQ(tails[r], std::vector<std::string>(cells.begin() + 7, cells.begin() + 11)) << r;
  }
}

TEST_F(ImportTest, AFaultyDisposalIsListedWithItsColumn) {
  const struct {
    std::vector<std::string> disposal;
    std::vector<std::string> problems;
  } cases[] = {
      {{"", "出售", "", ""}, {"第 2 行，处置月份：未填写（填写了处置信息的资产须有处置月份）"}},
      {{"2010-13", "出售", "", ""},
       {"第 2 行，处置月份：月份格式不正确，请按 2024-05、2024/5 或 2024年5月 填写"}},
      {{"2010-02-30", "出售", "", ""},
       {"第 2 行，处置月份：月份格式不正确，请按 2024-05、2024/5 或 2024年5月 填写"}},
      {{"2009-12", "出售", "", ""}, {"第 2 行，处置月份：处置月份不能早于入厂日期所在的月份"}},
      {{"2010-05", "", "", ""}, {"第 2 行，处置方式：未填写"}},
      {{"2010-05", "卖了", "", ""},
       {"第 2 行，处置方式：应为出售、报废、毁损、捐赠、调出、盘亏或其他"}},
      {{"2010-05", "出售", "1234567890123", ""}, {"第 2 行，处置收入：应为金额，如 1,200.50"}},
      {{"2010-05", "出售", "12,00", "📦"},
       {"第 2 行，处置收入：应为金额，如 1,200.50", "第 2 行，处置备注：含有数据库无法保存的字符"}},
      {{"2010-05", "出售", "", "旧\t机"},
       {"第 2 行，处置备注：含有控制字符（如换行、制表符），无法保存"}},
      {{"2010-05", "出售", "", std::string(201, 'x')}, {"第 2 行，处置备注：超过 200 个字符"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> row = {"电子设备", "2010-01-05", "2010-02-01", "扫描仪",
                                    "1",        "100",        "财务部"};
    row.insert(row.end(), c.disposal.begin(), c.disposal.end());
    const ImportPlan p = plan(table(kListHeader, {row}));
    std::vector<std::string> told;
    for (const ImportProblem& problem : p.problems) told.push_back(describe(problem));
    EXPECT_EQ(c.problems, told) << c.disposal[0] << " " << c.disposal[1];
    EXPECT_TRUE(p.disposals.empty());
  }
}

// A file with many faulty rows lists the first kListedProblems problems and
// counts the others.
TEST_F(ImportTest, TheListOfProblemsStopsAfterTheFirstOnesAndCountsTheRest) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < 300; ++r) {
    rows.push_back({"电子设备", "2010-01-01", "2010-02-01", "扫描仪" + std::to_string(r), "x",
                    "100", "财务部"});
  }
  const ImportPlan p = plan(table(kHeader, rows));
  EXPECT_EQ(kListedProblems, p.problems.size());
  EXPECT_EQ(300u, p.problemCount());
  const std::vector<std::string> lines = problemLines(p);
  ASSERT_EQ(kListedProblems + 1, lines.size());
  EXPECT_EQ("第 2 行，数量：应为整数，如 3", lines.front());
  EXPECT_EQ("…及另外 100 处", lines.back());
  EXPECT_TRUE(p.assets.empty());
}

// Only a regular file is read: a device or a pipe would never end.
TEST_F(ImportTest, AListFileMustBeARegularFile) {
  const std::string fifo = m_dir.file("list.csv");
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  for (const std::string& path : {std::string("/dev/zero"), fifo}) {
    std::string bytes = "kept";
    const Status read = readListFile(path, bytes);
    EXPECT_NE(std::string::npos, read.error.find("不是普通文件")) << path << read.error;
    EXPECT_EQ("kept", bytes);
  }
}

TEST_F(ImportTest, StoringIsAllOrNothing) {
  const std::vector<AssetFields> good = {
      {"电子设备", Date{2010, 1, 1}, std::nullopt, "扫描仪", "1", "100", 2},
      {"生产设备", Date{2010, 1, 1}, std::nullopt, "铣床", "1", "100", 4}};
  const struct {
    const char* what;
    std::vector<AssetFields> assets;
    Failure failure;
    std::vector<Disposal> disposals = {};
  } cases[] = {
      {"a name another copy stored meanwhile",
       {good[0], {"电子设备", Date{2010, 1, 1}, std::nullopt, "打印机", "1", "100", 2}},
       Failure::DuplicateName},
      {"a name twice", {good[0], good[0]}, Failure::DuplicateName},
      {"a category gone meanwhile",
       {good[0], {"家具", Date{2010, 1, 1}, std::nullopt, "书柜", "1", "100", 2}},
       Failure::BadYearsOfUse},
      {"a disposal of an asset not in the list",
       good,
       Failure::AssetGone,
       {{"打印机", {2010, 5, 1}, "出售", "", ""}}},
      {"a disposal before the receipt",
       good,
       Failure::BadDisposal,
       {{"铣床", {2009, 12, 1}, "报废", "", ""}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.failure, addAssets(m_reg, c.assets, "导入", nullptr, c.disposals).failure)
        << c.what;
    EXPECT_EQ(std::vector<std::string>{"打印机"}, names()) << c.what;
  }
  // A stop asked for while storing leaves the register as it was, also in
  // the midst of a long list, encoded on a thread of its own while the
  // register's indexes wait to be made again.
  const std::vector<AssetFields> many = [] {
    std::vector<AssetFields> list;
    for (int n = 0; n < 2000; ++n) {
      list.push_back({"电子设备", Date{2010, 1, 1}, std::nullopt, "资产" + std::to_string(n), "1",
                      "100", n % 6 + 1});
    }
    return list;
  }();
  for (const std::vector<AssetFields>* list : {&good, &many}) {
    WorkProgress progress([&](int percent) {
      if (percent >= 50) progress.requestStop();
    });
    EXPECT_EQ(Failure::Stopped, addAssets(m_reg, *list, "导入", &progress).failure);
    EXPECT_EQ(std::vector<std::string>{"打印机"}, names());
    std::vector<LogEntry> log;
    ASSERT_TRUE(readChangeLog(m_reg, {}, log).ok());
    EXPECT_EQ(1u, log.size()) << "only the fixture's add";
    EXPECT_EQ(std::vector<std::string>{"2"},
              m_reg.db().readAll(
                  "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = '记录表'",
                  false));
  }
}

// The header with the plan columns after the asset's (the disposal's may be
// left out of a file).
std::vector<std::string> planHeader() {
  std::vector<std::string> header = kHeader;
  header.insert(header.end(), planCaptions().begin(), planCaptions().end());
  return header;
}

// 扫描仪, 电子设备 at 1,000.00, with the plan cells given.
std::vector<std::string> scannerWith(const PlanCells& cells) {
  std::vector<std::string> row = {"电子设备", "2010-01-05", "2010-02-01", "扫描仪",
                                  "1",        "1,000.00",   "财务部"};
  row.insert(row.end(), cells.begin(), cells.end());
  return row;
}

TEST_F(ImportTest, AListWithoutThePlanColumnsLeavesEachAssetToItsCategory) {
  ASSERT_TRUE(storeCategorySettings(m_reg, "电子设备",
                                    {"电子设备", "3", 450, DepreciationMethod::SumOfYears}, false)
                  .ok());
  for (const std::vector<std::string>& header : {kHeader, planHeader()}) {
    std::vector<std::string> row = scannerWith({});
    row.resize(header.size());
    const ImportPlan p = plan(table(header, {row}));
    ASSERT_TRUE(p.ok()) << describe(p.problems.front());
    ASSERT_EQ(1u, p.assets.size());
    EXPECT_FALSE(p.assets[0].plan) << header.size();
    EXPECT_FALSE(p.assets[0].opening) << header.size();
    EXPECT_TRUE(p.ignoredColumns.empty());
  }
  const ImportPlan p = plan(table(kHeader, {scannerWith({})}));
  ASSERT_TRUE(addAssets(m_reg, p.assets, "导入").ok());
  AssetPlan taken;
  ASSERT_TRUE(readAssetPlan(m_reg, "扫描仪", taken).ok());
  EXPECT_EQ((AssetPlan{3, 450, DepreciationMethod::SumOfYears}), taken);
}

TEST_F(ImportTest, ThePlanColumnsGiveTheAssetsOwnPlanAndOpeningBalance) {
  using M = DepreciationMethod;
  const struct {
    PlanCells cells;
    std::optional<AssetPlan> plan;
    std::optional<OpeningBalance> opening;
  } cases[] = {
      {{}, std::nullopt, std::nullopt},
      {{"8", "4.5", "双倍余额递减法", "", "", ""}, AssetPlan{8, 450, M::DoubleDeclining}, {}},
      // An empty plan cell beside filled ones takes the category's value (5, 10 %).
      {{"8", "", "", "", "", ""}, AssetPlan{8, 1000, M::StraightLine}, {}},
      {{"", "0", "年数总和法", "", "", ""}, AssetPlan{5, 0, M::SumOfYears}, {}},
      {{"", "", "", "2012-03", "120.50", "7"},
       std::nullopt,
       OpeningBalance{{2012, 3, 1}, 12050, 7}},
      {{"3", "10", "年限平均法", "2012年3月", "900.00", "36"},
       AssetPlan{3, 1000, M::StraightLine},
       OpeningBalance{{2012, 3, 1}, 90000, 36}},
  };
  for (const auto& c : cases) {
    const ImportPlan p = plan(table(planHeader(), {scannerWith(c.cells)}));
    ASSERT_TRUE(p.ok()) << c.cells[0] << c.cells[3] << ": " << describe(p.problems.front());
    ASSERT_EQ(1u, p.assets.size());
    EXPECT_EQ(c.plan, p.assets[0].plan) << c.cells[0] << c.cells[1] << c.cells[2];
    EXPECT_EQ(c.opening, p.assets[0].opening) << c.cells[3] << c.cells[4] << c.cells[5];
  }
}

TEST_F(ImportTest, AFaultyPlanValueIsListedNamingItsColumn) {
  const struct {
    PlanCells cells;
    std::vector<std::string> problems;
  } cases[] = {
      {{"0", "", "", "", "", ""}, {"第 2 行，使用年限：应为 1 到 100 的整数，如 5"}},
      {{"5.5", "", "", "", "", ""}, {"第 2 行，使用年限：应为 1 到 100 的整数，如 5"}},
      {{"", "100", "", "", "", ""},
       {"第 2 行，残值率：应为 0 到 99.99 之间的百分数，最多两位小数，如 10 或 4.5"}},
      {{"", "", "直线法", "", "", ""},
       {"第 2 行，折旧方法：应为年限平均法、双倍余额递减法或年数总和法"}},
      {{"", "", "", "", "100", "3"},
       {"第 2 行，期初月份：未填写（填写了期初信息的资产须有期初月份）"}},
      {{"", "", "", "2012-13", "100", "3"},
       {"第 2 行，期初月份：月份格式不正确，请按 2024-05、2024/5 或 2024年5月 填写"}},
      {{"", "", "", "2012-03", "", "x"},
       {"第 2 行，期初累计折旧：未填写", "第 2 行，期初已提月数：应为不小于 0 的整数，如 24"}},
      {{"", "", "", "2012-03", "1.234", "-1"},
       {"第 2 行，期初累计折旧：应为金额，如 1,200.50",
        "第 2 行，期初已提月数：应为不小于 0 的整数，如 24"}},
      // 1,000.00 at 10 % leaves 900.00 to charge, in 60 months at 电子设备's 5 years.
      {{"", "", "", "2012-03", "900.01", "3"}, {"第 2 行，期初累计折旧：不能超过原值减残值"}},
      {{"", "", "", "2012-03", "100", "61"}, {"第 2 行，期初已提月数：不能超过使用年限的月数"}},
      {{"2", "20", "", "2012-03", "900", "10"}, {"第 2 行，期初累计折旧：不能超过原值减残值"}},
      {{"", "", "", "2012-03", "100", "60"},
       {"第 2 行，期初已提月数：已满使用年限，期初累计折旧应等于原值减残值"}},
  };
  for (const auto& c : cases) {
    const ImportPlan p = plan(table(planHeader(), {scannerWith(c.cells)}));
    std::vector<std::string> told;
    for (const ImportProblem& problem : p.problems) told.push_back(describe(problem));
    EXPECT_EQ(c.problems, told) << c.cells[0] << c.cells[1] << c.cells[2] << c.cells[3]
                                << c.cells[4] << c.cells[5];
    EXPECT_TRUE(p.assets.empty());
  }
}

// Every asset is listed with its plan: its own, or the one its stored amount
// implies; the opening cells only where it has one.
TEST_F(ImportTest, TheListCarriesEachAssetsPlanAndOpeningBalance) {
  ASSERT_TRUE(addAsset(m_reg, {"生产设备", Date{2010, 1, 10}, std::nullopt, "车床", "1", "12000", 4,
                               AssetPlan{8, 450, DepreciationMethod::DoubleDeclining},
                               OpeningBalance{{2012, 3, 1}, 120050, 7}})
                  .ok());
  ASSERT_TRUE(
      addAsset(m_reg, {"运输设备", Date{2010, 1, 10}, std::nullopt, "货车", "1", "9000", 4}).ok());
  // 货车 as an older version stored it: no row of its own.
  ASSERT_TRUE(m_reg.db().execute("DELETE FROM 资产折旧 WHERE 固定资产名称 = ?", {"货车"}));
  TextTable list;
  ASSERT_TRUE(readAssetList(m_reg, list).ok());
  ASSERT_EQ(3u, list.rows.size());
  const std::vector<PlanCells> expected = {
      {"5", "10", "年限平均法", "", "", ""},
      {"8", "4.5", "双倍余额递减法", "2012-03", "1,200.50", "7"},
      {"5", "10", "年限平均法", "", "", ""}};
  for (std::size_t r = 0; r < expected.size(); ++r) {
    const std::vector<std::string>& cells = list.rows[r].cells;
    ASSERT_EQ(list.header.size(), cells.size());
    EXPECT_EQ(std::vector<std::string>(expected[r].begin(), expected[r].end()),
              std::vector<std::string>(cells.end() - kTaxColumns - kPlanColumns,
                                       cells.end() - kTaxColumns))
        << r;
  }
}

// Each asset's tax settings go out with the list and come back into a new
// register as they were; a list without the columns leaves none.
TEST_F(ImportTest, TaxSettingsComeBackWithTheListIntoANewRegister) {
  AssetFields laptop{"电子设备", Date{2023, 12, 5}, Date{2023, 12, 1}, "笔记本电脑", "1", "4800",
                     2};
  laptop.tax = AssetTax{true, 450'000};
  AssetFields lathe{"生产设备", Date{2020, 3, 1}, Date{2020, 4, 1}, "车床", "1", "12000", 4};
  lathe.tax = AssetTax{false, 1'100'000};
  ASSERT_TRUE(addAsset(m_reg, laptop).ok());
  ASSERT_TRUE(addAsset(m_reg, lathe).ok());
  TextTable list;
  ASSERT_TRUE(readAssetList(m_reg, list).ok());
  ASSERT_EQ(3u, list.rows.size());
  const std::vector<std::vector<std::string>> tails = {
      {"否", ""}, {"是", "4,500.00"}, {"否", "11,000.00"}};
  for (std::size_t r = 0; r < tails.size(); ++r) {
    const std::vector<std::string>& cells = list.rows[r].cells;
    EXPECT_EQ(tails[r], std::vector<std::string>(cells.end() - kTaxColumns, cells.end())) << r;
  }

  // 打印机 was stored without the 计提日期 an import requires.
  list.rows[0].cells[2] = "2010-02-01";
  Register fresh;
  ASSERT_EQ("", schema::createDatabase(m_dir.file("fresh.sdb"), {"123456", {}}).error);
  ASSERT_TRUE(fresh.open(m_dir.file("fresh.sdb")).ok());
  ImportPlan planned;
  ASSERT_TRUE(planImport(fresh, list, planned).ok());
  ASSERT_TRUE(planned.ok()) << describe(planned.problems.front());
  ASSERT_TRUE(addAssets(fresh, planned.assets, "导入").ok());
  for (const char* name : {"打印机", "笔记本电脑", "车床"}) {
    AssetTax had, got;
    ASSERT_TRUE(readAssetTax(m_reg, name, had).ok());
    ASSERT_TRUE(readAssetTax(fresh, name, got).ok());
    EXPECT_EQ(had, got) << name;
  }
  std::vector<LogEntry> log;
  ASSERT_TRUE(readChangeLog(fresh, "笔记本电脑", log).ok());
  ASSERT_EQ(1u, log.size());
  EXPECT_NE(std::string::npos, log[0].details.find("；一次性扣除：是；计税基础：4,500.00"))
      << log[0].details;

  // An older list without the columns, and one with them empty: no
  // settings (the names changed, as the new register holds the assets).
  TextTable without = list, empty = list;
  without.header.resize(list.header.size() - kTaxColumns);
  for (std::size_t r = 0; r < list.rows.size(); ++r) {
    std::vector<std::string>& cut = without.rows[r].cells;
    cut.resize(without.header.size());
    cut[3] += "甲";
    std::vector<std::string>& cleared = empty.rows[r].cells;
    std::fill(cleared.end() - kTaxColumns, cleared.end(), "");
    cleared[3] += "乙";
  }
  for (const TextTable* older : {&without, &empty}) {
    ImportPlan p;
    ASSERT_TRUE(planImport(fresh, *older, p).ok());
    ASSERT_TRUE(p.ok()) << describe(p.problems.front());
    ASSERT_EQ(3u, p.assets.size());
    for (const AssetFields& asset : p.assets) EXPECT_EQ(std::nullopt, asset.tax) << asset.name;
  }
}

TEST_F(ImportTest, AFaultyTaxCellIsListedNamingItsColumn) {
  const std::string refused =
      "“扫描仪”不能一次性扣除：原值不超过5,000.00元的资产，或2018年1月1日至2027年12月31日"
      "投入使用、原值不超过5,000,000.00元的设备（房屋、建筑物除外），才能一次性扣除！";
  const struct {
    const char* received;
    const char* cost;
    TaxCells cells;
    std::vector<std::string> problems;
    std::optional<AssetTax> tax;  // when planned
  } cases[] = {
      {"2020-01-05", "9,000.00", {"是", "8,000"}, {}, AssetTax{true, 800'000}},
      {"2020-01-05", "9,000.00", {"否", ""}, {}, AssetTax{}},
      {"2020-01-05", "9,000.00", {"", "0"}, {}, AssetTax{false, 0}},
      {"2020-01-05", "9,000.00", {"yes", ""}, {"第 2 行，一次性扣除：须为“是”或“否”"}, {}},
      {"2020-01-05",
       "9,000.00",
       {"", "-100"},
       {"第 2 行，计税基础：须为不小于零的金额，如 1,200.50"},
       {}},
      {"2020-01-05",
       "9,000.00",
       {"否", "1.234"},
       {"第 2 行，计税基础：须为不小于零的金额，如 1,200.50"},
       {}},
      // Before 2018 and above 5,000.00: no deduction; up to 5,000.00: any year.
      {"2017-06-01", "9,000.00", {"是", ""}, {"第 2 行，一次性扣除：" + refused}, {}},
      {"2017-06-01", "5,000.00", {"是", ""}, {}, AssetTax{true, {}}},
      // Both cells at fault: each is named.
      {"2017-06-01",
       "9,000.00",
       {"是", "x"},
       {"第 2 行，一次性扣除：" + refused, "第 2 行，计税基础：须为不小于零的金额，如 1,200.50"},
       {}},
  };
  std::vector<std::string> header = kHeader;
  header.insert(header.end(), {"一次性扣除", "计税基础"});
  for (const auto& c : cases) {
    std::vector<std::string> row = {"电子设备", c.received, "2020-02-01", "扫描仪",
                                    "1",        c.cost,     "财务部"};
    row.insert(row.end(), c.cells.begin(), c.cells.end());
    const ImportPlan p = plan(table(header, {row}));
    std::vector<std::string> told;
    for (const ImportProblem& problem : p.problems) told.push_back(describe(problem));
    EXPECT_EQ(c.problems, told) << c.received << " " << c.cells[0] << " " << c.cells[1];
    if (c.problems.empty()) {
      ASSERT_EQ(1u, p.assets.size());
      EXPECT_EQ(c.tax, p.assets[0].tax) << c.cells[0] << " " << c.cells[1];
    } else {
      EXPECT_TRUE(p.assets.empty());
    }
  }
}

}  // namespace
}  // namespace fa
