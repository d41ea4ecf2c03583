#include "maintenance/AssetPage.h"

// The record page's plan boxes (使用年限, 残值率, 折旧方法): what they show for
// a picked asset and a chosen category, what an add and a modify store from
// them, and what they refuse.

#include "register/AssetPlans.h"
#include "testing/MainWindowFixture.h"

namespace fa {
namespace {

using test::DatabaseRows;

struct Boxes {
  const char* years;
  const char* rate;
  const char* method;
};

class AssetPagePlanTest : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // 打印机 has a plan of its own; 运输设备 gives its new assets 8 years at
    // 5 % by double declining balance. The other assets were stored before
    // plans and read as 5 or 10 years at 10 %, straight line.
    ASSERT_TRUE(storeAssetPlan(reg(), "打印机", {8, 450, DepreciationMethod::SumOfYears}).ok());
    ASSERT_TRUE(storeCategorySettings(reg(), "运输设备",
                                      {"运输设备", "8", 500, DepreciationMethod::DoubleDeclining},
                                      false)
                    .ok());
    openPage(kRecordPage);
  }

  Register& reg() { return session.assetRegister; }

  void expectBoxes(const Boxes& want, const std::string& what) {
    EXPECT_EQ(want.years, text("使用年限框")) << what;
    EXPECT_EQ(want.rate, text("残值率框")) << what;
    EXPECT_EQ(want.method, comboText("折旧方法框")) << what;
  }

  void setBoxes(const Boxes& boxes) {
    type("使用年限框", boxes.years);
    type("残值率框", boxes.rate);
    if (*boxes.method == '\0') {
      control<QComboBox>("折旧方法框")->setCurrentIndex(-1);
    } else {
      choose("折旧方法框", boxes.method);
    }
  }

  void fillNewAsset(const char* category, const char* name) {
    choose("组合框2", category);
    type("编辑框1", "2024年5月17日");
    type("编辑框10", "2024年6月1日");
    type("编辑框2", name);
    type("编辑框3", "1");
    type("编辑框4", "30000");
    choose("组合框3", "销售部");
  }

  std::optional<AssetPlan> ownPlan(const char* name) {
    std::optional<AssetPlan> plan;
    EXPECT_TRUE(readOwnAssetPlan(reg(), name, plan).ok()) << name;
    return plan;
  }
};

TEST_F(AssetPagePlanTest, APickedLineShowsTheAssetsPlanAndAChosenCategoryItsSettings) {
  const struct {
    const char* what;
    int grid;  // a pick on this grid's row 2 + line ...
    int line;  // ... or, with -1, a choice of this category in 组合框2
    const char* category;
    Boxes shown;
  } cases[] = {
      {"an older asset: what its monthly amount implies",
       0,
       0,
       "电子设备",
       {"5", "10", "年限平均法"}},
      {"an asset with a plan of its own", 0, 1, "电子设备", {"8", "4.5", "年数总和法"}},
      {"a category with settings of its own", -1, 0, "运输设备", {"8", "5", "双倍余额递减法"}},
      {"a category with none: the defaults", -1, 0, "生产设备", {"10", "10", "年限平均法"}},
      {"an older asset of ten years", 1, 0, "生产设备", {"10", "10", "年限平均法"}},
  };
  for (const auto& c : cases) {
    setBoxes({"", "", ""});
    if (c.grid >= 0) {
      choose("组合框2", c.category);  // shows its grid
      setBoxes({"", "", ""});
      pick(c.grid, 2 + c.line);
    } else {
      choose("组合框2", c.category);
    }
    expectBoxes(c.shown, c.what);
  }
}

TEST_F(AssetPagePlanTest, AnAddStoresThePlanInTheBoxes) {
  const struct {
    const char* what;
    const char* category;
    std::optional<Boxes> typed;  // none: the boxes as the category filled them
    AssetPlan stored;
  } cases[] = {
      {"the category's settings",
       "运输设备",
       std::nullopt,
       {8, 500, DepreciationMethod::DoubleDeclining}},
      {"the operator's own",
       "运输设备",
       Boxes{"6", "4.25", "年数总和法"},
       {6, 425, DepreciationMethod::SumOfYears}},
      {"another category's defaults",
       "生产设备",
       std::nullopt,
       {10, 1000, DepreciationMethod::StraightLine}},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string name = "叉车" + std::to_string(++n);
    fillNewAsset(c.category, name.c_str());
    if (c.typed) setBoxes(*c.typed);
    messages.shown.clear();
    click("按钮3");

    EXPECT_TRUE(messages.shown.empty()) << c.what << ": " << shownTexts().join('|').toStdString();
    ASSERT_EQ("添加成功", labelText("标签10")) << c.what;
    AssetPlan plan;
    const Outcome read = readAssetPlan(reg(), name, plan);
    EXPECT_EQ(1, read.rows) << c.what << ": a plan of its own";
    EXPECT_EQ(c.stored, plan) << c.what;
  }
}

