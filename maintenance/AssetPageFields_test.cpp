#include "maintenance/AssetPage.h"

// The record page's fields keep what the operator showed: a page switch never
// changes the category or department on show.

#include "maintenance/testing/MainWindowFixture.h"

namespace fa {
namespace {

using test::assetColumn;
using test::DatabaseRows;

using AssetPageFieldsTest = test::MainWindowFixture;

TEST_F(AssetPageFieldsTest,
       APageSwitchKeepsTheCategoryAndDepartmentShownSoModifyStoresOnlyTheChange) {
  const struct {
    const char* what;
    bool renamed;  // the category and the department renamed on their pages meanwhile
    const char* category;
    const char* department;
  } cases[] = {
      {"to the schedule and back", false, "生产设备", "生产部"},
      {"category and department renamed meanwhile", true, "机加工设备", "一车间"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startOver();
    openPage(kRecordPage);
    choose("组合框2", "生产设备");  // shows its grid
    pick(1, 2);
    ASSERT_EQ("车床", text("编辑框2"));
    ASSERT_EQ("生产部", comboText("组合框3"));
    if (c.renamed) {
      openPage(kCategoryPage);
      choose("组合框4", "生产设备");
      type("编辑框5", "机加工设备");
      click("修改类别");
      openPage(kDepartmentPage);
      type("部门4", "一车间");
      click("按钮1");
    } else {
      openPage(0);
    }
    openPage(kRecordPage);
    EXPECT_EQ(c.category, comboText("组合框2"));
    EXPECT_EQ(c.department, comboText("组合框3"));

    DatabaseRows expected = databaseRows();
    type("编辑框3", "7");
    messages.shown.clear();
    click("按钮4");
    EXPECT_EQ(std::vector<Message>{confirmSaveQuestion()}, messages.shown);
    std::vector<std::string>& lathe = expected.at("记录表")[3];
    ASSERT_EQ("'车床'", lathe[assetColumn("固定资产名称")]);
    lathe[assetColumn("数量")] = "'7'";
    // The cost box shows the cost as the grid does, and a modify stores the box's text.
    lathe[assetColumn("原值")] = "'120000.00'";
    lathe[assetColumn("资产类别")] = test::sqlText(c.category);
    EXPECT_EQ(expected, databaseRows());
  }
}

}  // namespace
}  // namespace fa
