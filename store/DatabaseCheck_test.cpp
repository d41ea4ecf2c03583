#include "store/DatabaseCheck.h"

#include <gtest/gtest.h>

#include <map>

#include "store/SqliteTable.h"
#include "testing/DamagedDatabases.h"

namespace fa {
namespace {

using Kind = LayoutProblem::Kind;

struct Expected {
  FileState state;
  std::vector<LayoutProblem> problems;  // when the file opens
};

Expected expectedFor(const std::string& name) {
  const std::map<std::string, Expected> table = {
      {"not a database", {FileState::NotADatabase, {}}},
      {"truncated to half", {FileState::Damaged, {}}},
      {"damaged register pages", {FileState::Damaged, {}}},
      {"locked by another process's write transaction", {FileState::Healthy, {}}},
      {"locked exclusively by another process", {FileState::Locked, {}}},
      {"类别 with two rows", {FileState::Healthy, {{Kind::TooFewRows, "类别", "", 3, 2}}}},
      {"类别 without rows", {FileState::Healthy, {{Kind::TooFewRows, "类别", "", 3, 0}}}},
      {"部门 with four rows", {FileState::Healthy, {{Kind::TooFewRows, "部门", "", 6, 4}}}},
      {"公司名 without rows", {FileState::Healthy, {{Kind::TooFewRows, "公司名", "", 1, 0}}}},
      {"密码 without rows", {FileState::Healthy, {{Kind::TooFewRows, "密码", "", 1, 0}}}},
      {"记录表 with an extra last column", {FileState::Healthy, {}}},
      {"记录表 with an extra column before the departments",
       {FileState::Healthy, {{Kind::MisplacedDepartments, "记录表", "", 0, 0}}}},
      {"记录表 without 月折旧额2",
       {FileState::Healthy,
        {{Kind::MissingColumn, "记录表", "月折旧额2", 0, 0},
         {Kind::MisplacedDepartments, "记录表", "", 0, 0}}}},
      {"资产处置 of another layout",
       {FileState::Healthy,
        {{Kind::MissingColumn, "资产处置", "处置月份", 0, 0},
         {Kind::MissingColumn, "资产处置", "处置方式", 0, 0},
         {Kind::MissingColumn, "资产处置", "处置收入", 0, 0},
         {Kind::MissingColumn, "资产处置", "备注", 0, 0}}}},
      {"操作记录 of another layout",
       {FileState::Healthy,
        {{Kind::MissingColumn, "操作记录", "编号", 0, 0},
         {Kind::MissingColumn, "操作记录", "操作", 0, 0},
         {Kind::MissingColumn, "操作记录", "对象", 0, 0},
         {Kind::MissingColumn, "操作记录", "名称", 0, 0},
         {Kind::MissingColumn, "操作记录", "内容", 0, 0}}}},
      {"结账月份 of another layout",
       {FileState::Healthy,
        {{Kind::MissingColumn, "结账月份", "部门", 0, 0},
         {Kind::MissingColumn, "结账月份", "类别", 0, 0},
         {Kind::MissingColumn, "结账月份", "合计", 0, 0}}}},
      {"资产折旧 of another layout",
       {FileState::Healthy,
        {{Kind::MissingColumn, "资产折旧", "使用年限", 0, 0},
         {Kind::MissingColumn, "资产折旧", "残值率", 0, 0},
         {Kind::MissingColumn, "资产折旧", "折旧方法", 0, 0}}}},
      {"资产税收 of another layout",
       {FileState::Healthy,
        {{Kind::MissingColumn, "资产税收", "一次性扣除", 0, 0},
         {Kind::MissingColumn, "资产税收", "计税基础", 0, 0}}}},
      {"texts that are not valid GBK",
       {FileState::Healthy,
        {{Kind::UnreadableText, "类别", "", 0, 1},
         {Kind::UnreadableText, "公司名", "", 0, 1},
         {Kind::UnreadableText, "部门", "", 0, 2}}}},
  };
  return table.at(name);
}

std::string describe(const std::vector<LayoutProblem>& problems) {
  std::string text;
  for (const LayoutProblem& p : problems) text += fa::describe(p) + "; ";
  return text;
}

TEST(DatabaseCheck, TellsEachDamageAndWhatIsMissingWithoutChangingTheFile) {
  for (const test::Damage& damage : test::damagedDatabases()) {
    SCOPED_TRACE(damage.name);
    test::TempDir dir;
    const std::string path = dir.file("test.sdb");
    ASSERT_TRUE(test::makeRegister(path));
    bool made = false;
    const auto lock = damage.apply(path, made);
    if (!made) {
      ADD_FAILURE() << "could not make the case";
      continue;
    }
    const Expected want = expectedFor(damage.name);
    const std::string before = test::readFile(path);
    EXPECT_EQ(want.state, checkFile(path, 100));
    if (want.state != FileState::Locked) {
      SqliteDB db;
      if (db.open(path, false, SqliteDB::Mode::ReadOnly)) {
        EXPECT_EQ(describe(want.problems), describe(checkLayout(db)));
      } else {
        EXPECT_NE(FileState::Healthy, want.state) << "a healthy file opens";
      }
    }
    EXPECT_EQ(before, test::readFile(path)) << "checks only read";
  }
}

TEST(DatabaseCheck, AHealthyFileHasNothingMissingAndAMissingOneIsNotCreated) {
  test::TempDir dir;
  const std::string path = dir.file("test.sdb");
  EXPECT_EQ(FileState::Missing, checkFile(path));
  EXPECT_FALSE(std::filesystem::exists(path));
  ASSERT_TRUE(test::makeRegister(path));
  EXPECT_EQ(FileState::Healthy, checkFile(path));
  SqliteDB db;
  ASSERT_TRUE(db.open(path));
  EXPECT_TRUE(checkLayout(db).empty()) << describe(checkLayout(db));
}

// Damaged pages must read as a failure, never as a shorter table.
TEST(DatabaseCheck, ReadsThroughDamagedPagesFailInsteadOfLookingShort) {
  test::TempDir dir;
  const std::string path = dir.file("test.sdb");
  ASSERT_TRUE(test::makeRegister(path));
  bool made = false;
  test::damage::damagedPages(path, made);
  SqliteDB db;
  ASSERT_TRUE(db.open(path));
  SqliteDataset all = db.query("SELECT * FROM 记录表 ORDER BY 固定资产名称");
  int rows = 0;
  while (all.next()) ++rows;
  EXPECT_TRUE(all.failed()) << rows << " rows, then the end";
  EXPECT_FALSE(all.rewind());
  EXPECT_TRUE(db.readAll("SELECT * FROM 记录表 ORDER BY 固定资产名称").empty());
  SqliteTable table;
  EXPECT_FALSE(table.open("记录表", db));
  EXPECT_TRUE(table.open("部门", db)) << "the undamaged tables still read";
}

}  // namespace
}  // namespace fa
