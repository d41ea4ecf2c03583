#include "schedule/TaxWorksheet.h"

#include <algorithm>
#include <unordered_map>

#include "register/Amount.h"
#include "register/AssetPlans.h"
#include "register/ClosedMonths.h"
#include "register/ScheduleReads.h"
#include "register/TaxSettings.h"
#include "schedule/MonthSummary.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleLine.h"
#include "store/SqliteDB.h"
#include "store/WorkProgress.h"

namespace fa {

namespace {

Date addMonths(const Date& month, std::int64_t months) {
  const std::int64_t index =
      static_cast<std::int64_t>(month.year) * 12 + (month.month - 1) + months;
  return Date{static_cast<int>(index / 12), static_cast<int>(index % 12) + 1, 1};
}

std::int64_t cents(std::string_view amount) { return centsOf(amountOfText(amount)); }

// The form's fixed-asset rows (2022 revision): 行次, 项目, and whether the
// row is one of the 其中 rows (no column 9) or of the first part (no columns
// 6 and 7).
struct FormRow {
  const char* number;
  const char* item;
  bool among;  // a 其中 row
};
constexpr FormRow kFormRows[] = {
    {"1", "一、固定资产（2+3+4+5+6+7）", false},
    {"2", "所有固定资产：（一）房屋、建筑物", false},
    {"3", "（二）飞机、火车、轮船、机器、机械和其他生产设备", false},
    {"4", "（三）与生产经营活动有关的器具、工具、家具等", false},
    {"5", "（四）飞机、火车、轮船以外的运输工具", false},
    {"6", "（五）电子设备", false},
    {"7", "（六）其他", false},
    {"8",
     "其中：享受固定资产加速折旧及一次性扣除政策的资产加速折旧额大于一般折旧额的部分："
     "（一）重要行业固定资产加速折旧（不含一次性扣除）",
     true},
    {"9", "（二）其他行业研发设备加速折旧", true},
    {"10", "（三）特定地区企业固定资产加速折旧（10.1+10.2）", true},
    {"10.1", "1.海南自由贸易港企业固定资产加速折旧", true},
    {"10.2", "2.其他特定地区企业固定资产加速折旧", true},
    {"11", "（四）500万元以下设备器具一次性扣除（11.1+11.2）", true},
    {"11.1", "1.高新技术企业2022年第四季度（10月-12月）购置单价500万元以下设备器具一次性扣除",
     true},
    {"11.2", "2.购置单价500万元以下设备器具一次性扣除（不包含高新技术企业2022年第四季度购置）",
     true},
    {"12", "（五）500万元以上设备器具一次性扣除（12.1+12.2+12.3+12.4）", true},
    {"12.1", "1.最低折旧年限为3年的设备器具一次性扣除", true},
    {"12.2", "2.最低折旧年限为4、5年的设备器具50%部分一次性扣除", true},
    {"12.3", "3.最低折旧年限为10年的设备器具50%部分一次性扣除", true},
    {"12.4", "4.高新技术企业2022年第四季度（10月-12月）购置单价500万元以上设备器具一次性扣除",
     true},
    {"13", "（六）特定地区企业固定资产一次性扣除（13.1+13.2）", true},
    {"13.1", "1.海南自由贸易港企业固定资产一次性扣除", true},
    {"13.2", "2.其他特定地区企业固定资产一次性扣除", true},
    {"14", "（七）技术进步、更新换代固定资产加速折旧", true},
    {"15", "（八）常年强震动、高腐蚀固定资产加速折旧", true},
    {"16", "（九）外购软件加速折旧", true},
    {"17", "（十）集成电路企业生产设备加速折旧", true},
};
// Where the rows the program fills stand in kFormRows.
constexpr int kTotalRow = 0;
constexpr int kFirstClassRow = 1;
constexpr int kAtOnceRow = 14;       // 11.2: the one-time deduction of up to 5,000,000.00
constexpr int kAtOnceSumRow = 12;    // 11 = 11.1 + 11.2
constexpr int kAcceleratedRow = 23;  // 14: 技术进步、更新换代 (the law's own article 32)

void add(std::optional<std::int64_t>& cell, std::int64_t amount) {
  if (cell) *cell += amount;
}

// The closed months' figures of one line within the year.
struct ClosedFigures {
  std::int64_t monthlyCents = 0;
  std::int64_t accumulatedCents = 0;
  int lastMonth = 0;  // the latest closed month that listed the line
};
std::string lineKey(std::string_view name, int grid) {
  std::string key(name);
  key += '\x1f';
  key += static_cast<char>('0' + grid);
  return key;
}

}  // namespace

TaxLife::TaxLife(const TaxTerms& terms) : m_terms(terms) {
  if (terms.atOnce) {
    m_policy = TaxPolicy::AtOnce;
  } else if (terms.plan.method != DepreciationMethod::StraightLine ||
             terms.plan.years < terms.generalYears) {
    m_policy = TaxPolicy::Accelerated;
  }
  m_life = PlanLife(terms.basisCents, terms.plan, std::nullopt);
  m_general = PlanLife(
      terms.basisCents,
      AssetPlan{terms.generalYears, terms.plan.residualRate, DepreciationMethod::StraightLine},
      std::nullopt);
}

std::int64_t TaxLife::indexOf(const Date& month) const {
  return monthsElapsed(month, m_terms.firstMonth) + 1;
}

std::int64_t TaxLife::accumulatedThrough(const Date& month) const {
  const std::int64_t index = indexOf(month);
  if (index < 1) return 0;
  if (m_terms.atOnce) return m_terms.basisCents;
  return m_life.accumulatedThrough(index);
}

std::int64_t TaxLife::generalThrough(const Date& month) const {
  const std::int64_t index = indexOf(month);
  return index < 1 ? 0 : m_general.accumulatedThrough(index);
}

Date TaxLife::lastMonth() const {
  if (m_terms.atOnce) return m_terms.firstMonth;
  return addMonths(m_terms.firstMonth, std::max<std::int64_t>(0, m_life.completedMonth() - 1));
}

namespace {

// What the lines of every year are worked out against, read once for a
// worksheet and once for all the years of an asset.
struct TaxSources {
  std::vector<std::string> categoryList;
  std::vector<ClosedPeriod> periods;
  // What the last closed month posted, for the months after it.
  PostedBook book;
  PlanBook plans;
  TaxBook taxes;
};

// `postedFor`: the month whose lines after the last closed one are asked
// for (readPostedBook); none: any.
Outcome readTaxSources(SqliteDB& db, const std::optional<Date>& postedFor, TaxSources& sources) {
  sources.categoryList = categoryTexts(db);
  if (!readClosedMonths(db, sources.periods).ok()) {
    return Outcome::failed(Outcome::Failure::NotRead);
  }
  sources.book = readPostedBook(db, postedFor);
  sources.plans = readPlanBook(db);
  sources.taxes = readTaxBook(db);
  return Outcome::done();
}

Outcome forEachLineOfYear(SqliteDB& db, const TaxSources& sources, int year,
                          const std::string* onlyAsset,
                          const std::function<void(const TaxLineYear&)>& visit,
                          WorkProgress* progress) {
  const std::vector<std::string>& categoryList = sources.categoryList;
  const std::array<std::string, kScheduleGridCount> categories = categoryTitles(categoryList);
  std::array<std::string, 12> monthEnds;
  for (int m = 1; m <= 12; ++m) monthEnds[m - 1] = monthEndKey({year, m, 1});

  // What the closed months of the year posted, line by line.
  std::array<bool, 12> closed{};
  for (const ClosedPeriod& period : sources.periods) {
    if (period.month.year == year) closed[period.month.month - 1] = true;
  }
  std::unordered_map<std::string, ClosedFigures> posted;
  if (std::find(closed.begin(), closed.end(), true) != closed.end()) {
    const Outcome read = forEachPostedFigure(
        db, {year, 1, 1}, {year, 12, 1}, onlyAsset, [&](const PostedFigures& line) {
          ClosedFigures& figures = posted[lineKey(line.asset, line.grid)];
          figures.monthlyCents += line.monthlyCents;
          figures.accumulatedCents = line.accumulatedCents;  // months come in order
          figures.lastMonth = line.month.month;
          return !stopRequested(progress);
        });
    if (!read.ok()) return read;
  }
  // The months after the last closed one charge from what it posted.
  const PostedBook& book = sources.book;
  const std::optional<Date>& lastClosed = book.lastClosed();
  const PlanBook& plans = sources.plans;
  const TaxBook& taxes = sources.taxes;
  AssetRows rows = assetsOfYear(db, gridNames(categoryList), monthEnds, onlyAsset);
  SqliteDataset& assets = rows.rows;
  if (progress) progress->setTotal(assetRowsHint(db));
  std::string rowText, receivedText;
  ScheduleFields fields;
  LineCells cells;
  FillSums fillSums;
  EvaluationSums evaluationSums;
  TaxLineYear line;
  const Date december{year, 12, 1};
  const Date lastYearEnd{year - 1, 12, 1};
  while (assets.next()) {
    if (progress) {
      if (progress->stopRequested()) return Outcome::failed(Outcome::Failure::Stopped);
      progress->advance();
    }
    const int gridSet = rows.gridSet();
    if (gridSet == 0) continue;
    int first = 13, last = 0;
    assets.readField(rows.firstMonthField + 1, first);
    assets.readField(rows.lastMonthField + 1, last);
    if (first > last) continue;
    rows.assetFields(rowText, fields);
    if (!plans.empty()) {
      std::string_view name;
      fields.plan = rows.nameBytes(name) ? plans.find(name) : plans.findName(fields.name);
    }
    receivedText.clear();
    assets.appendText(rows.receivedField, receivedText);
    const Date received = dateOfText(receivedText);
    const double shownCost = amountTextValue(fields.cost);
    const std::int64_t costCents = centsOf(shownCost);
    const AssetPlan bookPlan = linePlan(fields.plan, fields.cost, fields.monthly2)
                                   .value_or(impliedPlan(fields.cost, fields.monthly2));
    const AssetTax assetTax = taxes.asset(fields.name);
    for (int g = 0; g < kScheduleGridCount; ++g) {
      if ((gridSet & (1 << g)) == 0) continue;
      const int cap = Schedule::monthCap(g);
      // The books: each month as its schedule shows the line.
      std::int64_t bookYear = 0, bookAccumulated = 0;
      int accumulatedMonth = 0, lastListed = 0;
      for (int m = first; m <= last; ++m) {
        const Date month{year, m, 1};
        if (closed[m - 1] || !isListed(fields.plan, month)) continue;
        const bool afterClose = lastClosed && month > *lastClosed;
        const ClosedBase base{afterClose ? *lastClosed : Date{},
                              afterClose ? book.find(fields.name, g) : std::nullopt};
        computeLine(fields, month, cap, cells, fillSums, evaluationSums,
                    afterClose ? &base : nullptr);
        bookYear += cents(cells.texts[col::kMonthly]);
        bookAccumulated = cents(cells.texts[col::kAccumulated]);
        accumulatedMonth = lastListed = m;
      }
      if (const auto found = posted.find(lineKey(fields.name, g)); found != posted.end()) {
        bookYear += found->second.monthlyCents;
        if (found->second.lastMonth > accumulatedMonth) {
          bookAccumulated = found->second.accumulatedCents;
          lastListed = std::max(lastListed, found->second.lastMonth);
        }
      }
      if (lastListed == 0) continue;  // no month of the year lists it

      // The tax side, through the same month.
      const CategoryTax category = taxes.category(categories[g]);
      TaxTerms terms;
      terms.basisCents = assetTax.basisCents.value_or(costCents);
      terms.plan =
          AssetPlan{taxYearsOf(category, bookPlan.years),
                    category.residualRate.value_or(bookPlan.residualRate), category.method};
      terms.generalYears = minimumTaxYears(category.taxClass).value_or(terms.plan.years);
      terms.atOnce =
          assetTax.deductAtOnce && deductibleAtOnce(costCents, received, category.taxClass);
      terms.firstMonth = monthAfter(received);
      const TaxLife tax(terms);
      const Date through{year, lastListed, 1};

      line.name = fields.name;
      line.grid = g;
      line.taxClass = category.taxClass;
      line.policy = tax.policy();
      line.costCents = costCents;
      line.bookYearCents = bookYear;
      line.bookAccumulatedCents = bookAccumulated;
      line.basisCents = terms.basisCents;
      line.taxYearCents = tax.accumulatedThrough(through) - tax.accumulatedThrough(lastYearEnd);
      line.generalYearCents = tax.generalThrough(through) - tax.generalThrough(lastYearEnd);
      line.taxAccumulatedCents = tax.accumulatedThrough(through);
      line.lastListed = through;
      line.taxGoesOn = last == 12 && tax.lastMonth() > december;
      line.bookGoesOn = false;
      if (last == 12 && onlyAsset) {
        // Whether January of the next year still charges, or comes before
        // the line's first charged month.
        const Date next{year + 1, 1, 1};
        const ClosedBase base{lastClosed.value_or(Date{}),
                              lastClosed ? book.find(fields.name, g) : std::nullopt};
        computeLine(fields, next, cap, cells, fillSums, evaluationSums,
                    lastClosed && next > *lastClosed ? &base : nullptr);
        line.bookGoesOn = cents(cells.texts[col::kMonthly]) > 0 ||
                          monthsElapsed(next, dateOfText(fields.startDate)) <= 0 ||
                          !isListed(fields.plan, next);
      }
      visit(line);
    }
  }
  if (!assets.isValid() || assets.failed()) return Outcome::failed(Outcome::Failure::NotRead);
  return Outcome::done();
}

}  // namespace

Outcome forEachTaxLine(SqliteDB& db, int year, const std::string* onlyAsset,
                       const std::function<void(const TaxLineYear&)>& visit,
                       WorkProgress* progress) {
  TaxSources sources;
  if (Outcome read = readTaxSources(db, Date{year, 12, 1}, sources); !read.ok()) return read;
  return forEachLineOfYear(db, sources, year, onlyAsset, visit, progress);
}

TaxWorksheet emptyTaxWorksheet(int year) {
  TaxWorksheet sheet;
  sheet.year = year;
  for (const FormRow& form : kFormRows) {
    TaxWorksheetRow& row = sheet.rows.emplace_back();
    row.number = form.number;
    row.item = form.item;
    for (int c = 0; c < 9; ++c) {
      const bool none = form.among ? c == 8 : (c == 5 || c == 6);
      if (!none) row.cells[c] = 0;
    }
  }
  return sheet;
}

void addTaxLine(TaxWorksheet& sheet, const TaxLineYear& line) {
  // Columns 1 to 5, 8 and 9 of the total and the class.
  for (const int r : {kTotalRow, kFirstClassRow + static_cast<int>(line.taxClass)}) {
    auto& cells = sheet.rows[r].cells;
    add(cells[0], line.costCents);
    add(cells[1], line.bookYearCents);
    add(cells[2], line.bookAccumulatedCents);
    add(cells[3], line.basisCents);
    add(cells[4], line.taxYearCents);
    add(cells[7], line.taxAccumulatedCents);
    add(cells[8], line.bookYearCents - line.taxYearCents);
  }
  // The 其中 rows take a line only in a year its tax charge beats the
  // general rule's.
  if (line.policy == TaxPolicy::General || line.taxYearCents <= line.generalYearCents) return;
  std::vector<int> among;
  if (line.policy == TaxPolicy::AtOnce) {
    among = {kAtOnceRow, kAtOnceSumRow};
  } else {
    among = {kAcceleratedRow};
  }
  for (const int r : among) {
    auto& cells = sheet.rows[r].cells;
    add(cells[0], line.costCents);
    add(cells[1], line.bookYearCents);
    add(cells[2], line.bookAccumulatedCents);
    add(cells[3], line.basisCents);
    add(cells[4], line.taxYearCents);
    add(cells[5], line.generalYearCents);
    add(cells[6], line.taxYearCents - line.generalYearCents);
    add(cells[7], line.taxAccumulatedCents);
  }
}

Outcome taxWorksheet(SqliteDB& db, int year, TaxWorksheet& sheet, WorkProgress* progress) {
  TaxWorksheet made = emptyTaxWorksheet(year);
  const Outcome read = forEachTaxLine(
      db, year, nullptr, [&made](const TaxLineYear& line) { addTaxLine(made, line); }, progress);
  if (!read.ok()) return read;
  sheet = std::move(made);
  return Outcome::done(static_cast<int>(sheet.rows.size()));
}

Outcome assetTaxYears(SqliteDB& db, const std::string& name, std::vector<TaxAssetYear>& years) {
  const std::optional<Date> received = receivedDateOf(db, name);
  if (!received) return Outcome::failed(Outcome::Failure::AssetGone, name);
  TaxSources sources;
  if (Outcome read = readTaxSources(db, std::nullopt, sources); !read.ok()) return read;
  std::vector<TaxAssetYear> made;
  // From the year it was put into use, each year that lists it, until
  // neither side charges any more.
  for (int year = std::max(received->year, kFirstYear); year <= kLastYear - 1; ++year) {
    TaxAssetYear one{year, 0, 0, 0};
    bool listed = false, goesOn = false;
    const Outcome read = forEachLineOfYear(
        db, sources, year, &name,
        [&](const TaxLineYear& line) {
          listed = true;
          one.bookCents += line.bookYearCents;
          one.taxCents += line.taxYearCents;
          goesOn = goesOn || line.bookGoesOn || line.taxGoesOn;
        },
        nullptr);
    if (!read.ok()) return read;
    if (listed) {
      one.adjustmentCents = one.bookCents - one.taxCents;
      // The years before either side charges are left out.
      if (!made.empty() || one.bookCents != 0 || one.taxCents != 0) made.push_back(one);
      if (!goesOn) break;
    } else if (!made.empty() || year > received->year + kMostYearsOfUse) {
      break;  // disposed of, or never charged
    }
  }
  years = std::move(made);
  return Outcome::done(static_cast<int>(years.size()));
}

SummaryTable taxTable(const TaxWorksheet& sheet) {
  SummaryTable table;
  table.header = {"行次",
                  "项目",
                  "账载资产原值（1）",
                  "账载本年折旧（2）",
                  "账载累计折旧（3）",
                  "资产计税基础（4）",
                  "税收折旧额（5）",
                  "按税收一般规定计算的折旧额（6）",
                  "加速折旧统计额（7=5-6）",
                  "税收累计折旧（8）",
                  "纳税调整金额（9=2-5）"};
  table.lastRowTotal = false;
  for (const TaxWorksheetRow& row : sheet.rows) {
    SummaryTable::Row& added = table.rows.emplace_back();
    added.label = row.number;
    added.texts = {row.item};
    for (const std::optional<std::int64_t>& cell : row.cells) {
      added.figures.push_back(cell ? static_cast<double>(*cell) / 100 : 0.0);
      added.blank.push_back(!cell);
    }
  }
  return table;
}

SummaryTable assetTaxTable(const std::vector<TaxAssetYear>& years) {
  SummaryTable table;
  table.header = {"年度", "账载本年折旧", "税收折旧", "纳税调整金额"};
  std::int64_t book = 0, tax = 0;
  for (const TaxAssetYear& year : years) {
    table.rows.push_back(
        {std::to_string(year.year),
         {static_cast<double>(year.bookCents) / 100, static_cast<double>(year.taxCents) / 100,
          static_cast<double>(year.adjustmentCents) / 100}});
    book += year.bookCents;
    tax += year.taxCents;
  }
  table.rows.push_back({std::string(kSummaryTotalLabel),
                        {static_cast<double>(book) / 100, static_cast<double>(tax) / 100,
                         static_cast<double>(book - tax) / 100}});
  return table;
}

}  // namespace fa
