#include "maintenance/CategoryPage.h"

#include <sqlite3.h>

#include "maintenance/PlanBoxes.h"
#include "register/AssetPlans.h"
#include "register/ChangeLog.h"
#include "register/TaxSettings.h"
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

  // The tax boxes as the operator fills them (the category already chosen).
  struct TaxBoxes {
    const char* taxClass;
    const char* years;
    const char* method;
    const char* rate;
  };
  void setTax(const TaxBoxes& boxes) {
    choose("税收分类框", QString::fromUtf8(boxes.taxClass));
    type("税收年限框", QString::fromUtf8(boxes.years));
    choose("税收方法框", QString::fromUtf8(boxes.method));
    type("税收残值率框", QString::fromUtf8(boxes.rate));
  }
  void expectTax(const TaxBoxes& want, const std::string& what) {
    EXPECT_EQ(want.taxClass, comboText("税收分类框")) << what;
    EXPECT_EQ(want.years, text("税收年限框")) << what;
    EXPECT_EQ(want.method, comboText("税收方法框")) << what;
    EXPECT_EQ(want.rate, text("税收残值率框")) << what;
  }
  QString yearsPlaceholder() const { return control<QLineEdit>("税收年限框")->placeholderText(); }
};

inline constexpr const char* kMachinery = "飞机、火车、轮船、机器、机械和其他生产设备";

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

TEST_F(CategoryPageTest, ChoosingACategoryShowsItsTaxSettings) {
  ASSERT_TRUE(storeCategoryTax(session.assetRegister, "运输设备",
                               {TaxClass::Other, 8, DepreciationMethod::SumOfYears, 500})
                  .ok());
  const struct {
    const char* category;
    TaxBoxes shown;
    const char* placeholder;
  } cases[] = {
      {"电子设备", {"电子设备", "", "年限平均法", ""}, "默认3年"},
      {"生产设备", {kMachinery, "", "年限平均法", ""}, "默认10年"},
      {"运输设备", {"其他", "8", "年数总和法", "5"}, "同账面年限"},
      {"电子设备", {"电子设备", "", "年限平均法", ""}, "默认3年"},
  };
  for (const auto& c : cases) {
    choose("组合框4", c.category);
    expectTax(c.shown, c.category);
    EXPECT_EQ(c.placeholder, yearsPlaceholder()) << c.category;
  }
}

TEST_F(CategoryPageTest, ChoosingATaxClassNamesItsMinimumYearsAsThePlaceholder) {
  choose("组合框4", "电子设备");
  const struct {
    const char* taxClass;
    const char* placeholder;
  } cases[] = {{"房屋、建筑物", "默认20年"},
               {"飞机、火车、轮船以外的运输工具", "默认4年"},
               {"其他", "同账面年限"},
               {"电子设备", "默认3年"}};
  for (const auto& c : cases) {
    choose("税收分类框", c.taxClass);
    EXPECT_EQ(c.placeholder, yearsPlaceholder()) << c.taxClass;
  }
}

