#pragma once
// 汇总报表: the month-end reports in a window of their own beside the main
// window, not modal, a tool window of it that stays above it. Three tabs,
// each named with the month or year it shows: 折旧费用分配表 (the allocation
// of the month's depreciation, with a warning line under the table when it
// does not cross-foot), 年度折旧汇总 (the year view of the month's year) and
// 纳税调整（A105080） (the fixed-asset rows of that year's income-tax
// worksheet, its total the first row). Each tab has a read-only table and the
// buttons 导出Excel (a workbook beside the program, then opened) and 打印预览;
// the allocation tab also 导出凭证 (the month's voucher for the ledger, as a
// workbook or as CSV by the name the user picks, numbered by the box 凭证号
// beside it) and, when the month has a
// part no department carries, a line saying which account it is posted to.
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
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "register/DateText.h"
#include "schedule/MonthSummary.h"
#include "schedule/Schedule.h"
#include "schedule/SummaryTables.h"
#include "store/SqliteDB.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace fa {

class ScheduleHost;
class YearChartView;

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
  YearChartView* yearChart() const { return m_yearChart; }
  QLabel* voucherNote() const { return m_voucherNote; }

  // The file 导出凭证 writes, asked with the name it proposes; empty when the
  // user cancels. The window's save dialog by default; tests answer it.
  using FileAsker = std::function<QString(const QString& proposed)>;
  void setVoucherFileAsker(FileAsker asker) { m_askVoucherFile = std::move(asker); }
  // 导出凭证: the voucher of the month shown, under the register's accounts,
  // written where the user says (CSV when the name ends in .csv, else a
  // workbook) and told in a message; a month without depreciation, or a
  // file that cannot be written, is told and nothing is written.
  void exportVoucher();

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
  QLabel* m_voucherNote = nullptr;
  QSpinBox* m_voucherNumber = nullptr;  // 凭证号 of the voucher 导出凭证 writes
  FileAsker m_askVoucherFile;
  Allocation m_allocation;  // of the month shown
  YearChartView* m_yearChart = nullptr;
  YearSummary m_yearSummary;  // of the year view shown, for its chart
  std::array<SummaryTable, kTabCount> m_content;
  std::array<std::string, kTabCount> m_titles;
  Date m_month;
  int m_year = 0;  // of the year view and the worksheet shown; 0 before the first
  std::optional<SqliteDB::ChangeStamp> m_yearStamp;  // the register when they were read
  bool m_taxUnreadTold = false;                      // since the worksheet was last read
};

}  // namespace fa
