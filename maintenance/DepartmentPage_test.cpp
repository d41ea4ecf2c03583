/*
 * Tests the department page from typed names to stored rows, grid headings and other pages. One
 * test follows a confirmed store; the other runs two cases that must leave both the database and
 * the headings as they were.
 */
#include "maintenance/DepartmentPage.h"

#include "testing/MainWindowFixture.h"

namespace fa {
namespace {

using test::DatabaseRows;

// Indexed from 0, so entry n is the box of department n + 1.
const char* const kBoxes[] = {"部门1", "部门2", "部门3", "部门4", "部门5", "部门6"};

class DepartmentPageTest : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first, because opening a page needs what it prepares.
    MainWindowFixture::SetUp();
    openPage(kDepartmentPage);
  }

  // The department headings (row 1, columns 6 to 11) of a grid.
  std::vector<std::string> headings(int grid) const {
    std::vector<std::string> names;
    for (int column = 6; column <= 11; ++column) {
      names.push_back(window->schedule().grid(grid).text(1, column));
    }
    return names;
  }

  // Takes at least six names; an empty string empties its box.
  void typeNames(const std::vector<QString>& names) {
    for (int n = 0; n < 6; ++n) type(kBoxes[n], names[n]);
  }
};

TEST_F(DepartmentPageTest, StoringRenamesTheHeadingsOfAllThreeGridsAtOnce) {
  // Two sample amounts from different grids, compared later to show that renaming headings leaves
  // the figures alone.
  const std::vector<std::string> amountsBefore = {window->schedule().grid(0).text(2, 8),
                                                  window->schedule().grid(1).text(2, 9)};
  // A copy of all rows in which only 部门 is changed below, so a stray write to another table in it
  // would also fail the comparison.
  DatabaseRows expected = databaseRows();
  typeNames({
      "总经办",
      "财务部",
      "研发部",
      "一车间",
      "销售部",
      "",
  });
  click("按钮1");

  EXPECT_EQ(std::vector<Message>{confirmSaveQuestion()}, messages.shown);
  // An emptied name keeps the stored one.
  expected.at("部门") = {{"'总经办'"}, {"'财务部'"}, {"'研发部'"},
                         {"'一车间'"}, {"'销售部'"}, {"'后勤部'"}};
  EXPECT_EQ(expected, databaseRows());
  const std::vector<std::string> shown = {"总经办", "财务部", "研发部",
                                          "一车间", "销售部", "后勤部"};
  for (int g = 0; g < 3; ++g) EXPECT_EQ(shown, headings(g)) << "grid " << g;
  EXPECT_EQ(amountsBefore, (std::vector<std::string>{window->schedule().grid(0).text(2, 8),
                                                     window->schedule().grid(1).text(2, 9)}))
      << "the amounts stay until the next recompute";
  EXPECT_EQ(0, window->schedule().visibleGrid()) << "the grid on screen stays";

  openPage(kRecordPage);
  QComboBox* departments = control<QComboBox>("组合框3");
  ASSERT_EQ(6, departments->count());
  // Index 3 is the fourth department, so the record page's list has picked up the new name too.
  EXPECT_EQ("一车间", departments->itemText(3));
  openPage(kDepartmentPage);
  // The box was emptied before saving; opening the page again fills it with the name that was
  // kept.
  EXPECT_EQ("后勤部", text("部门6"));
}

TEST_F(DepartmentPageTest, NothingIsStoredUnlessConfirmedOrWhenANameCannotBeStored) {
  // Each case stops storeNames at a different point: the first at the question, the second at the
  // check of the fourth box, before any question is asked.
  const struct {
    const char* what;
    std::vector<QString> names;
    Answer answer;
    std::vector<Message> shown;
  } cases[] = {
      {"answered No",
       {"总经办", "财务部", "研发部", "一车间", "销售部", "后勤部"},
       Answer::No,
       {confirmSaveQuestion()}},
      {"emoji in the fourth",
       {"总经办", "财务部", "研发部", "一车间👷", "销售部", "后勤部"},
       Answer::Yes,
       {{"部门 04中有本系统无法保存的字符（如表情符号）！请修改后再保存。", "注意：",
         MessageIcon::Exclamation}}},
  };
  const DatabaseRows before = databaseRows();
  const std::vector<std::string> headingsBefore = headings(0);
  // The cases can share one "before" state because neither may change it.
  for (const auto& c : cases) {
    typeNames(c.names);
    messages.shown.clear();
    // The emoji case has Yes ready, so only the name check can keep it from being stored.
    messages.answers = {c.answer};
    click("按钮1");
    EXPECT_EQ(c.shown, messages.shown) << c.what;
    EXPECT_EQ(before, databaseRows()) << c.what;
    EXPECT_EQ(headingsBefore, headings(0)) << c.what;
  }
}

}  // namespace
}  // namespace fa
