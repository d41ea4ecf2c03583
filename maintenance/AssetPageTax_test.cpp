#include "maintenance/AssetPage.h"

// The record page's tax strip (一次性扣除, 计税基础): when the check box may be
// ticked, what a pick shows, what an add and a modify store, and what they
// refuse.

#include <QCheckBox>

#include "maintenance/PlanBoxes.h"
#include "register/Assets.h"
#include "register/TaxSettings.h"
#include "testing/MainWindowFixture.h"

namespace fa {
namespace {

// The register's refusal of a deduction, for an asset of the name.
QString deductionRefused(const QString& name) {
  return QStringLiteral(
             "“%1”不能一次性扣除：原值不超过5,000.00元的资产，或2018年1月1日至2027年12月31日"
             "投入使用、原值不超过5,000,000.00元的设备（房屋、建筑物除外），才能一次性扣除！")
      .arg(name);
}

// A category's tax settings with the class alone changed.
const CategoryTax kBuildings{TaxClass::Buildings, std::nullopt, DepreciationMethod::StraightLine,
                             std::nullopt};

class AssetPageTaxTest : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    openPage(kRecordPage);
  }

  Register& reg() { return session.assetRegister; }
  QCheckBox* deduction() const { return control<QCheckBox>("一次性扣除框"); }
  void tick() { QTest::mouseClick(deduction(), Qt::LeftButton); }

  void fillNewAsset(const char* category, const char* received, const char* cost,
                    const char* name = "扫描仪") {
    choose("组合框2", category);
    type("编辑框1", QString::fromUtf8(received));
    type("编辑框10", "2024年6月1日");
    type("编辑框2", QString::fromUtf8(name));
    type("编辑框3", "1");
    type("编辑框4", cost);
    choose("组合框3", "销售部");
  }

  AssetTax storedTax(const char* name) {
    AssetTax tax;
    EXPECT_TRUE(readAssetTax(reg(), name, tax).ok()) << name;
    return tax;
  }
};

// The box may be ticked only while the asset as typed qualifies: by its
// cost, its 入厂日期 and the class of its category (运输设备 is made a
// building's here). A click on a box that may not be ticked does nothing.
TEST_F(AssetPageTaxTest, TheDeductionBoxCanBeTickedOnlyWhileTheAssetAsTypedQualifies) {
  ASSERT_TRUE(storeCategoryTax(reg(), "运输设备", kBuildings).ok());
  const QString fault = deductionRefused("扫描仪");
  const struct {
    const char* category;
    const char* received;
    const char* cost;
    bool enabled;
  } cases[] = {
      {"电子设备", "2023年5月17日", "7,200.00", true},
      {"生产设备", "2023年5月17日", "6,000,000.00", false},
      {"电子设备", "2010年9月17日", "4,000.00", true},
      {"电子设备", "2010年9月17日", "7200", false},
      {"生产设备", "2027年12月31日", "5000000", true},
      {"生产设备", "2028年1月1日", "5000000", false},
      {"运输设备", "2023年5月17日", "7200", false},
      {"运输设备", "2023年5月17日", "5000", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.category << " " << c.received << " " << c.cost);
    fillNewAsset(c.category, c.received, c.cost);
    EXPECT_EQ(c.enabled, deduction()->isEnabled());
    EXPECT_EQ(c.enabled ? QString() : fault, deduction()->toolTip());
    tick();
    EXPECT_EQ(c.enabled, deduction()->isChecked());
    if (deduction()->isChecked()) tick();
  }
}

