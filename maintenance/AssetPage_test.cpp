#include "maintenance/AssetPage.h"

#include <QDateEdit>

#include "register/ChangeLog.h"
#include "testing/MainWindowFixture.h"

namespace fa {
namespace {

using test::assetColumn;
using test::DatabaseRows;
using test::sqlText;

// What the operator puts on the record page; an empty text leaves the field empty.
struct Record {
  QString category;
  QString received;
  QString start;
  QString name;
  QString quantity;
  QString cost;
  QString department;
};

const Record kNewLathe{"生产设备", "2024年5月17日", "2023年12月1日", "铣床",
                       "3",        "1500.5",        "销售部"};

Message incomplete() { return {"数据没有填写完整！", "注意：", MessageIcon::Exclamation}; }
Message duplicate() {
  return {"该资产名称已经存在！请在名称后面加上序号（如:资产名称02 或 资产名称B）以做区别！",
          "信息：", MessageIcon::Exclamation};
}
Message unencodableName() {
  return {"资产名称中有本系统无法保存的字符（如表情符号）！请修改后再保存。", "注意：",
          MessageIcon::Exclamation};
}
// The question of a modify that changes the figures of months already past.
Message pastMonthsQuestion(const QString& name, const QString& month) {
  return {QStringLiteral("修改“%1”将改变 %2 起已过月份的折旧数字，确认要保存修改后的数据吗？")
              .arg(name, month),
          "系统提问", MessageIcon::Question, MessageButtons::YesNo, Answer::No};
}
Message deleteQuestion(const QString& name) {
  return {QStringLiteral("确定要删除“%1”吗？数据删除后不可恢复！").arg(name), "系统提问",
          MessageIcon::Question, MessageButtons::YesNo, Answer::No};
}

class AssetPageTest : public test::MainWindowFixture {
 protected:
  AssetPage* page() const { return window->findChild<AssetPage*>(); }

  // Empties every field the way the operator can: load an asset, then pick
  // the own total row.
  void emptyRecordPage() {
    choose("组合框2", "电子设备");  // shows its grid
    pick(0, 2);
    pick(0, 5);
  }

  void fill(const Record& r) {
    if (!r.category.isEmpty()) choose("组合框2", r.category);
    type("编辑框1", r.received);
    type("编辑框10", r.start);
    type("编辑框2", r.name);
    type("编辑框3", r.quantity);
    type("编辑框4", r.cost);
    if (!r.department.isEmpty()) choose("组合框3", r.department);
  }

