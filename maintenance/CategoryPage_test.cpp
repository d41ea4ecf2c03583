#include "maintenance/CategoryPage.h"

#include <sqlite3.h>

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

  // Chooses a category, types its new name and years and stores them.
  void store(const QString& category, const QString& name, const QString& years, Answer answer) {
    choose("组合框4", category);
    type("编辑框5", name);
    type("编辑框6", years);
    messages.shown.clear();
    messages.answers = {answer};
    click("修改类别");
  }
};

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
  store("生产设备", "机加工设备", "12", Answer::Yes);

  EXPECT_EQ(std::vector<Message>{confirmSaveQuestion()}, messages.shown);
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
    store("生产设备", "机加工设备", "12", Answer::Yes);
    EXPECT_EQ((std::vector<Message>{confirmSaveQuestion(), notWritten}), messages.shown) << c.what;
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

}  // namespace
}  // namespace fa
