#include "maintenance/CategoryPage.h"

#include <sqlite3.h>

#include "maintenance/PlanBoxes.h"
#include "register/AssetPlans.h"
#include "register/ChangeLog.h"
#include "testing/MainWindowFixture.h"

namespace fa {
namespace {

using test::assetColumn;
using test::DatabaseRows;

class CategoryPageTest : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    openPage(kCategoryPage);
  }

  QStringList listed() const {
    QComboBox* box = control<QComboBox>("组合框4");
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
  }

  // Chooses a category, types its new name and years and stores them; the
  // questions get the answers given, in turn.
  void store(const QString& category, const QString& name, const QString& years,
             std::deque<Answer> answers) {
    choose("组合框4", category);
    type("编辑框5", name);
    type("编辑框6", years);
    messages.shown.clear();
    messages.answers = std::move(answers);
    click("修改类别");
  }
  void store(const QString& category, const QString& name, const QString& years, Answer answer) {
    store(category, name, years, std::deque<Answer>{answer});
  }

  // Chooses a category, types its years, rate and method and stores them.
  void storePlan(const char* category, const char* years, const QString& rate, const char* method,
                 std::deque<Answer> answers) {
    choose("组合框4", category);
    type("编辑框6", years);
    type("类别残值率框", rate);
    choose("类别折旧方法框", method);
    messages.shown.clear();
    messages.answers = std::move(answers);
    click("修改类别");
  }
};

// The question of a store that changes a category's years, rate or method.
Message applyQuestion(const QString& category) {
  return {QStringLiteral(
              "类别“%1”的使用年限、残值率或折旧方法已修改。该类别现有的资产也采用新的设置吗？\n"
              "选“是”将按新的设置重新计算这些资产的折旧；选“否”则现有资产不变，"
              "只有以后添加的资产采用新的设置。")
              .arg(category),
          "系统提问", MessageIcon::Question, MessageButtons::YesNo, Answer::No};
}

Message onlyNewAssets(const QString& category) {
  return {QStringLiteral("类别“%1”的设置已保存。现有资产的使用年限、残值率和折旧方法不变，"
                         "只有以后添加的资产采用新的设置。")
              .arg(category),
          "系统信息", MessageIcon::Information};
}

TEST_F(CategoryPageTest, ChoosingACategoryShowsItsNameAndYears) {
  const struct {
    const char* category;
    const char* years;
  } cases[] = {{"生产设备", "10"}, {"运输设备", "5"}, {"电子设备", "5"}};
  for (const auto& c : cases) {
    choose("组合框4", c.category);
    EXPECT_EQ(c.category, text("编辑框5"));
    EXPECT_EQ(c.years, text("编辑框6")) << c.category;
  }
}

TEST_F(CategoryPageTest, StoreWritesNameAndYearsAndRefillsTheList) {
  DatabaseRows expected = databaseRows();
  store("生产设备", "机加工设备", "12", {Answer::Yes, Answer::No});

  EXPECT_EQ((std::vector<Message>{confirmSaveQuestion(), applyQuestion("机加工设备"),
                                  onlyNewAssets("机加工设备")}),
            messages.shown);
  expected.at("类别")[1] = {"'机加工设备'", "'12'"};
  // Stored assets keep their category text.
  EXPECT_EQ(expected, databaseRows());
  EXPECT_EQ((QStringList{"电子设备", "机加工设备", "运输设备"}), listed());
  EXPECT_EQ(-1, control<QComboBox>("组合框4")->currentIndex());
  EXPECT_EQ("机加工设备", text("编辑框5"));
  EXPECT_EQ("12", text("编辑框6"));
}

TEST_F(CategoryPageTest, StoreNotConfirmedChangesNothingButRefillsTheList) {
  const DatabaseRows before = databaseRows();
  store("生产设备", "机加工设备", "12", Answer::No);

  EXPECT_EQ(std::vector<Message>{confirmSaveQuestion()}, messages.shown);
  EXPECT_EQ(before, databaseRows());
  EXPECT_EQ(-1, control<QComboBox>("组合框4")->currentIndex());
  EXPECT_EQ((QStringList{"电子设备", "生产设备", "运输设备"}), listed());
}