  QColor lifeColour() const {
    return control<QLabel>("标签25")->palette().color(QPalette::WindowText);
  }
};

TEST_F(AssetPageTest, AddStoresTheRecordAndShowsItsCategoryForToday) {
  control<QDateEdit>("日期框1")->setDate(QDate(2023, 1, 31));
  openPage(kRecordPage);
  const DatabaseRows before = databaseRows();
  fill(kNewLathe);
  click("按钮3");

  EXPECT_TRUE(messages.shown.empty()) << shownTexts().join('|').toStdString();
  EXPECT_EQ("添加成功", labelText("标签10"));
  EXPECT_EQ("生产设备", comboText("组合框1"));
  EXPECT_EQ(QDate(2024, 6, 15), control<QDateEdit>("日期框1")->date());
  EXPECT_EQ(1, window->schedule().visibleGrid());
  EXPECT_EQ("铣床", window->schedule().grid(1).text(3, 0));

  DatabaseRows after = databaseRows();
  ASSERT_EQ(before.at("记录表").size() + 1, after.at("记录表").size());
  const std::vector<std::string> added = after.at("记录表").back();
  after.at("记录表").pop_back();
  EXPECT_EQ(before, after) << "nothing but the new row";
  const std::vector<std::string> typed = {"'生产设备'", "'20240517'", "'20231201'",
                                          "'铣床'",     "'3'",        "'1500.5'"};
  EXPECT_EQ(typed, std::vector<std::string>(added.begin(), added.begin() + 6));
  // 1500.5 x 0.9 / 10 years / 12, and six months from December 2023 to June 2024.
  const double monthly = 11.25375;
  const struct {
    const char* column;
    double value;
  } amounts[] = {{"月折旧额", monthly},
                 {"月折旧额2", monthly},
                 {"已提折旧", monthly * 6},
                 {"净值", 1500.5 - monthly * 6},
                 {"部门05", monthly}};
  for (const auto& a : amounts) {
    const std::string& stored = added[assetColumn(a.column)];
    EXPECT_EQ(std::string::npos, stored.find('\'')) << a.column << " is a number: " << stored;
    EXPECT_NEAR(a.value, std::stod(stored), 1e-9) << a.column;
  }
  for (const char* other : {"部门01", "部门02", "部门03", "部门04", "部门06"}) {
    EXPECT_EQ("NULL", added[assetColumn(other)]) << other;
  }
}

// An entered 入厂日期 proposes the first day of the next month as 计提日期,
// unless one is already there.
TEST_F(AssetPageTest, AnEnteredArrivalDateProposesTheStartOfTheNextMonth) {
  const struct {
    const char* received;
    const char* start;  // in the box before
    const char* proposed;
  } cases[] = {
      {"2026年11月17日", "", "2026年12月1日"},
      {"2026年12月5日", "", "2027年1月1日"},
      {"2026年1月31日", "", "2026年2月1日"},
      {"2026年11月17日", "2026年11月20日", "2026年11月20日"},
      {"2026年11月", "", ""},  // no date yet
  };
  openPage(kRecordPage);
  for (const auto& c : cases) {
    type("编辑框10", c.start);
    type("编辑框1", c.received);
    QTest::keyClick(control<QLineEdit>("编辑框1"), Qt::Key_Return);
    EXPECT_EQ(c.proposed, text("编辑框10")) << c.received << " " << c.start;
  }
}

TEST_F(AssetPageTest, AddRefusesIncompleteDuplicateAndUnstorableRecords) {
  const struct {
    const char* what;
    Record record;
    const char* transportYears;  // stored before the add when given
    Message message;
    const char* focus;
  } cases[] = {
      {"no category",
       {"", "2024年5月17日", "2024年6月1日", "铣床", "3", "1500", "销售部"},
       nullptr,
       incomplete(),
       "组合框2"},
      {"no arrival",
       {"生产设备", "", "2024年6月1日", "铣床", "3", "1500", "销售部"},
       nullptr,
       incomplete(),
       "编辑框1"},
      {"no start",
       {"生产设备", "2024年5月17日", "", "铣床", "3", "1500", "销售部"},
       nullptr,
       incomplete(),
       "编辑框10"},
      {"no name",
       {"生产设备", "2024年5月17日", "2024年6月1日", "", "3", "1500", "销售部"},
       nullptr,
       incomplete(),
       "编辑框2"},
      {"no quantity",
       {"生产设备", "2024年5月17日", "2024年6月1日", "铣床", "", "1500", "销售部"},
       nullptr,
       incomplete(),
       "编辑框3"},
      {"no cost",
       {"生产设备", "2024年5月17日", "2024年6月1日", "铣床", "3", "", "销售部"},
       nullptr,
       incomplete(),
       "编辑框4"},
      {"no department",
       {"生产设备", "2024年5月17日", "2024年6月1日", "铣床", "3", "1500", ""},
       nullptr,
       incomplete(),
       "组合框3"},
      {"name taken",
       {"生产设备", "2024年5月17日", "2024年6月1日", "笔记本电脑", "3", "1500", "销售部"},
       nullptr,
       duplicate(),
       "编辑框2"},
      {"emoji in name",
       {"生产设备", "2024年5月17日", "2024年6月1日", "铣床😀", "3", "1500", "销售部"},
       nullptr,
       unencodableName(),
       "编辑框2"},
      {"no such day",
       {"生产设备", "2023年2月30日", "2023年3月1日", "铣床", "3", "1500", "销售部"},
       nullptr,
       {"入厂日期填写不正确！没有 2023年2月30日 这一天，请检查月份和日期。", "注意：",
        MessageIcon::Exclamation},
       "编辑框1"},
      {"no such month",
       {"生产设备", "2024年5月17日", "2023年13月1日", "铣床", "3", "1500", "销售部"},
       nullptr,
       {"计提日期填写不正确！没有 2023年13月1日 这一天，请检查月份和日期。", "注意：",
        MessageIcon::Exclamation},
       "编辑框10"},
      {"year before the calendar",
       {"生产设备", "0001年1月1日", "2023年3月1日", "铣床", "3", "1500", "销售部"},
       nullptr,
       {"入厂日期填写不正确！0001年1月1日 的年份超出范围，年份应在 100 至 9999 之间。", "注意：",
        MessageIcon::Exclamation},
       "编辑框1"},
      {"start without day",
       {"生产设备", "2024年5月17日", "2023年12月", "铣床", "3", "1500", "销售部"},
       nullptr,
       {"计提日期填写不正确！请按 2010年9月17日、2010-09-17 或 2010/9/17 的格式填写。", "注意：",
        MessageIcon::Exclamation},
       "编辑框10"},
      {"no such day typed with separators",
       {"生产设备", "2024年5月17日", "2023-2-30", "铣床", "3", "1500", "销售部"},
       nullptr,
       {"计提日期填写不正确！没有 2023年2月30日 这一天，请检查月份和日期。", "注意：",
        MessageIcon::Exclamation},
       "编辑框10"},
      {"zero years",
       {"运输设备", "2024年5月17日", "2024年6月1日", "铣床", "3", "1500", "销售部"},
       "0",
       {"资产类别“运输设备”的有效期限不是正整数，无法计算月折旧额！请先在“添加/"
        "修改类别”页修改有效期限。",
        "注意：", MessageIcon::Exclamation},
       "组合框2"},
      {"years not whole",
       {"运输设备", "2024年5月17日", "2024年6月1日", "铣床", "3", "1500", "销售部"},
       "2.5",
       {"资产类别“运输设备”的有效期限不是正整数，无法计算月折旧额！请先在“添加/"
        "修改类别”页修改有效期限。",
        "注意：", MessageIcon::Exclamation},
       "组合框2"},
  };
  openPage(kRecordPage);
  for (const auto& c : cases) {
    if (c.transportYears) {
      ASSERT_TRUE(session.assetRegister.db().execute(
          "UPDATE 类别 SET 有效期限 = ? WHERE 类别名称 = '运输设备'",
          {std::string(c.transportYears)}));
    }
    emptyRecordPage();
    fill(c.record);
    const DatabaseRows before = databaseRows();
    messages.shown.clear();
    click("按钮3");

    ASSERT_EQ(1u, messages.shown.size()) << c.what;
    EXPECT_EQ(c.message, messages.shown[0]) << c.what << ": " << shownTexts()[0].toStdString();
    EXPECT_EQ(control<QWidget>(c.focus), window->focusWidget()) << c.what;
    EXPECT_EQ("", labelText("标签10")) << c.what;
    EXPECT_EQ(before, databaseRows()) << c.what;
  }
}

TEST_F(AssetPageTest, NamesWithQuotesAndSqlAreStoredFoundRenamedAndDeletedAsTyped) {
  const char* names[] = {"O'Brien的车", "a\\b''c", "x'); DROP TABLE 记录表; --", "100% \"真\" _ ?"};
  for (const char* name : names) {
    openPage(kRecordPage);
    const DatabaseRows before = databaseRows();
    fill({"运输设备", "2024年5月17日", "2024年5月17日", name, "1", "1000", "办公室"});
    click("按钮3");
    ASSERT_EQ("添加成功", labelText("标签10")) << name;
    ASSERT_EQ(name, window->schedule().grid(2).text(3, 0)) << name;

    pick(2, 3);
    EXPECT_EQ(QString(name) + ",2024年5月17日入厂,计提日期2024年5月17日", labelText("标签24"))
        << name;
    EXPECT_EQ(name, text("编辑框2"));

    const QString renamed = QString(name) + "'2";
    type("编辑框2", renamed);
    click("按钮4");
    EXPECT_EQ(sqlText(renamed.toStdString()),
              databaseRows().at("记录表").back()[assetColumn("固定资产名称")])
        << name;

    openPage(0);
    choose("组合框1", "运输设备");
    click("刷新显示");
    pick(2, 3);
    ASSERT_EQ(renamed.toStdString(), window->schedule().grid(2).text(3, 0));
    deleteAtCursor();
    EXPECT_EQ(before, databaseRows()) << name;
    messages.shown.clear();
  }
}

// A modify of the cost or the category stores the monthly amount of the new
// figures, and what has accumulated by today from the new 计提日期.
TEST_F(AssetPageTest, ModifyRewritesThePickedAssetWithTheAmountsOfItsNewCostOrCategory) {
  const struct {
    const char* what;
    const char* category;
    const char* name;
    const char* cost;
    const char* monthly;      // also in 部门03 (技术部)
    const char* accumulated;  // fifteen months from March 2023 to June 2024
    const char* net;
  } cases[] = {
      // 80000 x 0.9 / 10 years / 12.
      {"renamed, another category and cost", "生产设备", "笔记本电脑A", "80000", "600.0", "9000.0",
       "71000.0"},
      // 72600 x 0.9 / 5 years / 12.
      {"name kept, another cost", "电子设备", "笔记本电脑", "72600", "1089.0", "16335.0",
       "56265.0"},
  };
  for (const auto& c : cases) {
    startOver();
    openPage(kRecordPage);
    pick(0, 2);
    DatabaseRows expected = databaseRows();
    fill({c.category, "2023年2月1日", "2023年3月1日", c.name, "5", c.cost, "技术部"});
    messages.shown.clear();
    click("按钮4");

    // It changes the months from January 2023, when the asset was received.
    EXPECT_EQ(std::vector<Message>{pastMonthsQuestion("笔记本电脑", "2023年1月")}, messages.shown)
        << c.what;
    std::vector<std::string>& row = expected.at("记录表").front();
    row[assetColumn("资产类别")] = sqlText(c.category);
    row[assetColumn("入厂日期")] = "'20230201'";
    row[assetColumn("计提日期")] = "'20230301'";
    row[assetColumn("固定资产名称")] = sqlText(c.name);
    row[assetColumn("数量")] = "'5'";
    row[assetColumn("原值")] = sqlText(c.cost);
    row[assetColumn("月折旧额")] = c.monthly;
    row[assetColumn("月折旧额2")] = c.monthly;
    row[assetColumn("部门03")] = c.monthly;
    row[assetColumn("已提折旧")] = c.accumulated;
    row[assetColumn("净值")] = c.net;
    EXPECT_EQ(expected, databaseRows()) << c.what;
    EXPECT_EQ("笔记本电脑", page()->pickedAssetName()) << c.what;
  }
}

TEST_F(AssetPageTest, ModifyRefusesWhatAddRefusesAndStoresNothingWhenNotConfirmed) {
  const struct {
    const char* what;
    const char* name;
    const char* quantity;
    Answer answer;
    std::vector<Message> shown;
  } cases[] = {
      {"empty quantity", "笔记本电脑", "", Answer::Yes, {incomplete()}},
      {"name of another asset", "打印机", "2", Answer::Yes, {duplicate()}},
      {"emoji in name", "笔记本电脑😀", "2", Answer::Yes, {unencodableName()}},
      {"answered No", "笔记本电脑B", "7", Answer::No, {confirmSaveQuestion()}},
  };
  openPage(kRecordPage);
  pick(0, 2);
  const DatabaseRows before = databaseRows();
  for (const auto& c : cases) {
    type("编辑框2", c.name);
    type("编辑框3", c.quantity);
    messages.shown.clear();
    messages.answers = {c.answer};
    click("按钮4");
    EXPECT_EQ(c.shown, messages.shown) << c.what;
    EXPECT_EQ(before, databaseRows()) << c.what;
  }
}

TEST_F(AssetPageTest, ModifyToACategoryWithoutUsableYearsOfUseStoresNothing) {
  ASSERT_TRUE(session.assetRegister.db().execute(
      "UPDATE 类别 SET 有效期限 = '0' WHERE 类别名称 = '运输设备'"));
  openPage(kRecordPage);
  pick(0, 2);
  const DatabaseRows before = databaseRows();
  choose("组合框2", "运输设备");
  click("按钮4");

  const Message badYears{
      "资产类别“运输设备”的有效期限不是正整数，无法计算月折旧额！请先在“添加/修改类别”页修改有效期"
      "限。",
      "注意：", MessageIcon::Exclamation};
  EXPECT_EQ((std::vector<Message>{pastMonthsQuestion("笔记本电脑", "2023年1月"), badYears}),
            messages.shown);
  EXPECT_EQ(control<QWidget>("组合框2"), window->focusWidget());
  EXPECT_EQ(before, databaseRows());
}

TEST_F(AssetPageTest, DeleteConfirmedRemovesTheAssetAndRecomputes) {
  pick(0, 3);
  DatabaseRows expected = databaseRows();
  expected.at("记录表").erase(expected.at("记录表").begin() + 1);
  messages.answers = {Answer::Yes};
  deleteAtCursor();

  EXPECT_EQ(std::vector<Message>{deleteQuestion("打印机")}, messages.shown);
  EXPECT_EQ(expected, databaseRows());
  EXPECT_EQ(2, window->schedule().assetCount(0));
  EXPECT_EQ("旧显示器", window->schedule().grid(0).text(3, 0));
}

TEST_F(AssetPageTest, DeleteNotConfirmedKeepsTheAsset) {
  pick(0, 3);
  const DatabaseRows before = databaseRows();
  const std::vector<std::string> shown = gridNames(0);
  messages.answers = {Answer::No};
  deleteAtCursor();

  const Message notDeleted{"数据未删除！", "系统信息", MessageIcon::Information};
  EXPECT_EQ((std::vector<Message>{deleteQuestion("打印机"), notDeleted}), messages.shown);
  EXPECT_EQ(before, databaseRows());
  EXPECT_EQ(shown, gridNames(0));
}

TEST_F(AssetPageTest, DeleteOnATotalOrSeparatorRowDoesNothing) {
  const DatabaseRows before = databaseRows();
  const std::vector<std::string> shown = gridNames(0);
  // Own total, separator, the two other categories' totals, grand total.
  for (int row : {5, 6, 7, 8, 9}) {
    pick(0, row);
    deleteAtCursor();
    EXPECT_TRUE(messages.shown.empty()) << "row " << row;
    EXPECT_EQ(before, databaseRows()) << "row " << row;
    EXPECT_EQ(shown, gridNames(0)) << "row " << row;
  }
}

TEST_F(AssetPageTest, PickShowsTheDateLineAndLifeStatusOfAssetLinesOnly) {
  const struct {
    int row;
    const char* dateLine;
    const char* life;
    QColor colour;
  } cases[] = {
      {2, "笔记本电脑,2023年1月10日入厂,计提日期2023年1月10日", "已使用17个月还有43个月到期",
       Qt::black},
      {4, "旧显示器,2015年1月1日入厂,计提日期2015年1月1日", "已经到期！", QColor(255, 0, 0)},
      {5, "", "", Qt::black},
      {3, "打印机,2024年3月1日入厂,计提日期2024年3月1日", "已使用3个月还有57个月到期", Qt::black},
      {6, "", "", Qt::black},
      {7, "", "", Qt::black},
      {8, "", "", Qt::black},
      {9, "", "", Qt::black},
  };
  for (const auto& c : cases) {
    pick(0, c.row);
    EXPECT_EQ(c.dateLine, labelText("标签24")) << "row " << c.row;
    EXPECT_EQ(c.life, labelText("标签25")) << "row " << c.row;
    EXPECT_EQ(c.colour, lifeColour()) << "row " << c.row;
  }
  // The record page was closed all along.
  EXPECT_EQ("", text("编辑框2"));
  EXPECT_EQ("", page()->pickedAssetName());
}

TEST_F(AssetPageTest, PickWithTheRecordPageOpenLoadsTheAsset) {
  openPage(kRecordPage);
  pick(0, 2);
  EXPECT_EQ("电子设备", comboText("组合框2"));
  EXPECT_EQ("2023年1月10日", text("编辑框1"));
  EXPECT_EQ("2023年1月10日", text("编辑框10"));
  EXPECT_EQ("笔记本电脑", text("编辑框2"));
  EXPECT_EQ("2", text("编辑框3"));
  EXPECT_EQ("72000.00", text("编辑框4"));
  EXPECT_EQ("技术部", comboText("组合框3"));
  EXPECT_EQ("笔记本电脑", page()->pickedAssetName());
  EXPECT_EQ("已使用17个月还有43个月到期", labelText("标签25"));
}

// The department box shows the department the register holds, also for lines
// whose amounts all show 0.00 (past their life, or not started yet), and
// nothing for a row another tool stored without one.
TEST_F(AssetPageTest, PickShowsTheStoredDepartmentWhateverTheLineShows) {
  const struct {
    const char* what;
    int row;
    const char* update;  // run on the register before the pick, or nullptr
    const char* department;
  } cases[] = {
      {"past its life", 4, nullptr, "财务部"},
      {"not started yet", 3,
       "UPDATE 记录表 SET 计提日期 = '20240901' WHERE 固定资产名称 = '打印机'", "办公室"},
      {"no department stored", 4, "UPDATE 记录表 SET 部门02 = NULL WHERE 固定资产名称 = '旧显示器'",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startOver();
    if (c.update) {
      ASSERT_TRUE(session.assetRegister.db().execute(c.update));
      click("刷新显示");
    }
    openPage(kRecordPage);
    pick(0, 2);
    ASSERT_EQ("技术部", comboText("组合框3"));
    choose("组合框3", "后勤部");
    pick(0, c.row);
    EXPECT_EQ(c.department, comboText("组合框3"));
  }
}

TEST_F(AssetPageTest, ModifyToAnotherDepartmentStoresAndLogsIt) {
  openPage(kRecordPage);
  pick(0, 3);
  ASSERT_EQ("办公室", comboText("组合框3"));
  DatabaseRows expected = databaseRows();
  choose("组合框3", "技术部");
  click("按钮4");

  EXPECT_EQ(std::vector<Message>{pastMonthsQuestion("打印机", "2024年4月")}, messages.shown);
  EXPECT_EQ("修改成功：打印机", labelText("状态栏"));
  // 3600 over five years from March: the figures of the add, under 技术部.
  std::vector<std::string>& printer = expected.at("记录表")[1];
  ASSERT_EQ("'打印机'", printer[assetColumn("固定资产名称")]);
  printer[assetColumn("部门01")] = "NULL";
  printer[assetColumn("部门03")] = "54.0";
  // The cost box shows the cost as the grid does, and a modify stores the box's text.
  printer[assetColumn("原值")] = "'3600.00'";
  EXPECT_EQ(expected, databaseRows());
  std::vector<LogEntry> entries;
  ASSERT_TRUE(readChangeLog(session.assetRegister, "打印机", entries).ok());
  ASSERT_EQ(1u, entries.size());
  EXPECT_EQ(
      "原值：3600 → 3600.00；使用部门：办公室 → 技术部；办公室折旧额：54.0 → ；技术部折旧额： → "
      "54.0",
      entries.front().details);
  pick(0, 3);
  EXPECT_EQ("技术部", comboText("组合框3"));
}

TEST_F(AssetPageTest, PickOfATotalRowWithTheRecordPageOpenEmptiesItButKeepsThePickedName) {
  openPage(kRecordPage);
  for (int row : {5, 6, 7, 8, 9}) {
    pick(0, 2);
    pick(0, row);
    for (const char* edit : {"编辑框1", "编辑框10", "编辑框2", "编辑框3", "编辑框4"}) {
      EXPECT_EQ("", text(edit)) << edit << " row " << row;
    }
    EXPECT_EQ("", comboText("组合框2")) << "row " << row;
    EXPECT_EQ("", comboText("组合框3")) << "row " << row;
    EXPECT_EQ("", labelText("标签24")) << "row " << row;
    EXPECT_EQ("", labelText("标签25")) << "row " << row;
    EXPECT_EQ("笔记本电脑", page()->pickedAssetName()) << "row " << row;
  }
}

TEST_F(AssetPageTest, PickWithAnotherPageOpenLeavesTheRecordPageAlone) {
  openPage(kRecordPage);
  pick(0, 2);
  openPage(kCategoryPage);
  pick(0, 3);
  EXPECT_EQ("打印机,2024年3月1日入厂,计提日期2024年3月1日", labelText("标签24"));
  EXPECT_EQ("笔记本电脑", text("编辑框2"));
  EXPECT_EQ("笔记本电脑", page()->pickedAssetName());
}

}  // namespace
}  // namespace fa
