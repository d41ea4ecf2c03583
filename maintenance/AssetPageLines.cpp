#include "maintenance/AssetPage.h"
#include "maintenance/DisposalActions.h"

// The record page's work on the schedule grids: pick an asset line (show its
// dates and life status, load it onto the page) and delete the asset at the
// cursor.

#include <QLineEdit>

#include "maintenance/PageMessages.h"
#include "maintenance/PlanBoxes.h"
#include "maintenance/ScheduleHost.h"
#include "register/AssetPlans.h"
#include "register/Assets.h"
#include "register/DateText.h"
#include "register/TaxSettings.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleLine.h"
#include "ui/DateBox.h"
#include "ui/DropDownList.h"
#include "ui/GridModel.h"
#include "ui/Session.h"

namespace fa {

namespace {

// The page's index in the tab band, and the first asset line of a grid
// (rows 0 and 1 are the header).
constexpr int kRecordPage = 1;
constexpr int kFirstAssetRow = 2;

Message deletedRowsMessage(const QString& name, int rows) {
  return {QStringLiteral("名为“%1”的资产有%2条记录，已全部删除！").arg(name, QString::number(rows)),
          QStringLiteral("系统信息"), MessageIcon::Information};
}

Message deleteQuestion(const QString& name) {
  return {QStringLiteral("确定要删除“%1”吗？数据删除后不可恢复！").arg(name),
          QStringLiteral("系统提问"), MessageIcon::Question, MessageButtons::YesNo, Answer::No};
}

Message notDeletedMessage() {
  return {QStringLiteral("数据未删除！"), QStringLiteral("系统信息"), MessageIcon::Information};
}

// A stored date as the date box shows it; a text that names no date leaves
// the box empty rather than showing the stand-in year 100.
QDate shownDate(const Date& date) {
  if (date == kUnreadableDate) return {};
  return QDate(date.year, date.month, date.day);
}

}  // namespace

bool AssetPage::isAssetLine(int grid, int row) const {
  return row >= kFirstAssetRow && row < kFirstAssetRow + m_host.schedule().assetCount(grid);
}

void AssetPage::pickAssetLine(int g) {
  Schedule& schedule = m_host.schedule();
  const Grid& grid = schedule.grid(g);
  const int row = grid.cursorRow();
  m_host.showPickedStatus({}, {}, Qt::black, {});
  // Total, separator and grand-total rows show nothing.
  const bool assetLine = isAssetLine(g, row);
  Date received;
  Date start;
  const std::string name = assetLine ? grid.text(row, col::kName) : std::string();
  if (!name.empty()) {
    // An asset the register no longer holds, or cannot read, shows without dates.
    readAssetDates(m_host.session().assetRegister, name, received, start);
    const LifeStatus life =
        lifeStatus(start, grid.textView(row, col::kCost), grid.textView(row, col::kMonthly2),
                   m_host.selectedDate(), Schedule::monthCap(g), schedule.planOf(name));
    // A disposed asset says when and how it left, beside its life status.
    QString lifeText = QString::fromStdString(life.text);
    const QString disposed = DisposalActions::disposedText(m_host.session().assetRegister, name);
    if (!disposed.isEmpty()) lifeText += QStringLiteral("  ") + disposed;
    m_host.showPickedStatus(
        QString::fromStdString(dateLine(name, received, start)), lifeText, toQColor(life.colour),
        DisposalActions::explainedRow(m_host.session().assetRegister, schedule, g, row));
  }
  if (m_host.currentPage() != kRecordPage || row < kFirstAssetRow || schedule.assetCount(g) < 1) {
    return;
  }
  if (assetLine) {
    loadAsset(g, row, received, start);
  } else {
    clearFields();
  }
}

void AssetPage::loadAsset(int g, int row, const Date& received, const Date& start) {
  const Grid& grid = m_host.schedule().grid(g);
  // The name stored now at the grid's position: a modify keeps the asset there.
  std::vector<std::string> categories;
  readCategoryNames(m_host.session().assetRegister, categories);
  const auto item = static_cast<std::size_t>(g);
  const QString category =
      item < categories.size() ? QString::fromStdString(categories[item]) : QString();
  m_category->setCurrentIndex(m_category->findText(category, Qt::MatchExactly));
  m_received->setDate(shownDate(received));
  m_depreciationStart->setDate(shownDate(start));
  m_pickedName = QString::fromStdString(grid.text(row, col::kName));
  m_name->setText(m_pickedName);
  m_quantity->setText(QString::fromStdString(grid.text(row, col::kQuantity)));
  m_cost->setText(QString::fromStdString(grid.text(row, col::kCost)).remove(QLatin1Char(',')));
  // The department the register holds, whatever the line shows (0.00 under
  // every department before and after the asset's life). A row that charges
  // no department, or that cannot be read, leaves the choice empty: a modify
  // then asks for one.
  int department = 0;
  readAssetDepartment(m_host.session().assetRegister, m_pickedName.toStdString(), department);
  m_department->setCurrentIndex(department >= 1 ? m_department->findData(department) : -1);
  // The asset's own plan, or the one its stored monthly amount implies.
  AssetPlan plan;
  m_loadedPlan.reset();
  if (readAssetPlan(m_host.session().assetRegister, m_pickedName.toStdString(), plan).ok()) {
    showPlan(plan, m_years, m_rate, m_method);
    m_loadedPlan = plan;
  } else {
    clearPlan();
  }
  m_loadedCategory = m_category->currentText();
  // Its tax settings; one that cannot be read shows none.
  AssetTax tax;
  readAssetTax(m_host.session().assetRegister, m_pickedName.toStdString(), tax);
  showTax(tax);
}

void AssetPage::clearFields() {
  m_category->setCurrentIndex(-1);
  m_received->clear();
  m_depreciationStart->clear();
  m_name->clear();
  m_quantity->clear();
  m_cost->clear();
  m_department->setCurrentIndex(-1);
  clearPlan();
  showTax({});
}

void AssetPage::deleteAssetAtCursor() {
  Schedule& schedule = m_host.schedule();
  for (int g = 0; g < kScheduleGridCount; ++g) {
    Grid& grid = schedule.grid(g);
    const int row = grid.cursorRow();
    if (!grid.visible() || !isAssetLine(g, row)) continue;
    const std::string name = grid.text(row, col::kName);
    const QString notDeleted = QStringLiteral("数据未删除：%1").arg(QString::fromStdString(name));
    if (tell(m_host, deleteQuestion(QString::fromStdString(name))) != Answer::Yes) {
      m_host.showOutcome(notDeleted);
      tell(m_host, notDeletedMessage());
      continue;
    }
    const Outcome deleted = deleteAssets(m_host.session().assetRegister, name);
    m_host.showOutcome(deleted.ok()
                           ? QStringLiteral("删除成功：%1").arg(QString::fromStdString(name))
                           : notDeleted);
    grid.deleteRow(row);
    // The refresh stays on the category on screen, whatever a page switch
    // left in the category box.
    m_host.chooseShownCategory();
    m_host.refreshSchedule();
    // The refresh shows what the file holds; a delete that removed nothing
    // (another running copy renamed or deleted the asset) is told as well,
    // and so is one that removed several assets of that name.
    if (!deleted.ok()) {
      tell(m_host, outcomeMessage(
                       deleted, {QString::fromStdString(name), {}, QStringLiteral("数据未删除")}));
    } else if (deleted.rows > 1) {
      tell(m_host, deletedRowsMessage(QString::fromStdString(name), deleted.rows));
    }
  }
}

}  // namespace fa
