#pragma once
// Test support for the window and its maintenance pages: a real main window over a small
// register in a temporary run directory, driven through its controls, with
// a recording messenger answering the questions and a fixed clock.
//
// The register (storage order):
//   电子设备  笔记本电脑  (running), 打印机 (running), 旧显示器 (past its life,
//             a marked line whose department amounts all show 0.00)
//   生产设备  车床
//   运输设备  货车
// Today is 15 June 2024; the window opens on 电子设备 (grid 0), rows 2 to 4
// being its asset lines and rows 5 to 9 its total, separator, two category
// total and grand-total rows.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "store/Schema.h"
#include "store/SqliteDB.h"
#include "store/SqliteTable.h"
#include "testing/RecordingMessenger.h"
#include "testing/TestDatabase.h"
#include "ui/GridView.h"
#include "ui/Session.h"
#include "ui/TabBand.h"

namespace fa::test {

// Every table of the database, each row as SQL literals (quote()): texts in
// single quotes, reals with a decimal point, blobs as X'..', NULL. The kind of
// each stored value shows, so a number stored as text is told apart.
using TableRows = std::vector<std::vector<std::string>>;
using DatabaseRows = std::map<std::string, TableRows>;

// A text as quote() writes it.
inline std::string sqlText(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return quoted + "'";
}

// Every table of the database file at path, as DatabaseRows.
inline DatabaseRows databaseRows(const std::string& path) {
  SqliteDB db;
  EXPECT_TRUE(db.open(path)) << path;
  DatabaseRows rows;
  for (const char* table : {schema::kAssets, schema::kCategories, schema::kHeading,
                            schema::kPassword, schema::kDepartments}) {
    SqliteTable cursor;
    EXPECT_TRUE(cursor.open(table, db)) << table;
    std::string columns;
    for (const std::string& name : cursor.columnNames()) {
      columns += (columns.empty() ? "quote(" : ", quote(") + quoteIdentifier(name) + ")";
    }
    const int width = static_cast<int>(cursor.columnNames().size());
    SqliteDataset result = db.query("SELECT " + columns + " FROM " + table + " ORDER BY _ROWID_");
    TableRows& tableRows = rows[table];
    while (result.next()) {
      std::vector<std::string> row(width);
      for (int c = 0; c < width; ++c) result.readField(c + 1, row[c]);
      tableRows.push_back(std::move(row));
    }
  }
  return rows;
}

struct SeedAsset {
  const char* category;
  const char* received;
  const char* start;
  const char* name;
  const char* quantity;
  const char* cost;
  double monthly;
  int department;  // 1 to 6
};

inline constexpr SeedAsset kSeedAssets[] = {
    {"电子设备", "20230110", "20230110", "笔记本电脑", "2", "72000", 1080, 3},
    {"电子设备", "20240301", "20240301", "打印机", "1", "3600", 54, 1},
    {"电子设备", "20150101", "20150101", "旧显示器", "4", "8000", 120, 2},
    {"生产设备", "20200505", "20200505", "车床", "1", "120000", 900, 4},
    {"运输设备", "20220101", "20220101", "货车", "1", "240000", 3600, 5},
};

// Stores a seed asset as an add would have.
inline bool insertAsset(SqliteDB& db, const SeedAsset& a) {
  std::string columns =
      "资产类别, 入厂日期, 计提日期, 固定资产名称, 数量, 原值, 月折旧额, "
      "月折旧额2, 已提折旧, 净值, " +
      std::string(schema::kAssetColumns[schema::kFirstDepartmentColumn - 1 + a.department - 1]);
  return db.execute("INSERT INTO 记录表 (" + columns + ") VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                    {std::string(a.category), std::string(a.received), std::string(a.start),
                     std::string(a.name), std::string(a.quantity), std::string(a.cost), a.monthly,
                     a.monthly, a.monthly * 3, std::stod(a.cost) - a.monthly * 3, a.monthly});
}

// Makes a new database at path holding the seed register; an error text, or
// an empty one on success.
inline std::string createSeededDatabase(const std::string& path, const Bytes& logo) {
  std::string error = schema::createDatabase(path, {"123456", logo}).error;
  if (!error.empty()) return error;
  SqliteDB db;
  if (!db.open(path)) return "cannot open " + path;
  for (const SeedAsset& a : kSeedAssets) {
    if (!insertAsset(db, a)) return std::string("cannot store ") + a.name;
  }
  return {};
}

