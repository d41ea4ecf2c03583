#include "register/Import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "register/Amount.h"
#include "register/AssetPlans.h"
#include "register/AssetRules.h"
#include "register/DateText.h"
#include "register/PlanColumns.h"
#include "register/Register.h"
#include "register/Settings.h"
#include "register/TaxSettings.h"
#include "store/GbkCodec.h"
#include "store/Schema.h"

namespace fa {

namespace {

// The columns in the order of listCaptions(): the asset's, its disposal's,
// then its plan's and its tax settings' (PlanColumns.h).
enum Column {
  kCategory,
  kReceived,
  kStart,
  kName,
  kQuantity,
  kCost,
  kDepartment,
  kMonth,
  kWay,
  kProceeds,
  kNote,
  kPlan,                        // the first of kPlanColumns
  kTax = kPlan + kPlanColumns,  // the first of kTaxColumns
  kColumns = kTax + kTaxColumns
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// A header cell's caption: trimmed, without the byte-order marks that a file
// joined from several, or a cell pasted from one, can carry inside it.
std::string captionOf(std::string_view cell) {
  static constexpr std::string_view kMark = "\xEF\xBB\xBF";
  std::string text(cell);
  for (std::size_t at = text.find(kMark); at != std::string::npos; at = text.find(kMark, at)) {
    text.erase(at, kMark.size());
  }
  return trimmed(text);
}

std::string faultReason(FieldFault fault, const std::string& typed) {
  switch (fault) {
    case FieldFault::Missing:
      return "未填写";
    case FieldFault::BadDate:
      return "日期格式不正确，请按 2010-09-17、2010/9/17 或 2010年9月17日 填写";
    case FieldFault::NoSuchDay:
      return "没有 " + typed + " 这一天";
    case FieldFault::YearOutOfRange:
      return typed + " 的年份超出范围，年份应在 " + std::to_string(kFirstYear) + " 至 " +
             std::to_string(kLastYear) + " 之间";
    case FieldFault::NotQuantity:
      return "应为整数，如 3";
    case FieldFault::NotCost:
      return "应为数字，最多两位小数，如 1500.50";
    case FieldFault::NotStorable:
    case FieldFault::ControlCharacter:
    case FieldFault::TooLong:
      return textFaultReason(fault, kMaxNameChars);
  }
  return {};
}

Column columnOf(AssetField field) {
  switch (field) {
    case AssetField::Category:
      return kCategory;
    case AssetField::Received:
      return kReceived;
    case AssetField::Start:
      return kStart;
    case AssetField::Name:
      return kName;
    case AssetField::Quantity:
      return kQuantity;
    case AssetField::Cost:
      return kCost;
    case AssetField::Department:
      return kDepartment;
  }
  return kName;
}

// What the register holds that the rows are checked against.
struct Known {
  std::map<std::string, bool> categories;  // name: whether its years of use are usable
  // name: the plan its new assets take, none when its years cannot be used
  std::map<std::string, std::optional<AssetPlan>> categoryPlans;
  std::map<std::string, TaxClass> categoryClasses;  // name: its tax class
  std::vector<std::string> departments;    // 1 to 6
  std::unordered_set<std::string> names;
};

// The disposal a row's last columns describe, telling what is wrong with it.
template <typename Tell>
Disposal disposalOfRow(const std::string (&cells)[kColumns], const TypedAsset& asset, Tell tell) {
  Disposal disposal{asset.name, {}, cells[kWay], cells[kProceeds], cells[kNote]};
  if (cells[kMonth].empty()) {
    tell(kMonth, "未填写（填写了处置信息的资产须有处置月份）");
  } else if (const std::optional<Date> month = typedMonth(cells[kMonth]); !month) {
    tell(kMonth, "月份格式不正确，请按 2024-05、2024/5 或 2024年5月 填写");
  } else {
    disposal.month = *month;
    const Date receipt = dateOfText(asset.received);
    if (isValidDate(receipt) && *month < Date{receipt.year, receipt.month, 1}) {
      tell(kMonth, "处置月份不能早于入厂日期所在的月份");
    }
  }
  if (cells[kWay].empty()) {
    tell(kWay, "未填写");
  } else if (std::find(kDisposalWays.begin(), kDisposalWays.end(), cells[kWay]) ==
             kDisposalWays.end()) {
    tell(kWay, "应为出售、报废、毁损、捐赠、调出、盘亏或其他");
  }
  if (!cells[kProceeds].empty() && !isProceeds(cells[kProceeds])) {
    tell(kProceeds, "应为金额，如 1,200.50");
  }
  if (const std::optional<FieldFault> fault = textFault(cells[kNote], kMaxNoteChars)) {
    tell(kNote, textFaultReason(*fault, kMaxNoteChars));
  }
  return disposal;
}

Outcome readKnown(Register& reg, Known& known) {
  std::vector<std::string> categories;
  if (Outcome read = categoryNames(reg, categories); !read.ok()) return read;
  for (const std::string& category : categories) {
    std::string years;
    if (Outcome read = categoryYears(reg, category, years); !read.ok()) return read;
    known.categories[category] = usableYearsOfUse(years).has_value();
    known.categoryPlans[category] = categoryPlan(reg, category);
    CategoryTax tax;
    if (Outcome read = readCategoryTax(reg, category, tax); !read.ok()) return read;
    known.categoryClasses[category] = tax.taxClass;
  }
  if (Outcome read = departmentNames(reg, known.departments); !read.ok()) return read;
  std::vector<std::string> names;
  if (Outcome read = readAssetNames(reg, names); !read.ok()) return read;
  known.names.insert(names.begin(), names.end());
  return Outcome::done();
}

}  // namespace

const std::vector<std::string>& assetCaptions() {
  static const std::vector<std::string> captions = {
      "资产类别", "入厂日期", "计提日期", "固定资产名称", "数量", "原值", "使用部门"};
  return captions;
}

const std::vector<std::string>& disposalCaptions() {
  static const std::vector<std::string> captions = {"处置月份", "处置方式", "处置收入", "处置备注"};
  return captions;
}

const std::vector<std::string>& listCaptions() {
  static const std::vector<std::string> captions = [] {
    std::vector<std::string> all = assetCaptions();
    all.insert(all.end(), disposalCaptions().begin(), disposalCaptions().end());
    all.insert(all.end(), planCaptions().begin(), planCaptions().end());
    all.insert(all.end(), taxCaptions().begin(), taxCaptions().end());
    return all;
  }();
  return captions;
}

ListColumn listColumnKind(std::string_view caption) {
  if (caption == "入厂日期" || caption == "计提日期") return ListColumn::Date;
  if (caption == "处置月份" || caption == "期初月份") return ListColumn::Month;
  if (caption == "原值" || caption == "处置收入" || caption == "期初累计折旧" ||
      caption == "计税基础") {
    return ListColumn::Amount;
  }
  if (caption == "数量" || caption == "使用年限" || caption == "期初已提月数") {
    return ListColumn::Whole;
  }
  return ListColumn::Text;
}

Outcome readAssetList(Register& reg, TextTable& list) {
  std::vector<std::string> departments;
  if (Outcome read = departmentNames(reg, departments); !read.ok()) return read;
  std::vector<Disposal> disposals;
  if (Outcome read = readDisposals(reg, disposals); !read.ok()) return read;
  std::map<std::string, const Disposal*> disposalOf;
  for (const Disposal& disposal : disposals) disposalOf.emplace(disposal.name, &disposal);
  std::string which = "CASE";
  for (int d = 0; d < schema::kDepartmentCount; ++d) {
    which += std::string(" WHEN ") + schema::kAssetColumns[schema::kFirstDepartmentColumn - 1 + d] +
             " IS NOT NULL THEN " + std::to_string(d + 1);
  }
  which += " ELSE 0 END";
  // An asset without a plan of its own is listed with the one its stored
  // monthly amount implies (readAssetPlan); a table of another tool may lack
  // that column.
  const bool monthlyKept = reg.db().query("SELECT 月折旧额2 FROM 记录表 LIMIT 0").isValid();
  const PlanBook plans = readPlanBook(reg.db());
  const TaxBook taxes = readTaxBook(reg.db());
  SqliteDataset result =
      reg.db().query("SELECT 资产类别, 入厂日期, 计提日期, 固定资产名称, 数量, 原值, " + which +
                     (monthlyKept ? ", 月折旧额2" : ", NULL") + " FROM 记录表 ORDER BY _ROWID_");
  TextTable read;
  read.header = listCaptions();
  auto dashed = [](const std::string& stored) {
    const Date date = dateOfText(stored);
    return stored.empty() || date == kUnreadableDate ? stored : dashedDateText(date);
  };
  while (result.next()) {
    std::vector<std::string> cells(kColumns);
    for (int c = 0; c < kDepartment; ++c) result.readField(c + 1, cells[c]);
    int department = 0;
    result.readField(kDepartment + 1, department);
    std::string monthly;
    result.readField(kDepartment + 2, monthly);
    const LinePlan* found = plans.findName(cells[kName]);
    const LinePlan own = found ? *found : LinePlan{};
    const PlanCells planned =
        planCells(own.plan.value_or(impliedPlan(numberOfText(cells[kCost]), numberOfText(monthly))),
                  own.opening);
    std::copy(planned.begin(), planned.end(), cells.begin() + kPlan);
    const TaxCells taxed = taxCells(taxes.asset(cells[kName]));
    std::copy(taxed.begin(), taxed.end(), cells.begin() + kTax);
    cells[kReceived] = dashed(cells[kReceived]);
    cells[kStart] = dashed(cells[kStart]);
    // A cost the record page takes reads back from its amount text.
    if (!cells[kCost].empty() && cells[kCost].size() <= 15 &&
        cells[kCost].find_first_not_of("0123456789.") == std::string::npos &&
        std::count(cells[kCost].begin(), cells[kCost].end(), '.') <= 1) {
      cells[kCost] = amountText(numberOfText(cells[kCost]));
    }
    if (department >= 1 && static_cast<std::size_t>(department) <= departments.size()) {
      cells[kDepartment] = departments[department - 1];
    }
    if (const auto left = disposalOf.find(cells[kName]); left != disposalOf.end()) {
      const Disposal& disposal = *left->second;
      cells[kMonth] = dashedMonthText(disposal.month);
      cells[kWay] = disposal.way;
      cells[kProceeds] = disposal.proceeds;
      cells[kNote] = disposal.note;
    }
    read.rows.push_back({static_cast<int>(read.rows.size()) + 2, std::move(cells)});
  }
  if (!result.isValid() || result.failed()) return reg.notRead();
  list = std::move(read);
  return Outcome::done(static_cast<int>(list.rows.size()));
}

Outcome planImport(Register& reg, const TextTable& table, ImportPlan& plan) {
  plan = {};
  Known known;
  if (Outcome read = readKnown(reg, known); !read.ok()) return read;
  plan.departments = known.departments;
  const std::vector<std::string>& captions = listCaptions();

  if (table.header.empty()) {
    plan.problems.push_back({table.headerLine, {}, "文件中没有表头，无法找到各列"});
    return Outcome::done();
  }
  int where[kColumns];
  std::fill(std::begin(where), std::end(where), -1);
  for (std::size_t c = 0; c < table.header.size(); ++c) {
    const std::string caption = captionOf(table.header[c]);
    const auto known = std::find(captions.begin(), captions.end(), caption);
    if (known == captions.end()) {
      if (!caption.empty()) plan.ignoredColumns.push_back(caption);
      continue;
    }
    int& column = where[known - captions.begin()];
    if (column >= 0) {
      plan.problems.push_back({table.headerLine, caption, "此列出现了两次"});
      continue;
    }
    column = static_cast<int>(c);
  }
  for (int c = 0; c < kColumns; ++c) {
    if (where[c] < 0 && c < kMonth) {
      plan.problems.push_back({table.headerLine, captions[c], "缺少此列"});
    }
  }
  if (!plan.problems.empty()) return Outcome::done();

  std::unordered_map<std::string, int> firstLineOf;
  firstLineOf.reserve(table.rows.size());
  plan.assets.reserve(table.rows.size());
  plan.lines.reserve(table.rows.size());
  for (const TextTable::Row& row : table.rows) {
    std::string cells[kColumns];
    bool blank = true;
    for (int c = 0; c < kColumns; ++c) {
      if (where[c] >= 0 && static_cast<std::size_t>(where[c]) < row.cells.size()) {
        cells[c] = trimmed(row.cells[where[c]]);
      }
      blank = blank && cells[c].empty();
    }
    if (blank) continue;  // an empty line, as files often end with
    const std::size_t toldBefore = plan.problems.size();
    auto tell = [&](Column c, std::string reason) {
      plan.problems.push_back({row.line, captions[c], std::move(reason)});
    };

    // Dates and the cost as the record page takes them, and the cost stored
    // as the page stores it (12,800.00 as 12800.00).
    TypedAsset asset{cells[kCategory],
                     typedDateText(cells[kReceived]),
                     typedDateText(cells[kStart]),
                     cells[kName],
                     cells[kQuantity],
                     typedAmount(cells[kCost]).value_or(cells[kCost]),
                     0};
    bool departmentTold = false;
    if (!cells[kDepartment].empty()) {
      const auto found =
          std::find(known.departments.begin(), known.departments.end(), cells[kDepartment]);
      if (found == known.departments.end()) {
        tell(kDepartment, "部门“" + cells[kDepartment] + "”不存在");
        departmentTold = true;
      } else {
        asset.department = static_cast<int>(found - known.departments.begin()) + 1;
      }
    }
    for (const FieldProblem& problem : fieldProblems(asset)) {
      const Column c = columnOf(problem.field);
      if (c == kDepartment && departmentTold) continue;
      tell(c, faultReason(problem.fault, cells[c]));
    }
    if (!asset.category.empty()) {
      const auto category = known.categories.find(asset.category);
      if (category == known.categories.end()) {
        tell(kCategory, "资产类别“" + asset.category + "”不存在");
      } else if (!category->second) {
        tell(kCategory, "资产类别“" + asset.category + "”的有效期限不是正整数");
      }
    }
    if (!asset.name.empty()) {
      const auto [first, isFirst] = firstLineOf.try_emplace(asset.name, row.line);
      if (!isFirst) {
        tell(kName, "与第 " + std::to_string(first->second) + " 行的资产重名");
      } else if (known.names.count(asset.name) > 0) {
        tell(kName, "登记簿中已有同名的资产");
      }
    }
    if (std::any_of(&cells[kMonth], &cells[kPlan],
                    [](const std::string& s) { return !s.empty(); })) {
      plan.disposals.push_back(disposalOfRow(cells, asset, tell));
    }
    PlanCells ownCells;
    std::copy(&cells[kPlan], &cells[kTax], ownCells.begin());
    const auto defaults = known.categoryPlans.find(asset.category);
    const std::optional<std::string> cost = typedAmount(cells[kCost]);
    const std::optional<std::int64_t> costCents =
        cost ? std::optional(centsOf(amountTextValue(numberOfText(*cost)))) : std::nullopt;
    PlanOfCells own = planOfCells(
        ownCells, defaults == known.categoryPlans.end() ? std::nullopt : defaults->second,
        costCents);
    for (PlanOfCells::Fault& fault : own.faults) {
      tell(static_cast<Column>(kPlan + fault.column), std::move(fault.reason));
    }
    // The deduction is checked as addAssets checks it: by the cost, 入厂日期
    // and the class of the category named.
    TaxCells taxCellsOfRow;
    std::copy(&cells[kTax], &cells[kColumns], taxCellsOfRow.begin());
    const Date receipt = dateOfText(asset.received);
    const auto taxClass = known.categoryClasses.find(asset.category);
    TaxOfCells taxed = taxOfCells(
        taxCellsOfRow, asset.name, costCents,
        isValidDate(receipt) ? std::optional(receipt) : std::nullopt,
        taxClass == known.categoryClasses.end() ? std::nullopt : std::optional(taxClass->second));
    for (PlanOfCells::Fault& fault : taxed.faults) {
      tell(static_cast<Column>(kTax + fault.column), std::move(fault.reason));
    }
    // A row's problems in the order of the record page's fields.
    std::stable_sort(plan.problems.begin() + static_cast<std::ptrdiff_t>(toldBefore),
                     plan.problems.end(), [&](const ImportProblem& a, const ImportProblem& b) {
                       return std::find(captions.begin(), captions.end(), a.column) <
                              std::find(captions.begin(), captions.end(), b.column);
                     });
    // Only the first problems are listed (the row in hand in whole, its
    // order fixed first).
    if (plan.problems.size() > kListedProblems) {
      plan.moreProblems += plan.problems.size() - kListedProblems;
      plan.problems.resize(kListedProblems);
    }
    if (!plan.ok()) continue;  // nothing will be stored: no need to plan more
    plan.assets.push_back(assetFieldsOf(asset));
    plan.assets.back().plan = own.plan;
    plan.assets.back().opening = own.opening;
    plan.assets.back().tax = taxed.tax;
    plan.lines.push_back(row.line);
  }
  if (!plan.ok()) {
    plan.assets.clear();
    plan.lines.clear();
    plan.disposals.clear();
  }
  return Outcome::done();
}

bool isWorkbookFile(std::string_view fileName, std::string_view bytes) {
  if (bytes.starts_with("PK\x03\x04") || bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
    return true;
  }
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string extension(fileName.substr(dot));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".xlsx";
}

Status readListFile(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Status::failure("无法读取 " + path, path);
  const std::unique_ptr<int, void (*)(int*)> closing(new int(fd), [](int* f) {
    ::close(*f);
    delete f;
  });
  struct stat info {};
  if (::fstat(fd, &info) != 0) return Status::failure("无法读取 " + path, path);
  if (!S_ISREG(info.st_mode)) {
    return Status::failure("无法读取 " + path + "：不是普通文件", path);
  }
  const std::string tooLarge =
      "文件过大（超过 " + std::to_string(kMostListBytes >> 20) + " MB），不是资产清单";
  if (static_cast<std::uintmax_t>(info.st_size) > kMostListBytes)
    return Status::failure(tooLarge, path);
  std::string read;
  read.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Status::failure("无法读取 " + path, path);
    if (got == 0) break;
    // The file may grow while it is read: never past the limit.
    if (read.size() + static_cast<std::size_t>(got) > kMostListBytes)
      return Status::failure(tooLarge, path);
    read.append(buffer, static_cast<std::size_t>(got));
  }
  bytes = std::move(read);
  return Status::success();
}

std::string plannedLine(const ImportPlan& plan, std::size_t asset) {
  const AssetFields& fields = plan.assets[asset];
  return "第 " + std::to_string(plan.lines[asset]) + " 行\t" + fields.name + '\t' +
         fields.category + '\t' + fields.cost;
}

std::vector<std::vector<std::string>> plannedRows(const ImportPlan& plan, std::size_t most) {
  std::unordered_map<std::string_view, const Disposal*> disposalOf;
  disposalOf.reserve(plan.disposals.size());
  for (const Disposal& left : plan.disposals) disposalOf.emplace(left.name, &left);
  const auto dashed = [](const std::optional<Date>& date) {
    return date ? dashedDateText(*date) : std::string();
  };
  std::vector<std::vector<std::string>> rows;
  rows.reserve(std::min(most, plan.assets.size()));
  for (std::size_t a = 0; a < plan.assets.size() && a < most; ++a) {
    const AssetFields& fields = plan.assets[a];
    std::vector<std::string>& cells = rows.emplace_back(kColumns);
    cells[kCategory] = fields.category;
    cells[kReceived] = dashed(fields.received);
    cells[kStart] = dashed(fields.start);
    cells[kName] = fields.name;
    cells[kQuantity] = fields.quantity;
    cells[kCost] = amountText(numberOfText(fields.cost));
    if (fields.department >= 1 &&
        static_cast<std::size_t>(fields.department) <= plan.departments.size()) {
      cells[kDepartment] = plan.departments[static_cast<std::size_t>(fields.department) - 1];
    }
    if (const auto left = disposalOf.find(fields.name); left != disposalOf.end()) {
      const Disposal& disposal = *left->second;
      cells[kMonth] = dashedMonthText(disposal.month);
      cells[kWay] = disposal.way;
      cells[kProceeds] = disposal.proceeds;
      cells[kNote] = disposal.note;
    }
    if (fields.plan) {
      const PlanCells planned = planCells(*fields.plan, fields.opening);
      std::copy(planned.begin(), planned.end(), cells.begin() + kPlan);
    }
    if (fields.tax) {
      const TaxCells taxed = taxCells(*fields.tax);
      std::copy(taxed.begin(), taxed.end(), cells.begin() + kTax);
    }
  }
  return rows;
}

std::string plannedCount(const ImportPlan& plan) {
  std::string text = std::to_string(plan.assets.size()) + " 项资产";
  if (!plan.disposals.empty()) {
    text += "，其中 " + std::to_string(plan.disposals.size()) + " 项已处置";
  }
  return text;
}

std::vector<std::string> problemLines(const ImportPlan& plan) {
  std::vector<std::string> lines;
  lines.reserve(plan.problems.size() + 1);
  for (const ImportProblem& problem : plan.problems) lines.push_back(describe(problem));
  if (plan.moreProblems > 0)
    lines.push_back("…及另外 " + std::to_string(plan.moreProblems) + " 处");
  return lines;
}

std::string describe(const ImportProblem& problem) {
  std::string text;
  if (problem.line > 0) text = "第 " + std::to_string(problem.line) + " 行";
  if (!problem.column.empty()) text += (text.empty() ? "" : "，") + problem.column;
  return text + (text.empty() ? "" : "：") + problem.reason;
}

}  // namespace fa
