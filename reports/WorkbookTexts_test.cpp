// A text that reads like a spreadsheet's own escape (_x0041_ is "A" to every
// spreadsheet program) comes back as written from each workbook we write.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "formats/SheetTable.h"
#include "reports/ListWorkbook.h"
#include "reports/TableWorkbook.h"
#include "reports/WorkbookExport.h"
#include "schedule/Schedule.h"
#include "testing/TestDatabase.h"
#include "testing/TestRegister.h"

namespace fa {
namespace {

// A reader that took the middle for an escape would return 车床A甲, which no longer equals this text,
// so the searches below would fail.
const std::string kName = "车床_x0041_甲";

// Whether some cell of the workbook's first sheet reads text.
bool holds(const std::string& workbook, const std::string& text) {
  // Takes the workbook's bytes, not a path, so a workbook written to disk goes through readFile
  // first. A read error is recorded as a failure, and the search still runs over what the table
  // then holds.
  TextTable table;
  const std::string error = readSheetTable(workbook, table).error;
  EXPECT_EQ("", error);
  // The header is kept apart from the rows, and the text may stand in either.
  if (std::find(table.header.begin(), table.header.end(), text) != table.header.end()) return true;
  return std::any_of(table.rows.begin(), table.rows.end(), [&](const TextTable::Row& row) {
    return std::find(row.cells.begin(), row.cells.end(), text) != row.cells.end();
  });
}

TEST(WorkbookTexts, AnEscapeLookalikeReadsBackFromEveryWorkbook) {
  test::TempDir dir;

  TextTable list;
  list.header = {"固定资产名称", "原值"};
  list.rows.push_back({2, {kName, "1,500.00"}});
  std::string listBytes;
  ASSERT_TRUE(listWorkbookBytes(list, listBytes).ok());
  EXPECT_TRUE(holds(listBytes, kName)) << "list";

  const std::string table = dir.file("table.xlsx");
  ASSERT_TRUE(
      writeTableWorkbook(table, {{"部门", "电子设备"}, {{kName, {1}}}}, "公司", "表", "").ok());
  EXPECT_TRUE(holds(test::readFile(table), kName)) << "month-end table";

  SqliteDB db;
  ASSERT_NO_FATAL_FAILURE(test::createRegister(dir.file("test.sdb"), db));
  ASSERT_NO_FATAL_FAILURE(
      test::addAsset(db, {"电子设备", kName, "1台", "20100105", "20100115", "36000", 5, 3}));
  Schedule schedule{db};
  // March 2011 lies after both of the asset's dates in January 2010, so the schedule lists it.
  schedule.recompute({2011, 3, 1}, "电子设备");
  std::filesystem::copy_file(FA_TEMPLATE_PATH, dir.file("moban.xlsx"));
  ReportInputs in;
  // Grid and row kinds are passed as pointers into schedule, which therefore has to outlive the
  // export.
  in.grid = &schedule.grid(0);
  in.rows = &schedule.rowKinds(0);
  in.heading = kName;
  in.category = schedule.categoryName(0);
  in.month = {2011, 3, 1};
  in.departments = schedule.departments();
  const ExportFiles files = exportFilesIn(dir.path().string(), in.month);
  const Status result = exportWorkbook(in, files);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_TRUE(holds(test::readFile(files.resultPath), kName)) << "schedule";
}

}  // namespace
}  // namespace fa