class MainWindowFixture : public testing::Test {
 protected:
  inline static const Bytes kLogo = {0x89, 'P', 'N', 'G', 1, 2, 3};
  static constexpr int kRecordPage = 1;
  static constexpr int kCategoryPage = 2;
  static constexpr int kHeadingPage = 3;
  static constexpr int kDepartmentPage = 4;
  static constexpr int kLockWaitMs = 200;

  void SetUp() override {
    session.runDirectory = QString::fromStdString(dir.path().string());
    session.messenger = &messages;
    session.now = [] { return QDateTime(QDate(2024, 6, 15), QTime(10, 0)); };
    // A write under another process's lock fails after this wait; the
    // program's own wait is longer only to ride out other copies' writes.
    session.assetRegister.setBusyTimeout(kLockWaitMs);
    startOver();
  }

  // A new window over a newly made register, as if the program started again.
  void startOver() {
    window.reset();
    session.assetRegister.close();
    std::filesystem::remove(dir.file("test.sdb"));
    ASSERT_EQ("", createSeededDatabase(dir.file("test.sdb"), kLogo));
    messages.shown.clear();
    messages.answers.clear();
    window = std::make_unique<MainWindow>(session);
    window->show();
  }

  template <typename T>
  T* control(const char* name) const {
    T* widget = window->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(nullptr, widget) << name;
    return widget;
  }
  QString text(const char* name) const { return control<QLineEdit>(name)->text(); }
  QString labelText(const char* name) const { return control<QLabel>(name)->text(); }
  QString comboText(const char* name) const { return control<QComboBox>(name)->currentText(); }

  // Types into an edit box as the operator would; the box's input rules apply.
  void type(const char* name, const QString& value) {
    QLineEdit* edit = control<QLineEdit>(name);
    edit->clear();
    bool ascii = true;
    for (QChar c : value) ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
      QTest::keyClicks(edit, value);
    } else {
      edit->insert(value);  // QTest types ASCII keys only
    }
  }

  void click(const char* name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }

  // Chooses an item of a drop-down list with the keyboard, which raises the
  // list's "item chosen" event as the mouse would.
  void choose(const char* name, const QString& item) {
    QComboBox* box = control<QComboBox>(name);
    const int target = box->findText(item, Qt::MatchExactly);
    ASSERT_GE(target, 0) << name << " lacks " << item.toStdString();
    QTest::keyClick(box, Qt::Key_Home);
    while (box->currentIndex() < target) QTest::keyClick(box, Qt::Key_Down);
  }

  void openPage(int page) {
    QTabBar* tabs = control<TabBand>("选择夹1")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    ASSERT_EQ(page, window->currentPage());
  }

  // Moves the cursor of a grid onto a row (from 2, below the header) with the mouse.
  void pick(int grid, int row) {
    ASSERT_TRUE(window->gridView(grid)->isVisible()) << "grid " << grid << " is not on screen";
    QTableView* body = window->gridView(grid)->bodyTable();
    const QModelIndex cell = body->model()->index(row - 2, 0);
    ASSERT_TRUE(cell.isValid()) << "row " << row;
    body->scrollTo(cell);
    QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, body->visualRect(cell).center());
    ASSERT_EQ(row, window->schedule().grid(grid).cursorRow());
  }

  void deleteAtCursor() {
    for (QAction* action : window->contextMenu()->actions()) {
      if (action->text() == QStringLiteral("删除本条记录")) return action->trigger();
    }
    FAIL() << "no 删除本条记录 in the context menu";
  }

  // The texts of column 0 of a grid's rows, from row 2.
  std::vector<std::string> gridNames(int grid) const {
    const Grid& g = window->schedule().grid(grid);
    std::vector<std::string> names;
    for (int row = 2; row < g.rowCount(); ++row) names.push_back(g.text(row, 0));
    return names;
  }

  DatabaseRows databaseRows() const { return test::databaseRows(dir.file("test.sdb")); }

  // The messages shown, by text.
  QStringList shownTexts() const {
    QStringList texts;
    for (const Message& m : messages.shown) texts << m.text;
    return texts;
  }

  TempDir dir;
  RecordingMessenger messages;
  Session session;
  std::unique_ptr<MainWindow> window;
};

// Column positions (from 0) of 记录表 in a DatabaseRows row.
inline int assetColumn(const char* name) {
  for (std::size_t i = 0; i < schema::kAssetColumns.size(); ++i) {
    if (std::string(schema::kAssetColumns[i]) == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace fa::test

// Readable QStrings and messages in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace fa {
inline void PrintTo(const Message& message, std::ostream* os) {
  *os << message.title.toStdString() << " " << message.text.toStdString();
}
}  // namespace fa
