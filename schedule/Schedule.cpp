#include "schedule/Schedule.h"

#include <utility>

#include "register/Amount.h"
#include "register/ScheduleReads.h"
#include "schedule/LineExplanation.h"
#include "schedule/ScheduleLine.h"
#include "schedule/ScheduleTotals.h"
#include "store/GbkCodec.h"

namespace fa {
namespace {

// Grid g lists the category of the delivered file's row g (by that literal
// name, and by the name row g holds now) and caps its months here; the caps
// stay as set when a category's years of use change.
constexpr std::array<int, kScheduleGridCount> kMonthCaps{60, 120, 60};
static_assert(kDeliveredCategoryCount == kScheduleGridCount);
// A closed month keeps every text of a line and every sum of a grid.
static_assert(kClosedLineTexts == kLineColumns && kClosedGrids == kScheduleGridCount);
static_assert(kClosedSums == 3 + (col::kLastDepartment - col::kAccumulated + 1) + 1);

constexpr std::array<int, 6> kHeaderWidths{160, 30, 80, 80, 80, 80};
constexpr std::array<std::string_view, 6> kHeaderTexts{"固定资产名称", "数量",   "原  值",
                                                       "已提折旧",     "净  值", "月折旧额"};
constexpr std::string_view kDepartmentsHeader = "使     用     单     位";
constexpr int kLastShownColumn = 12;

// Clears a flag when a scope ends, however it ends.
class FlagGuard {
 public:
  explicit FlagGuard(bool& flag) : m_flag(flag) { m_flag = true; }
  ~FlagGuard() { m_flag = false; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& m_flag;
};

}  // namespace

Schedule::Schedule(SqliteDB& db) : m_db(db), m_departments(kDepartmentCount) {}

std::string_view Schedule::gridCategory(int grid) { return deliveredCategoryName(grid); }

int Schedule::monthCap(int grid) { return kMonthCaps.at(grid); }

std::string Schedule::categoryName(int grid) const {
  const std::size_t item = static_cast<std::size_t>(grid) * 2;
  return item < m_categoryList.size() ? m_categoryList[item] : std::string();
}

int Schedule::visibleGrid() const {
  int visible = -1;
  for (int g = 0; g < kScheduleGridCount; ++g) {
    if (!m_grids[g].visible()) continue;
    if (visible != -1) return -1;
    visible = g;
  }
  return visible;
}

void Schedule::setAllVisible(bool visible) {
  for (Grid& g : m_grids) g.setVisible(visible);
}

void Schedule::setUpGrids() { setUpGridsWith(departmentTexts(m_db)); }

void Schedule::setUpGridsWith(std::vector<std::string> departments) {
  setAllVisible(false);
  m_departments = std::move(departments);
  m_departments.resize(kDepartmentCount);
  for (Grid& g : m_grids) setUpGrid(g);
  setAllVisible(true);
}

void Schedule::setUpGrid(Grid& grid) {
  for (int i = 0; i < static_cast<int>(kHeaderTexts.size()); ++i) {
    grid.merge({0, i, 1, i});
    grid.setColumnWidth(i, kHeaderWidths[i]);
    grid.setText(0, i, kHeaderTexts[i]);
    if (i == 0) grid.setFontStyle({0, 0, 1, kLastShownColumn}, font::kBold);
    if (i == 1) grid.setWordWrap({0, 1, 1, 1}, true);
  }
  grid.merge({0, col::kFirstDepartment, 0, col::kLastDepartment});
  grid.setText(0, col::kFirstDepartment, kDepartmentsHeader);
  for (int k = 0; k < kDepartmentCount - 1; ++k) {
    grid.setText(1, col::kFirstDepartment + k, m_departments[k]);
  }
  grid.setAlignment({0, 0, 1, kLastShownColumn}, kAlignCentre);
  grid.setText(1, col::kLastDepartment, m_departments[kDepartmentCount - 1]);
  grid.setColumnWidth(col::kStartDate, 0);
  grid.setText(1, col::kStartDate, "计提日期");
  grid.setColumnWidth(col::kMonthly2, 0);
  grid.setText(1, col::kMonthly2, "月折旧额2");
  grid.setHeaderRows(2);
  grid.setHeaderBackground(0xFFFFFF);
}

bool Schedule::recompute(const Date& selected, std::string_view chosenCategory) {
  if (m_recomputing) return false;
  const FlagGuard running(m_recomputing);
  // Views hear of the recompute once, when it is complete.
  Grid::Batch batch0(m_grids[0]), batch1(m_grids[1]), batch2(m_grids[2]);

  m_selected = selected;
  for (Grid& g : m_grids) g.clear();
  m_closed = closedPeriodOf(m_db, selected);
  ClosedMonth closed;
  if (m_closed) {
    // A closed month shows what it was closed with, whatever changed since.
    const Outcome read = readClosedHead(m_db, selected, closed);
    setUpGridsWith(closed.departments);
    m_categoryList = closed.categoryList;
    m_registerReadable = fillFromClosed(closed) && read.ok() && read.rows == 1;
  } else {
    setUpGrids();
    // Read once, before the fill: the name at a grid's position lists its
    // assets too, and the totals and the caption take the same names.
    m_categoryList = categoryTexts(m_db);
    m_registerReadable = fillAndEvaluate(selected);
  }
  setAllVisible(false);

  completeTotals({&m_grids[0], &m_grids[1], &m_grids[2]},
                 {&m_rowKinds[0], &m_rowKinds[1], &m_rowKinds[2]}, m_categoryList);
  showGridOf(chosenCategory);
  return true;
}

void Schedule::startFill(int assetRows) {
  for (int g = 0; g < kScheduleGridCount; ++g) {
    Grid& grid = m_grids[g];
    grid.setRowCount(2);
    grid.setVisible(false);
    // Room for every asset in each grid: what a grid does not fill costs no
    // memory, and growing a grid row by row would copy and fault its storage
    // in small steps.
    grid.reserveRows(2 + assetRows + 1 + 4);
    RowKinds& kinds = m_rowKinds[g];
    kinds.clear();
    kinds.append(RowKind::Header);
    kinds.append(RowKind::Header);
    m_sums[g] = GridSums{};
    // A new line takes its look from the last one like it instead of having
    // it worked out again.
    m_lookOf[g] = {-1, -1};
  }
}

void Schedule::appendLine(int g, std::span<const std::string_view> texts, bool marked) {
  Grid& grid = m_grids[g];
  const int row = grid.rowCount();
  grid.appendRow(texts);
  m_rowKinds[g].append(RowKind::AssetLine, marked);
  int& like = m_lookOf[g][marked ? 1 : 0];
  if (like >= 0) {
    grid.copyLook(like, row);
  } else {
    grid.setBackground({row, 0, row, kLastShownColumn},
                       marked ? kMarkedBackground : kUnmarkedBackground);
  }
  like = row;
}

bool Schedule::fillAndEvaluate(const Date& selected) {
  const std::string monthEnd = monthEndKey(selected);
  const std::array<std::string, 2 * kScheduleGridCount> names = gridNames(m_categoryList);
  startFill(assetRowsHint(m_db));
  m_plans = readPlanBook(m_db);
  // A month after the last closed one charges from what was closed.
  m_posted = readPostedBook(m_db, selected);
  const std::optional<Date>& lastClosed = m_posted.lastClosed();
  const bool afterClose = lastClosed && Date{selected.year, selected.month, 1} > *lastClosed;
  AssetRows read = assetsUpTo(m_db, names, monthEnd);
  SqliteDataset& assets = read.rows;
  // Each row's texts are decoded once into one buffer; the fields are views
  // into it.
  std::string rowText;
  ScheduleFields fields;
  LineCells line;
  while (assets.next()) {
    const int gridSet = read.gridSet();
    if (gridSet == 0) continue;
    read.assetFields(rowText, fields);
    if (!m_plans.empty()) {
      std::string_view name;
      fields.plan = read.nameBytes(name) ? m_plans.find(name) : m_plans.findName(fields.name);
    }
    if (!isListed(fields.plan, selected)) continue;
    ClosedBase base;
    for (int g = 0; g < kScheduleGridCount; ++g) {
      if ((gridSet & (1 << g)) == 0) continue;
      if (afterClose) base = {*lastClosed, m_posted.find(fields.name, g)};
      computeLine(fields, selected, kMonthCaps[g], line, m_sums[g].fill, m_sums[g].evaluation,
                  afterClose ? &base : nullptr);
      appendLine(g, std::span<const std::string_view>(line.texts), line.marked);
    }
  }
  // A step that failed midway (a damaged page) leaves the grid short, not complete.
  const bool readable = assets.isValid() && !assets.failed();
  assets.close();
  finishFill();
  return readable;
}

bool Schedule::fillFromClosed(const ClosedMonth& closed) {
  startFill(assetRowsHint(m_db));
  m_plans = PlanBook();
  // The last closed month only: a closed month reads no posted line.
  m_posted = readPostedBook(m_db, closed.month);
  ClosedLineReader lines(m_db, closed.month);
  while (lines.next()) {
    const int g = lines.grid();
    if (g < 0 || g >= kScheduleGridCount) continue;
    appendLine(g, lines.texts(), lines.marked());
  }
  for (int g = 0; g < kScheduleGridCount; ++g) {
    const std::array<double, kClosedSums>& stored = closed.sums[g];
    GridSums& sums = m_sums[g];
    sums.fill = {stored[0], stored[1], stored[2]};
    for (int c = col::kAccumulated; c <= col::kLastDepartment; ++c) {
      sums.evaluation.at(c) = stored[3 + c - col::kAccumulated];
    }
    sums.evaluation.withoutDepartment = stored[kClosedSums - 1];
  }
  finishFill();
  return !lines.failed();
}

void Schedule::finishFill() {
  for (int g = 0; g < kScheduleGridCount; ++g) {
    Grid& grid = m_grids[g];
    const int totalRow = grid.rowCount();
    grid.appendRow();
    m_rowKinds[g].append(RowKind::OwnTotal);
    grid.setAlignment({0, 0, totalRow, kLastShownColumn}, kAlignCentre);
    const OwnTotals totals = ownTotals(m_sums[g].fill, m_sums[g].evaluation);
    grid.setRowTexts(totalRow, totals.texts);
    GridMonthFigures& figures = m_monthFigures[g];
    for (int k = 0; k < kDepartmentCount; ++k) {
      figures.departments[k] = amountTextValue(m_sums[g].evaluation.at(col::kFirstDepartment + k));
    }
    figures.monthly = amountTextValue(m_sums[g].evaluation.at(col::kMonthly));
    figures.withoutDepartment = m_sums[g].evaluation.withoutDepartment;
    if (totals.labelled) {
      grid.setTextColour({totalRow, 0, totalRow, kLastShownColumn}, kOwnTotalTextColour);
    }
    m_assetCounts[g] = totalRow - 2;
    grid.setVisible(true);
  }
}

ClosedMonth Schedule::closingRecord() const {
  ClosedMonth closed;
  closed.departments = m_departments;
  closed.categoryList = m_categoryList;
  for (int g = 0; g < kScheduleGridCount; ++g) {
    const GridSums& sums = m_sums[g];
    std::array<double, kClosedSums>& stored = closed.sums[g];
    stored[0] = sums.fill.cost;
    stored[1] = sums.fill.accumulated;
    stored[2] = sums.fill.net;
    for (int c = col::kAccumulated; c <= col::kLastDepartment; ++c) {
      stored[3 + c - col::kAccumulated] = sums.evaluation.at(c);
    }
    stored[kClosedSums - 1] = sums.evaluation.withoutDepartment;
    const Grid& grid = m_grids[g];
    for (int row = 0; row < grid.rowCount(); ++row) {
      if (rowKind(g, row) != RowKind::AssetLine) continue;
      ClosedLine& line = closed.lines.emplace_back();
      line.grid = g;
      for (int c = 0; c < kLineColumns; ++c) line.texts[c] = grid.textView(row, c);
      line.asset = line.texts[col::kName];
      line.marked = isMarked(g, row);
      line.plan = linePlan(planOf(line.asset), amountOfText(line.texts[col::kCost]),
                           numberOfText(line.texts[col::kMonthly2]));
    }
  }
  return closed;
}

std::string Schedule::explainRow(int g, int row, const Disposal* disposal) const {
  if (rowKind(g, row) != RowKind::AssetLine) return {};
  const Grid& grid = m_grids.at(g);
  const LineFacts facts{grid.textView(row, col::kStartDate), grid.textView(row, col::kCost),
                        grid.textView(row, col::kMonthly), grid.textView(row, col::kMonthly2),
                        isMarked(g, row)};
  if (m_closed) return explainClosedLine(facts, m_selected, m_closed->closedAt);
  const std::string_view name = grid.textView(row, col::kName);
  const LinePlan* plan = planOf(name);
  const std::optional<Date>& lastClosed = m_posted.lastClosed();
  if (lastClosed && Date{m_selected.year, m_selected.month, 1} > *lastClosed) {
    // The line's inputs again, from its texts, to tell what the close changed.
    ScheduleFields fields;
    fields.startDate = facts.startDate;
    fields.cost = amountOfText(facts.cost);
    fields.monthly2 = numberOfText(facts.monthly2);
    fields.monthly = fields.monthly2;
    fields.plan = plan;
    const LineInputs in = lineInputs(fields);
    if (const std::optional<ClosedChange> change =
            closedChange(in, {*lastClosed, m_posted.find(name, g)}, monthCap(g))) {
      const std::optional<PostedLine> posted = readPostedLine(m_db, std::string(name));
      std::string sentence =
          explainClosedChange(facts, m_selected, *change, in, posted ? &*posted : nullptr);
      if (!sentence.empty()) return sentence;
    }
  }
  return explainLine(facts, m_selected, monthCap(g), disposal, plan);
}

LineState Schedule::lineState(int g, int row, bool disposedThisMonth) const {
  if (rowKind(g, row) != RowKind::AssetLine) return LineState::Running;
  const Grid& grid = m_grids.at(g);
  const LineFacts facts{grid.textView(row, col::kStartDate), grid.textView(row, col::kCost),
                        grid.textView(row, col::kMonthly), grid.textView(row, col::kMonthly2),
                        isMarked(g, row)};
  // A closed month's lines were marked by the plans they were closed with.
  const LinePlan* plan = m_closed ? nullptr : planOf(grid.textView(row, col::kName));
  return fa::lineState(facts, m_selected, monthCap(g), disposedThisMonth, plan);
}

const LinePlan* Schedule::planOf(std::string_view name) const { return m_plans.findName(name); }

std::array<std::string, 2 * kScheduleGridCount> gridNames(
    const std::vector<std::string>& categoryList) {
  std::array<std::string, 2 * kScheduleGridCount> names;
  for (int g = 0; g < kScheduleGridCount; ++g) {
    const std::string ownName(Schedule::gridCategory(g));
    // A stored name that is not valid GBK reads with replacement characters
    // and cannot be bound again (the whole query would fail); the grid then
    // lists its own name's assets.
    const std::size_t item = static_cast<std::size_t>(g) * 2;
    std::string currentName = item < categoryList.size() ? categoryList[item] : std::string();
    if (!gbk::canEncode(currentName)) currentName.clear();
    names[2 * g] = ownName;
    names[2 * g + 1] = currentName.empty() ? ownName : currentName;
  }
  return names;
}

void Schedule::showSelectedCategory(std::string_view chosenCategory) {
  m_categoryList = categoryTexts(m_db);
  showGridOf(chosenCategory);
}

void Schedule::showGridOf(std::string_view chosenCategory) {
  m_caption = chosenCategory;
  for (int g = 0; g < kScheduleGridCount; ++g) {
    const std::size_t item = static_cast<std::size_t>(g) * 2;
    if (item < m_categoryList.size() && m_categoryList[item] == chosenCategory) {
      for (int other = 0; other < kScheduleGridCount; ++other) {
        m_grids[other].setVisible(other == g);
      }
    }
  }
}

}  // namespace fa