TEST_F(CategoryPageTest, AStoreThatAnotherCopyHoldsOffIsToldAndLeavesNoLockBehind) {
  const Message notWritten{
      "数据未能写入数据库！数据库可能正被另一个程序使用或无法写入，请稍后再试。", "注意：",
      MessageIcon::Exclamation};
  const struct {
    const char* what;
    bool writing;  // else reading, which holds off only the commit
  } cases[] = {{"the other copy writes", true}, {"the other copy reads", false}};
  for (const auto& c : cases) {
    // Both give up on a lock after 20 ms instead of the usual five seconds.
    SqliteDB other;
    ASSERT_TRUE(other.open(dir.file("test.sdb")));
    sqlite3_busy_timeout(other.connection().get(), 20);
    sqlite3_busy_timeout(session.assetRegister.db().connection().get(), 20);
    const DatabaseRows before = databaseRows();
    SqliteDataset reading;
    if (c.writing) {
      ASSERT_TRUE(other.execute("BEGIN IMMEDIATE")) << c.what;
    } else {
      reading = other.query("SELECT * FROM 类别");
      ASSERT_TRUE(reading.next()) << c.what;
    }
    store("生产设备", "机加工设备", "12", {Answer::Yes, Answer::Yes});
    EXPECT_EQ(
        (std::vector<Message>{confirmSaveQuestion(), applyQuestion("机加工设备"), notWritten}),
        messages.shown)
        << c.what;
    EXPECT_EQ((QStringList{"电子设备", "生产设备", "运输设备"}), listed()) << c.what;
    if (c.writing) {
      ASSERT_TRUE(other.execute("COMMIT"));
    }
    reading.close();
    EXPECT_EQ(before, databaseRows()) << c.what;
    EXPECT_TRUE(other.execute("UPDATE 类别 SET 有效期限 = 有效期限")) << c.what << ": locked";
  }
}

TEST_F(CategoryPageTest, AnUnstorableNameIsRefusedBeforeAsking) {
  const DatabaseRows before = databaseRows();
  store("生产设备", "机加工😀", "12", Answer::Yes);

  const Message refusal{"当前类别中有本系统无法保存的字符（如表情符号）！请修改后再保存。",
                        "注意：", MessageIcon::Exclamation};
  EXPECT_EQ(std::vector<Message>{refusal}, messages.shown);
  EXPECT_EQ(before, databaseRows());
  EXPECT_EQ("生产设备", comboText("组合框4")) << "kept for the correction";
}

TEST_F(CategoryPageTest, AddAndDeleteOnlyTellTheLimit) {
  const DatabaseRows before = databaseRows();
  for (const char* button : {"添加类别", "删除类别"}) {
    messages.shown.clear();
    click(button);
    const Message limit{"该版本只支持添加三个资产类别！如果需要可以定做！", "提示：",
                        MessageIcon::Information};
    EXPECT_EQ(std::vector<Message>{limit}, messages.shown) << button;
    EXPECT_EQ(before, databaseRows()) << button;
  }
}

TEST_F(CategoryPageTest, ARenamedCategoryKeepsItsAssetsAndNamesItsTotalsAtTheNextRecompute) {
  store("电子设备", "电子产品", "5", Answer::Yes);
  openPage(0);
  click("刷新显示");

  const std::vector<std::string> names = gridNames(0);
  ASSERT_LE(3u, names.size());
  EXPECT_EQ((std::vector<std::string>{"笔记本电脑", "打印机", "旧显示器"}),
            std::vector<std::string>(names.begin(), names.begin() + 3));
  // The first of the two rows of the other categories' totals.
  for (int g : {1, 2}) {
    const Grid& grid = window->schedule().grid(g);
    EXPECT_EQ("电子产品合计：", grid.text(grid.rowCount() - 3, 0)) << "grid " << g;
  }
  EXPECT_EQ("电子产品", comboText("组合框1"));
}

TEST_F(CategoryPageTest, AssetsAddedUnderANewNameFollowAFurtherRename) {
  store("电子设备", "电子产品", "5", Answer::Yes);
  openPage(kRecordPage);
  choose("组合框2", "电子产品");
  type("编辑框1", "2024年5月17日");
  type("编辑框10", "2024年6月1日");
  type("编辑框2", "扫描仪");
  type("编辑框3", "1");
  type("编辑框4", "2000");
  click("按钮3");
  ASSERT_EQ("添加成功", labelText("标签10"));

  openPage(kCategoryPage);
  DatabaseRows expected = databaseRows();
  store("电子产品", "办公电子", "5", Answer::Yes);
  expected.at("类别")[0] = {"'办公电子'", "'5'"};
  expected.at("记录表").back()[assetColumn("资产类别")] = "'办公电子'";
  EXPECT_EQ(expected, databaseRows()) << "the seeded assets keep 电子设备";

  openPage(0);
  click("刷新显示");
  EXPECT_EQ(4, window->schedule().assetCount(0));
  EXPECT_EQ("扫描仪", window->schedule().grid(0).text(5, 0));
}

TEST_F(CategoryPageTest, ChoosingACategoryShowsItsRateAndMethod) {
  ASSERT_TRUE(storeCategorySettings(session.assetRegister, "运输设备",
                                    {"运输设备", "8", 450, DepreciationMethod::SumOfYears}, false)
                  .ok());
  const struct {
    const char* category;
    const char* years;
    const char* rate;
    const char* method;
  } cases[] = {{"运输设备", "8", "4.5", "年数总和法"}, {"生产设备", "10", "10", "年限平均法"}};
  for (const auto& c : cases) {
    choose("组合框4", c.category);
    EXPECT_EQ(c.years, text("编辑框6")) << c.category;
    EXPECT_EQ(c.rate, text("类别残值率框")) << c.category;
    EXPECT_EQ(c.method, comboText("类别折旧方法框")) << c.category;
  }
}