// The tax settings are stored after the books' by the same 修改, under the
// category's new name, and the message says what was stored; they are
// charged to every asset of the category, so nothing is asked about them.
TEST_F(CategoryPageTest, AStoreWritesTheTaxSettingsAndSaysWhatItStored) {
  const QString furnitureStored = QStringLiteral(
      "类别“电子设备”的税收设置已保存（税收分类：与生产经营活动有关的器具、工具、家具等；"
      "税收年限：6；税收方法：双倍余额递减法；税收残值率：5%），该类别资产的税收折旧按新的设置"
      "计算。");
  const struct {
    const char* what;
    const char* category;
    const char* name;   // typed into 编辑框5
    const char* years;  // the books'
    TaxBoxes tax;
    std::deque<Answer> answers;
    std::vector<Message> told;
    int rows;  // of the tax settings under the new name
    CategoryTax stored;
  } cases[] = {
      {"the tax settings alone",
       "电子设备",
       "电子设备",
       "5",
       {"与生产经营活动有关的器具、工具、家具等", "6", "双倍余额递减法", "5"},
       {Answer::Yes},
       {confirmSaveQuestion(), {furnitureStored, "系统信息", MessageIcon::Information}},
       1,
       {TaxClass::Furniture, 6, DepreciationMethod::DoubleDeclining, 500}},
      {"with a rename and the books' years",
       "生产设备",
       "机加工设备",
       "12",
       {kMachinery, "8", "年限平均法", ""},
       {Answer::Yes, Answer::No},
       {confirmSaveQuestion(),
        applyQuestion("机加工设备"),
        {onlyNewAssets("机加工设备").text +
             QStringLiteral("税收设置已保存（税收分类：%1；税收年限：8；税收方法：年限平均法；"
                            "税收残值率：同账面），该类别资产的税收折旧按新的设置计算。")
                 .arg(QString::fromUtf8(kMachinery)),
         "系统信息", MessageIcon::Information}},
       1,
       {TaxClass::Machinery, 8, DepreciationMethod::StraightLine, std::nullopt}},
      {"the books' years alone: the defaults are not written",
       "运输设备",
       "运输设备",
       "6",
       {"飞机、火车、轮船以外的运输工具", "", "年限平均法", ""},
       {Answer::Yes, Answer::No},
       {confirmSaveQuestion(), applyQuestion("运输设备"), onlyNewAssets("运输设备")},
       0,
       defaultCategoryTax("运输设备")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startOver();
    openPage(kCategoryPage);
    choose("组合框4", c.category);
    type("编辑框5", QString::fromUtf8(c.name));
    type("编辑框6", c.years);
    setTax(c.tax);
    messages.shown.clear();
    messages.answers = c.answers;
    click("修改类别");

    EXPECT_EQ(c.told, messages.shown);
    EXPECT_EQ(c.told.back().text, labelText("状态栏"));
    CategoryTax stored;
    EXPECT_EQ(c.rows, readCategoryTax(session.assetRegister, c.name, stored).rows);
    EXPECT_EQ(c.stored, stored);
    std::vector<LogEntry> log;
    ASSERT_TRUE(readChangeLog(session.assetRegister, c.name, log).ok());
    const bool logged = std::any_of(log.begin(), log.end(), [](const LogEntry& e) {
      return e.details.find("税收年限") != std::string::npos;
    });
    EXPECT_EQ(c.rows == 1, logged) << "the tax settings' change is in the log";
  }
}

// A tax box the rules refuse stops the whole store before anything is asked
// or written: neither the books' settings nor the tax ones reach the file.
TEST_F(CategoryPageTest, ARefusedTaxSettingWritesNothingAndPutsTheFocusOnItsBox) {
  const Message badRate = badTaxRateMessage();
  const auto refusal = [](const char* text) {
    return Message{QString::fromUtf8(text), "注意：", MessageIcon::Exclamation};
  };
  const struct {
    TaxBoxes typed;
    const char* box;
    Message message;
  } cases[] = {
      {{kMachinery, "2", "年限平均法", ""},
       "税收年限框",
       refusal("税收年限不能少于飞机、火车、轮船、机器、机械和其他生产设备最低折旧年限10年的60%"
               "（至少6年）！")},
      {{"电子设备", "1", "年限平均法", ""},
       "税收年限框",
       refusal("税收年限不能少于电子设备最低折旧年限3年的60%（至少2年）！")},
      {{"其他", "0", "年限平均法", ""}, "税收年限框", refusal("税收年限至少为1年！")},
      {{"其他", "101", "年限平均法", ""}, "税收年限框", refusal("税收年限不能超过100年！")},
      {{kMachinery, "6", "年限平均法", "100"}, "税收残值率框", badRate},
      {{kMachinery, "", "年数总和法", "4.555"}, "税收残值率框", badRate},
      {{kMachinery, "", "年数总和法", "同账面"}, "税收残值率框", badRate},
  };
  const std::string before = test::readFile(dir.file("test.sdb"));
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.typed.taxClass << " " << c.typed.years << " " << c.typed.rate);
    // A rename, new years and a new rate that a store would write first.
    choose("组合框4", "生产设备");
    type("编辑框5", "机加工设备");
    type("编辑框6", "12");
    type("类别残值率框", "5");
    setTax(c.typed);
    messages.shown.clear();
    messages.answers = {Answer::Yes, Answer::Yes};
    click("修改类别");

    EXPECT_EQ(std::vector<Message>{c.message}, messages.shown);
    EXPECT_EQ(control<QWidget>(c.box), window->focusWidget());
    EXPECT_TRUE(before == test::readFile(dir.file("test.sdb"))) << "the file is unchanged";
    EXPECT_EQ("生产设备", comboText("组合框4")) << "kept for the correction";
    expectTax(c.typed, "kept as typed");
  }
}

// The strips sit below the band where no page shows anything, inside the
// window at its design size, and show only with the page.
TEST_F(CategoryPageTest, TheTaxStripsShowOnlyWithThePageAndOverlapNothing) {
  auto* band = control<TabBand>("选择夹1");
  const QStringList strips{"类别税收栏", "类别税收方法栏"};
  for (int page = 0; page < 6; ++page) {
    band->setCurrentPage(page);
    for (const QString& strip : strips) {
      EXPECT_EQ(page == kCategoryPage, control<QWidget>(strip.toUtf8())->isVisible())
          << strip.toStdString() << " on page " << page;
    }
  }
  band->setCurrentPage(kCategoryPage);
  // What an empty box stands for is read whole, the longest of each box.
  choose("组合框4", "运输设备");
  choose("税收分类框", "其他");
  for (const char* box : {"税收年限框", "税收残值率框"}) {
    const QLineEdit* edit = control<QLineEdit>(box);
    // The frame and the text margins take four pixels each side.
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->placeholderText()) + 8, edit->width())
        << box;
  }
  std::vector<std::pair<QString, QRect>> shown;
  for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (w->isVisible()) shown.emplace_back(w->objectName(), w->geometry());
  }
  for (const QString& strip : strips) {
    QWidget* frame = control<QWidget>(strip.toUtf8());
    EXPECT_TRUE(window->rect().contains(frame->geometry())) << strip.toStdString();
    for (const auto& [other, rect] : shown) {
      if (other == strip) continue;
      EXPECT_FALSE(frame->geometry().intersects(rect))
          << strip.toStdString() << " and " << other.toStdString();
    }
    // Within the strip, each caption and box has a place of its own.
    const QList<QWidget*> inside = frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    EXPECT_FALSE(inside.isEmpty());
    for (qsizetype a = 0; a < inside.size(); ++a) {
      EXPECT_TRUE(frame->contentsRect().contains(inside[a]->geometry()))
          << inside[a]->objectName().toStdString();
      for (qsizetype b = a + 1; b < inside.size(); ++b) {
        EXPECT_FALSE(inside[a]->geometry().intersects(inside[b]->geometry()))
            << inside[a]->objectName().toStdString() << " and "
            << inside[b]->objectName().toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace fa
