#pragma once
// 汇总报表: the month-end reports in a window of their own beside the main
// window, not modal, a tool window of it that stays above it. Three tabs,
// each named with the month or year it shows: 折旧费用分配表 (the allocation
// of the month's depreciation, with a warning line under the table when it
// does not cross-foot), 年度折旧汇总 (the year view of the month's year) and
// 纳税调整（A105080） (the fixed-asset rows of that year's income-tax
// worksheet, its total the first row). Each tab has a read-only table and the
// buttons 导出Excel (a workbook beside the program, then opened) and 打印预览.
//
// The month follows the main window's date box (日期框1): the host calls
// showMonth after each recompute. The allocation is read from the host's
// schedule when it holds that month, so it costs no recompute of its own;
// the year view and the worksheet are computed together, off the window's
// thread (a progress dialog with 取消 shows on a large register). A worksheet
// that cannot be read is told once in a message box and its tab left empty,
// its buttons disabled, until a read succeeds. The window reads only; it
// never writes to the register.

#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "register/DateText.h"
#include "schedule/Schedule.h"
#include "schedule/SummaryTables.h"
#include "store/SqliteDB.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace fa {

class ScheduleHost;

class SummaryWindow final : public QWidget {
  Q_OBJECT

 public:
  SummaryWindow(ScheduleHost& host, QWidget* parent);
  ~SummaryWindow() override;

  // Shows the allocation of that month, read afresh (an asset added since
  // counts), and the year view and the worksheet of its year, read again when
  // the year or the register changed since they were read.
  void showMonth(const Date& month);

  enum Tab { kAllocationTab = 0, kYearTab = 1, kTaxTab = 2 };
  static constexpr int kTabCount = 3;
  QTabWidget* tabs() const { return m_tabs; }
  QTableWidget* table(Tab tab) const { return m_tables.at(tab); }
  QLabel* warningLine() const { return m_warning; }

  // 导出Excel of a tab: the workbook beside the program (asked first when one
  // of that name is there), then opened; a failure, or a workbook the desktop
  // cannot open, is told in a message box. A tab with nothing read exports
  // nothing.
  void exportTab(Tab tab);
  // 打印预览 of a tab; nothing for a tab with nothing read.
  void previewTab(Tab tab);

 signals:
  // A print preview is about to open (tests close it from here).
  void printPreviewOpened(QWidget* dialog);

 private:
  QWidget* buildTab(Tab tab);
  void fillTable(Tab tab);
  std::string heading() const;

  ScheduleHost& m_host;
  std::unique_ptr<Schedule> m_own;  // for a month the host's schedule does not hold
  QTabWidget* m_tabs;
  std::array<QTableWidget*, kTabCount> m_tables{};
  std::array<QPushButton*, kTabCount> m_exportButtons{};
  std::array<QPushButton*, kTabCount> m_previewButtons{};
  QLabel* m_warning = nullptr;
  std::array<SummaryTable, kTabCount> m_content;
  std::array<std::string, kTabCount> m_titles;
  Date m_month;
  int m_year = 0;  // of the year view and the worksheet shown; 0 before the first
  std::optional<SqliteDB::ChangeStamp> m_yearStamp;  // the register when they were read
  bool m_taxUnreadTold = false;                      // since the worksheet was last read
};

}  // namespace fa