TEST_F(AssetPagePlanTest, AModifyStoresThePlanOnlyWhenTheBoxesOrTheCategoryChanged) {
  const struct {
    const char* what;
    const char* quantity;
    const char* category;  // chosen after the pick; empty: kept
    std::optional<Boxes> typed;
    std::optional<AssetPlan> own;  // 车床's plan of its own afterwards
  } cases[] = {
      {"only the quantity", "7", "", std::nullopt, std::nullopt},
      {"the same rate typed otherwise", "7", "", Boxes{"10", "10.00", "年限平均法"}, std::nullopt},
      {"the rate", "1", "", Boxes{"10", "5", "年限平均法"},
       AssetPlan{10, 500, DepreciationMethod::StraightLine}},
      {"the method", "1", "", Boxes{"10", "10", "双倍余额递减法"},
       AssetPlan{10, 1000, DepreciationMethod::DoubleDeclining}},
      {"the category, whose settings the boxes take", "1", "运输设备", std::nullopt,
       AssetPlan{8, 500, DepreciationMethod::DoubleDeclining}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startOver();
    ASSERT_TRUE(storeCategorySettings(reg(), "运输设备",
                                      {"运输设备", "8", 500, DepreciationMethod::DoubleDeclining},
                                      false)
                    .ok());
    openPage(kRecordPage);
    choose("组合框2", "生产设备");  // shows its grid
    pick(1, 2);
    ASSERT_EQ("车床", text("编辑框2"));
    type("编辑框3", c.quantity);
    if (*c.category != '\0') choose("组合框2", c.category);
    if (c.typed) setBoxes(*c.typed);
    messages.answers = {Answer::Yes};
    click("按钮4");

    EXPECT_EQ(c.own, ownPlan("车床"));
    EXPECT_EQ(test::sqlText(c.quantity), databaseRows().at("记录表")[3][test::assetColumn("数量")]);
  }
}

TEST_F(AssetPagePlanTest, ABadPlanIsRefusedNamingTheBoxWithTheFocusThere) {
  const Message years{"使用年限填写不正确！请填写 1 到 100 之间的整数（年），如 5。", "注意：",
                      MessageIcon::Exclamation};
  const Message rate{
      "残值率填写不正确！请填写 0 到 99.99 之间的百分数，最多两位小数，如 5 或 4.5。", "注意：",
      MessageIcon::Exclamation};
  const Message method{"折旧方法填写不正确！请选择年限平均法、双倍余额递减法或年数总和法。",
                       "注意：", MessageIcon::Exclamation};
  const struct {
    Boxes typed;
    const char* box;
    Message message;
  } cases[] = {
      {{"0", "10", "年限平均法"}, "使用年限框", years},
      {{"101", "10", "年限平均法"}, "使用年限框", years},
      {{"2.5", "10", "年限平均法"}, "使用年限框", years},
      {{"五", "10", "年限平均法"}, "使用年限框", years},
      {{"5", "100", "年限平均法"}, "残值率框", rate},
      {{"5", "4.555", "年限平均法"}, "残值率框", rate},
      {{"5", "-1", "年限平均法"}, "残值率框", rate},
      {{"5", "", "年限平均法"}, "残值率框", rate},
      {{"5", "10", ""}, "折旧方法框", method},
  };
  for (const auto& c : cases) {
    for (const char* button : {"按钮3", "按钮4"}) {
      SCOPED_TRACE(testing::Message() << c.typed.years << " " << c.typed.rate << " "
                                      << c.typed.method << " " << button);
      pick(0, 2);
      // A name of its own, so that the add would otherwise store a row.
      type("编辑框2", "扫描仪");
      setBoxes(c.typed);
      const DatabaseRows before = databaseRows();
      messages.shown.clear();
      click(button);

      EXPECT_EQ(std::vector<Message>{c.message}, messages.shown);
      EXPECT_EQ(control<QWidget>(c.box), window->focusWidget());
      EXPECT_EQ(c.typed.years, text("使用年限框")) << "kept as typed";
      EXPECT_EQ(before, databaseRows());
      EXPECT_EQ(std::nullopt, ownPlan("笔记本电脑"));
    }
  }
}

}  // namespace
}  // namespace fa
