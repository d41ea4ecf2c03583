#pragma once
// Bringing assets in from a table a file holds (a CSV file, a workbook's
// first sheet): planImport reads the table against the register and checks
// every row with the rules of the record page; addAssets then stores the
// plan, all of it or nothing.
//
// Columns are found by their header captions (资产类别, 入厂日期, 计提日期,
// 固定资产名称, 数量, 原值, 使用部门), in any order; each of them is required
// (a file without one is refused before its rows are read), and so is every
// row's value in it, 计提日期 included. Unknown columns are listed and
// ignored. Dates may be written 2010-09-17, 2010/9/17 or 2010年9月17日; a cost
// may carry thousands commas (1,500.00, as the program's own lists show it)
// and is planned without them; the rules of typedDateText and typedAmount,
// which the record page and the disposal dialog follow too. The department is
// named as in 部门. The disposal columns are optional: a row whose 处置月份 is
// filled (2024-05, 2024/5, 2024年5月 or a date of that month) is an asset that
// left, with 处置方式 one of kDisposalWays and 处置收入 an amount as above,
// kept as written. The columns of an asset's own plan and opening balance
// are optional too (PlanColumns.h): without them, or with their cells empty,
// an asset takes its category's settings and has no opening balance. So are
// those of its tax settings (一次性扣除 是 or 否, 计税基础 an amount): without
// them, or empty, it has no deduction and its cost is its basis; a deduction
// it does not qualify for is a problem of its row. Every problem is listed
// with its line and column, not only the first. Reads the register, never
// writes it.

#include <string>
#include <string_view>
#include <vector>

#include "formats/TextTable.h"
#include "register/Assets.h"
#include "register/Disposals.h"
#include "register/Outcome.h"
#include "store/Status.h"

namespace fa {

class Register;

struct ImportProblem {
  int line = 0;        // the row's line; the header's for a missing column
  std::string column;  // the caption; empty when the row as a whole is meant
  std::string reason;  // a sentence for the user

  friend bool operator==(const ImportProblem&, const ImportProblem&) = default;
};

// The problems a plan lists one by one; a file with more (a million rows
// each wrong) is told by their count.
inline constexpr std::size_t kListedProblems = 200;

struct ImportPlan {
  std::vector<AssetFields> assets;  // the rows to add, in the file's order
  std::vector<int> lines;           // the line of each
  std::vector<Disposal> disposals;  // of the rows with a 处置月份, in the file's order
  // The first kListedProblems problems; the count of the others.
  std::vector<ImportProblem> problems;
  std::size_t moreProblems = 0;
  std::vector<std::string> ignoredColumns;  // captions not known, in the file's order
  std::vector<std::string> departments;     // the register's: department d at d - 1

  bool ok() const { return problems.empty(); }
  std::size_t problemCount() const { return problems.size() + moreProblems; }
};

// The captions of the register's asset columns, in the record page's order.
const std::vector<std::string>& assetCaptions();

// The captions of a disposal's columns (处置月份, 处置方式, 处置收入, 处置备注),
// filled on the rows of assets that left; optional in a file to import.
const std::vector<std::string>& disposalCaptions();

// The captions of the register list, in its order: assetCaptions(),
// disposalCaptions(), planCaptions() and taxCaptions().
const std::vector<std::string>& listCaptions();

// What a column of the register list holds, for the forms that carry types
// (a workbook's date and number cells): Date as 2010-09-17, Month as 2010-09,
// Amount as 1,500.00, Whole as 3; the texts of a column as readAssetList
// gives them, a cell that does not read so stays text.
enum class ListColumn { Text, Date, Month, Amount, Whole };
ListColumn listColumnKind(std::string_view caption);

// The register as a list (资产清单), in the form planImport reads back: the
// header assetCaptions(), disposalCaptions(), planCaptions() and
// taxCaptions(), then every asset in storage order, its dates as 2010-09-17
// (empty when not stored), its cost as the grids show amounts (1,500.00; the
// stored text when it is no number), its department by name, for an asset
// that left its disposal (the month as 2024-05, the proceeds as stored), its
// plan (its own, else the one readAssetPlan gives it) and opening balance as
// planCells writes them, and its tax settings (readTaxBook) as taxCells
// writes them.
// NotRead when the register cannot be read; `list` is then unchanged.
Outcome readAssetList(Register& reg, TextTable& list);

// Checks every row of the table; NotRead (and an empty plan) when the
// register's categories, departments or names cannot be read.
Outcome planImport(Register& reg, const TextTable& table, ImportPlan& plan);

// Whether a list file is a workbook rather than CSV: by its bytes (a zip
// archive, as every .xlsx is, whatever its name; or the compound file of an
// .xls or an encrypted workbook, which the workbook reader then names as
// such), or by its name when the bytes are no archive at all — such a file is
// refused as no workbook rather than read as CSV.
bool isWorkbookFile(std::string_view fileName, std::string_view bytes);

// The whole of the file at path in bytes, read in one piece; a failure when
// it cannot be opened or read ("无法读取 PATH"), when it is no regular
// file (a device, a pipe: refused before a byte is read) or when it is larger
// than kMostListBytes (a sentence for the user); bytes then unchanged.
Status readListFile(const std::string& path, std::string& bytes);

// "第 3 行\t车床\t生产设备\t12000": the line of the file an asset of the plan
// comes from, its name, category and cost, as a dry run and the preview list it.
std::string plannedLine(const ImportPlan& plan, std::size_t asset);

// The first `most` assets of the plan as they will be stored, each in the
// register list's form and order (listCaptions): dates as 2010-09-17, the
// cost as 1,500.00, the department by name, the disposal of an asset that
// left (its month as 2024-05), its own plan and opening balance and its tax
// settings when the file gives them (empty: it takes its category's plan and
// no tax settings of its own).
std::vector<std::vector<std::string>> plannedRows(const ImportPlan& plan, std::size_t most);

// "12 项资产", or "12 项资产，其中 2 项已处置" when some of them left.
std::string plannedCount(const ImportPlan& plan);

// "第 3 行，原值：应为数字，最多两位小数，如 1500.50" — one line of the list of
// problems the window and the command-line tool show.
std::string describe(const ImportProblem& problem);

// The lines of the plan's problems as the window and the tool list them: each
// problem listed, then "…及另外 N 处" when there are more.
std::vector<std::string> problemLines(const ImportPlan& plan);

}  // namespace fa
