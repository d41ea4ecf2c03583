#include "maintenance/AssetPage.h"

// The record page's fields keep what the operator typed and showed: a number
// box never drops a character, and a page switch never changes the category
// or department on show.

#include "testing/MainWindowFixture.h"

namespace fa {
namespace {

using test::assetColumn;
using test::DatabaseRows;

Message notANumber(const char* caption, const char* form) {
  return {QStringLiteral("%1填写不正确！请填写%2。").arg(caption, form), "注意：",
          MessageIcon::Exclamation};
}

using AssetPageFieldsTest = test::MainWindowFixture;

TEST_F(AssetPageFieldsTest, ANumberBoxKeepsWhatWasTypedAndAddOrModifyRefusesWhatIsNoNumber) {
  const Message cost = notANumber("原值", "数字，最多两位小数，如 1500.50");
  const Message quantity = notANumber("数量", "整数，如 3");
  const struct {
    const char* box;
    const char* typed;
    Message message;
  } cases[] = {
      {"编辑框4", "1O00", cost},   {"编辑框4", "1500.555", cost}, {"编辑框4", "-1500", cost},
      {"编辑框4", "1,50", cost},   {"编辑框4", ".", cost},        {"编辑框4", "1234,567", cost},
      {"编辑框3", "3a", quantity}, {"编辑框3", "-3", quantity},   {"编辑框3", "2.5", quantity},
  };
  openPage(kRecordPage);
  for (const auto& c : cases) {
    for (const char* button : {"按钮3", "按钮4"}) {
      SCOPED_TRACE(testing::Message() << c.box << " " << c.typed << " " << button);
      pick(0, 2);
      // A name of its own, so that the add would otherwise store a row.
      type("编辑框2", "扫描仪");
      type(c.box, c.typed);
      EXPECT_EQ(c.typed, text(c.box));
      const DatabaseRows before = databaseRows();
      messages.shown.clear();
      click(button);

      EXPECT_EQ(std::vector<Message>{c.message}, messages.shown);
      EXPECT_EQ(control<QWidget>(c.box), window->focusWidget());
      EXPECT_EQ("", labelText("标签10"));
      EXPECT_EQ(before, databaseRows());
    }
  }
}

// The page takes amounts and dates as an import takes them, and stores them
// as the import stores them: the cost without its commas, the dates compact.
TEST_F(AssetPageFieldsTest, AmountsAndDatesAreTakenAsTheImportTakesThem) {
  const struct {
    const char* received;
    const char* start;
    const char* cost;
    const char* storedCost;  // as the import stores it
  } cases[] = {
      {"2019-03-15", "2019/4/1", "7,200.00", "'7200.00'"},
      {"2019/3/15", "2019-04-01", "12,800", "'12800'"},
      {"2019.3.15", "2019年4月1日", " 7200.5 ", "'7200.5'"},
  };
  openPage(kRecordPage);
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.received << " " << c.start << " " << c.cost);
    choose("组合框2", "电子设备");
    type("编辑框1", c.received);
    type("编辑框10", c.start);
    type("编辑框2", QStringLiteral("扫描仪%1").arg(++n));
    type("编辑框3", "1");
    type("编辑框4", c.cost);
    choose("组合框3", "财务部");
    messages.shown.clear();
    click("按钮3");

    EXPECT_TRUE(messages.shown.empty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ("添加成功", labelText("标签10"));
    const std::vector<std::string> added = databaseRows().at("记录表").back();
    EXPECT_EQ("'20190315'", added[assetColumn("入厂日期")]);
    EXPECT_EQ("'20190401'", added[assetColumn("计提日期")]);
    EXPECT_EQ(c.storedCost, added[assetColumn("原值")]);
  }
}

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
    if (c.renamed) {
      // Another category text: the amounts are written anew, as an add would
      // today (49 months of 900 from May 2020).
      lathe[assetColumn("已提折旧")] = "44100.0";
      lathe[assetColumn("净值")] = "75900.0";
    }
    EXPECT_EQ(expected, databaseRows());
  }
}

}  // namespace
}  // namespace fa