// While the typing passes through values that do not qualify, the box shows
// unticked and cannot be ticked; the tick comes back once they qualify again.
TEST_F(AssetPageTaxTest, ATickedBoxIsUntickedWhileTheAssetDoesNotQualify) {
  const struct {
    const char* what;
    const char* box;  // the field changed, to ...
    const char* typed;
    const char* back;  // ... and back
  } cases[] = {
      {"a cost beyond the limit", "编辑框4", "6000000", "7200"},
      {"a date before the window", "编辑框1", "2017年12月31日", "2023年5月17日"},
      {"no cost", "编辑框4", "", "7200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fillNewAsset("生产设备", "2023年5月17日", "7200");
    if (!deduction()->isChecked()) tick();
    ASSERT_TRUE(deduction()->isChecked());
    type(c.box, QString::fromUtf8(c.typed));
    EXPECT_FALSE(deduction()->isChecked());
    EXPECT_FALSE(deduction()->isEnabled());
    type(c.box, QString::fromUtf8(c.back));
    EXPECT_TRUE(deduction()->isEnabled());
    EXPECT_TRUE(deduction()->isChecked());
  }
  // Without a cost nothing can be judged, and the tooltip says so.
  type("编辑框4", "");
  EXPECT_EQ("请先正确填写原值，才能判断能否一次性扣除。", deduction()->toolTip());
  // Unticked by the user, it stays unticked.
  type("编辑框4", "7200");
  tick();
  type("编辑框4", "6000000");
  type("编辑框4", "7200");
  EXPECT_FALSE(deduction()->isChecked());
}

TEST_F(AssetPageTaxTest, AnAddStoresTheDeductionAndTheBasisWithTheAsset) {
  const struct {
    const char* what;
    bool ticked;
    const char* basis;
    AssetTax stored;
  } cases[] = {
      {"ticked, with a basis", true, "7,000.00", {true, 700000}},
      {"ticked, the basis its cost", true, "", {true, std::nullopt}},
      {"a basis alone", false, "6800", {false, 680000}},
      {"neither", false, "", {}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "扫描仪" + std::to_string(++n);
    fillNewAsset("电子设备", "2023年5月17日", "7,200.00", name.c_str());
    // The page keeps what the last add was typed with, the tick included.
    if (deduction()->isChecked() != c.ticked) tick();
    type("计税基础框", c.basis);
    messages.shown.clear();
    click("按钮3");

    EXPECT_TRUE(messages.shown.empty()) << shownTexts().join('|').toStdString();
    ASSERT_EQ("添加成功", labelText("标签10"));
    EXPECT_EQ(c.stored, storedTax(name.c_str()));
  }
}

TEST_F(AssetPageTaxTest, APickedLineShowsItsSettingsAndANonAssetLineClearsThem) {
  ASSERT_TRUE(storeAssetTax(reg(), "笔记本电脑", {true, 7'000'000}).ok());
  ASSERT_TRUE(storeAssetTax(reg(), "旧显示器", {false, 500'000}).ok());
  const struct {
    int row;  // of grid 0 (电子设备)
    bool ticked;
    bool enabled;
    const char* basis;
  } cases[] = {
      {2, true, true, "70,000.00"},   // 笔记本电脑
      {3, false, true, ""},           // 打印机: none of its own
      {4, false, false, "5,000.00"},  // 旧显示器: 8,000.00 from 2015 may not be deducted
      {2, true, true, "70,000.00"},  {5, false, false, ""},  // the total row
  };
  choose("组合框2", "电子设备");  // shows its grid
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    pick(0, c.row);
    EXPECT_EQ(c.ticked, deduction()->isChecked());
    EXPECT_EQ(c.enabled, deduction()->isEnabled());
    EXPECT_EQ(c.basis, text("计税基础框"));
  }
}

TEST_F(AssetPageTaxTest, AModifyStoresTheSettingsAsTheBoxesShowThem) {
  const struct {
    const char* what;
    bool tick;  // click the box after the pick
    const char* basis;
    AssetTax stored;
  } cases[] = {
      {"ticked, with a basis", true, "3,000.00", {true, 300000}},
      {"the basis kept, the quantity changed", false, "3,000.00", {true, 300000}},
      {"unticked, the basis its cost", true, "", {}},
  };
  choose("组合框2", "电子设备");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pick(0, 3);
    ASSERT_EQ("打印机", text("编辑框2"));
    if (c.tick) tick();
    type("计税基础框", c.basis);
    type("编辑框3", "2");
    messages.answers = {Answer::Yes};
    click("按钮4");

    EXPECT_EQ("修改成功：打印机", labelText("状态栏"));
    EXPECT_EQ(c.stored, storedTax("打印机"));
  }
}

TEST_F(AssetPageTaxTest, ABadBasisIsRefusedNamingTheBoxBeforeAnythingIsWritten) {
  for (const char* basis : {"abc", "-5", "1.234", "1,2345", "五千"}) {
    for (const char* button : {"按钮3", "按钮4"}) {
      SCOPED_TRACE(testing::Message() << basis << " " << button);
      choose("组合框2", "电子设备");
      pick(0, 2);
      // A name of its own, so that the add would otherwise store a row.
      type("编辑框2", "扫描仪");
      type("计税基础框", QString::fromUtf8(basis));
      const std::string before = test::readFile(dir.file("test.sdb"));
      messages.shown.clear();
      messages.answers = {Answer::Yes};
      click(button);

      EXPECT_EQ(std::vector<Message>{badBasisMessage()}, messages.shown);
      EXPECT_EQ(control<QWidget>("计税基础框"), window->focusWidget());
      EXPECT_EQ(QString::fromUtf8(basis), text("计税基础框")) << "kept as typed";
      EXPECT_TRUE(before == test::readFile(dir.file("test.sdb"))) << "the file is unchanged";
    }
  }
}

// Another running copy makes the category a building's after the box was
// ticked: the register refuses the deduction, the page tells it in the
// register's words and keeps what was typed.
TEST_F(AssetPageTaxTest, ADeductionTheRegisterRefusesIsToldAndKeepsWhatWasTyped) {
  const Message refused{deductionRefused("扫描仪"), "注意：", MessageIcon::Exclamation};
  const Message refusedLaptop{deductionRefused("笔记本电脑"), "注意：", MessageIcon::Exclamation};
  const struct {
    const char* button;
    std::vector<Message> told;
  } cases[] = {
      {"按钮3", {refused}},
      {"按钮4", {confirmSaveQuestion(), refusedLaptop}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    startOver();
    openPage(kRecordPage);
    if (std::string(c.button) == "按钮3") {
      fillNewAsset("电子设备", "2023年5月17日", "7200");
    } else {
      choose("组合框2", "电子设备");
      pick(0, 2);
    }
    tick();
    ASSERT_TRUE(deduction()->isChecked());
    ASSERT_TRUE(storeCategoryTax(reg(), "电子设备", kBuildings).ok());
    const std::string before = test::readFile(dir.file("test.sdb"));
    messages.shown.clear();
    messages.answers = {Answer::Yes};
    click(c.button);

    EXPECT_EQ(c.told, messages.shown);
    EXPECT_TRUE(before == test::readFile(dir.file("test.sdb"))) << "the file is unchanged";
    EXPECT_TRUE(deduction()->isChecked()) << "kept as typed";
    EXPECT_EQ(deduction(), window->focusWidget());
  }
}

// The strip sits below the band, right of the heading, where no page shows
// anything, inside the window at its design size, and shows only with the
// page.
TEST_F(AssetPageTaxTest, TheTaxStripShowsOnlyWithThePageAndOverlapsNothing) {
  auto* band = control<TabBand>("选择夹1");
  QWidget* strip = control<QWidget>("资产税收栏");
  for (int page = 0; page < 6; ++page) {
    band->setCurrentPage(page);
    EXPECT_EQ(page == kRecordPage, strip->isVisible()) << "page " << page;
  }
  band->setCurrentPage(kRecordPage);
  EXPECT_TRUE(window->rect().contains(strip->geometry()));
  for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (w == strip || !w->isVisible()) continue;
    EXPECT_FALSE(strip->geometry().intersects(w->geometry())) << w->objectName().toStdString();
  }
  const QList<QWidget*> inside = strip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  EXPECT_EQ(3, inside.size());
  for (qsizetype a = 0; a < inside.size(); ++a) {
    EXPECT_TRUE(strip->contentsRect().contains(inside[a]->geometry()))
        << inside[a]->objectName().toStdString();
    for (qsizetype b = a + 1; b < inside.size(); ++b) {
      EXPECT_FALSE(inside[a]->geometry().intersects(inside[b]->geometry()))
          << inside[a]->objectName().toStdString() << " and "
          << inside[b]->objectName().toStdString();
    }
  }
}

}  // namespace
}  // namespace fa