// The stored settings are the defaults of new assets; the category's assets
// take them only when the operator says so, and are told either way.
TEST_F(CategoryPageTest, AStoredPlanAsksWhetherTheExistingAssetsTakeIt) {
  const AssetPlan newPlan{12, 500, DepreciationMethod::DoubleDeclining};
  const struct {
    Answer answer;
    Message told;
    std::optional<AssetPlan> lathe;  // 车床's own plan afterwards
  } cases[] = {
      {Answer::No, onlyNewAssets("生产设备"), std::nullopt},
      {Answer::Yes,
       {"类别“生产设备”的设置已保存，该类别的 1 项资产已采用新的使用年限、残值率和折旧方法，"
        "其折旧已重新计算。",
        "系统信息", MessageIcon::Information},
       newPlan},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer == Answer::Yes ? "yes" : "no");
    startOver();
    openPage(kCategoryPage);
    const DatabaseRows before = databaseRows();
    storePlan("生产设备", "12", "5", "双倍余额递减法", {Answer::Yes, c.answer});

    EXPECT_EQ((std::vector<Message>{confirmSaveQuestion(), applyQuestion("生产设备"), c.told}),
              messages.shown);
    EXPECT_EQ(c.told.text, labelText("状态栏"));
    CategorySettings stored;
    ASSERT_EQ(1, readCategorySetting(session.assetRegister, "生产设备", stored).rows);
    EXPECT_EQ("12", stored.years);
    EXPECT_EQ(500, stored.residualRate);
    EXPECT_EQ(DepreciationMethod::DoubleDeclining, stored.method);
    std::optional<AssetPlan> lathe;
    ASSERT_TRUE(readOwnAssetPlan(session.assetRegister, "车床", lathe).ok());
    EXPECT_EQ(c.lathe, lathe);
    // Taken, the plan rewrites the asset's stored monthly amount and shows at once.
    const std::vector<std::string> row = databaseRows().at("记录表")[3];
    const std::string& monthly = row[test::assetColumn("月折旧额2")];
    if (c.lathe) {
      EXPECT_NE(before.at("记录表")[3][test::assetColumn("月折旧额2")], monthly);
      EXPECT_NEAR(120000 * 0.95 / 12 / 12, std::stod(monthly), 1e-9);
    } else {
      EXPECT_EQ(before.at("记录表")[3], row);
    }
    std::vector<LogEntry> log;
    ASSERT_TRUE(readChangeLog(session.assetRegister, "生产设备", log).ok());
    const bool logged = std::any_of(log.begin(), log.end(), [](const LogEntry& e) {
      return e.details.find("残值率：10% → 5%") != std::string::npos;
    });
    EXPECT_TRUE(logged) << "the category's change is in the log";
  }
}

// An asset whose opening balance the new settings would not let stand keeps
// the whole store from happening, and the message says why.
TEST_F(CategoryPageTest, SettingsAnAssetsOpeningBalanceCannotTakeAreNotStored) {
  // 车床: 120,000.00 at 10 %, so 108,000.00 may stand before its residual;
  // at 20 % no more than 96,000.00 may.
  ASSERT_TRUE(
      storeOpeningBalance(session.assetRegister, "车床", {{2024, 1, 1}, 10000000, 60}).ok());
  const DatabaseRows before = databaseRows();
  storePlan("生产设备", "10", "20", "年限平均法", {Answer::Yes, Answer::Yes});

  const Message refused{
      "类别“生产设备”的设置未保存！该类别有资产的期初数与新的设置不符：期初累计折旧不能超过原值减残"
      "值。"
      "请先修改该资产的期初数，或选“否”只让以后添加的资产采用新的设置。",
      "注意：", MessageIcon::Exclamation};
  EXPECT_EQ((std::vector<Message>{confirmSaveQuestion(), applyQuestion("生产设备"), refused}),
            messages.shown);
  EXPECT_EQ(before, databaseRows());
  CategorySettings stored;
  ASSERT_TRUE(readCategorySetting(session.assetRegister, "生产设备", stored).ok());
  EXPECT_EQ(kDefaultResidualRate, stored.residualRate) << "unchanged";
}

TEST_F(CategoryPageTest, ABadRateIsRefusedBeforeAskingWithTheFocusOnIt) {
  for (const char* rate : {"100", "9.999", "十", ""}) {
    SCOPED_TRACE(rate);
    const DatabaseRows before = databaseRows();
    storePlan("生产设备", "12", QString::fromUtf8(rate), "年数总和法", {Answer::Yes});

    EXPECT_EQ(std::vector<Message>{badRateMessage()}, messages.shown);
    EXPECT_EQ(control<QWidget>("类别残值率框"), window->focusWidget());
    EXPECT_EQ(before, databaseRows());
    EXPECT_EQ("生产设备", comboText("组合框4")) << "kept for the correction";
  }
}

}  // namespace
}  // namespace fa
