#include "maintenance/AssetPage.h"

// The record page over a file as other tools and copies may leave it: two
// assets of one name (legal without the unique index), a file that cannot be
// written, a file another process holds locked.

#include <memory>

#include "testing/DamagedDatabases.h"
#include "testing/MainWindowFixture.h"

namespace fa {
namespace {

using test::DatabaseRows;

const Message kNotWritten{
    "数据未能写入数据库！数据库可能正被另一个程序使用或无法写入，请稍后再试。", "注意：",
    MessageIcon::Exclamation};

class AssetPageFileTest : public test::MainWindowFixture {
 protected:
  // A second 打印机, in another category, as a tool without the unique index
  // on the name could store it.
  void storeSecondPrinter() {
    ASSERT_TRUE(session.assetRegister.db().execute("DROP INDEX 记录表_固定资产名称"));
    ASSERT_TRUE(test::insertAsset(session.assetRegister.db(), {"运输设备", "20210101", "20210101",
                                                               "打印机", "6", "50000", 750, 6}));
  }
};

TEST_F(AssetPageFileTest, AModifyOfANameThatTwoAssetsShareChangesNeitherAndSaysSo) {
  storeSecondPrinter();
  openPage(kRecordPage);
  pick(0, 3);
  ASSERT_EQ("打印机", text("编辑框2"));
  const DatabaseRows before = databaseRows();
  type("编辑框3", "9");
  type("编辑框4", "4000");
  click("按钮4");

  const Message notUnique{"数据库中有2条名为“打印机”的资产记录，无法确定要修改哪一条，修改未保存！",
                          "注意：", MessageIcon::Exclamation};
  EXPECT_EQ((std::vector<Message>{confirmSaveQuestion(), notUnique}), messages.shown);
  EXPECT_EQ(before, databaseRows());
}

TEST_F(AssetPageFileTest, ADeleteOfANameThatTwoAssetsShareRemovesBothAndSaysHowMany) {
  storeSecondPrinter();
  pick(0, 3);
  DatabaseRows expected = databaseRows();
  auto& assets = expected.at("记录表");
  assets.erase(assets.end() - 1);
  assets.erase(assets.begin() + 1);
  deleteAtCursor();

  const Message deleteQuestion{"确定要删除“打印机”吗？数据删除后不可恢复！", "系统提问",
                               MessageIcon::Question, MessageButtons::YesNo, Answer::No};
  const Message howMany{"名为“打印机”的资产有2条记录，已全部删除！", "系统信息",
                        MessageIcon::Information};
  EXPECT_EQ((std::vector<Message>{deleteQuestion, howMany}), messages.shown);
  EXPECT_EQ(expected, databaseRows());
  EXPECT_EQ(2, window->schedule().assetCount(0));
}

TEST_F(AssetPageFileTest, AnAddThatCannotReachTheFileSaysWhy) {
  const struct {
    const char* what;
    bool locked;  // else the file is read-only
  } cases[] = {{"read-only file", false}, {"another process holds the write lock", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startOver();
    openPage(kRecordPage);
    choose("组合框2", "生产设备");
    type("编辑框1", "2024年5月17日");
    type("编辑框10", "2024年6月1日");
    type("编辑框2", "铣床");
    type("编辑框3", "3");
    type("编辑框4", "1500");
    choose("组合框3", "销售部");
    const DatabaseRows before = databaseRows();
    test::UnwritableFile unwritable(dir.file("test.sdb"), c.locked);
    if (!unwritable.active()) {
      ASSERT_FALSE(c.locked) << "the lock could not be taken";
      std::cout << "skipped: cannot make a file read-only here\n";
      continue;
    }
    messages.shown.clear();
    click("按钮3");

    EXPECT_EQ("添加失败", labelText("标签10"));
    EXPECT_EQ(std::vector<Message>{kNotWritten}, messages.shown);
    unwritable.release();
    EXPECT_EQ(before, databaseRows());
  }
}

}  // namespace
}  // namespace fa
