#pragma once
// The main window: the program's single working window after login.
//
// Its upper band holds six pages (schedule, asset record, categories,
// heading, departments, about); below it the report heading (logo, title,
// category, month) and the three schedule grids, one visible at a time. The
// window owns the Schedule and shows its grids; the maintenance pages reach
// it through ScheduleHost. Closing the window compacts the database and
// replaces test.bak with a complete copy.
//
// A database found damaged, locked or lacking what the program needs (when
// the window opens, or when a recompute cannot read the register) is reported
// once; the window then shows what it can read and, on closing, neither
// compacts the file nor touches test.bak.
//
// While the month on screen is closed (结账), the status line says so and
// since when, after what the last operation did; the picked line's sentence
// then shows only as its tooltip. Nothing on the page changes a closed
// month: 结账 and the context menu's 删除本条记录, 资产处置… and 撤销处置 are
// disabled (the grids never edit a cell). 反结账 is enabled while any month
// is closed.

#include <QWidget>
#include <array>
#include <string>
#include <unordered_set>

#include "maintenance/DisposalActions.h"
#include "maintenance/MonthCloseActions.h"
#include "maintenance/ScheduleHost.h"
#include "schedule/Schedule.h"
#include "ui/Messenger.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;

namespace fa {

class ChangeLogDialog;
class SummaryWindow;
class TaxDetailDialog;
class NetValueDialog;

class AnchorLayout;
class AssetPage;
class CategoryPage;
class DepartmentPage;
class GridView;
class HeadingPage;
class PictureBox;
class TabBand;
struct Session;

class MainWindow final : public QWidget, public ScheduleHost {
  Q_OBJECT

 public:
  explicit MainWindow(Session& session, QWidget* parent = nullptr);
  ~MainWindow() override;

  // ScheduleHost
  Session& session() override { return m_session; }
  Schedule& schedule() override { return m_schedule; }
  QWidget* dialogParent() override { return this; }
  int currentPage() const override;
  Date selectedDate() const override;
  void setChosenCategory(const QString& name) override;
  void refreshSchedule() override;
  void recomputeSchedule() override { recompute(); }
  void chooseShownCategory() override;
  void showOutcome(const QString& text) override;
  void showPickedStatus(const QString& dateLine, const QString& lifeStatus, QColor lifeColour,
                        const QString& explanation) override;
  void showHeading(const QString& title, const Bytes& logo) override;

  GridView* gridView(int index) const { return m_grids.at(index); }

  // 导出报表 and the menu's 导出Excel报表: each visible grid into a workbook
  // beside the program (asked first when one of that name is there), then
  // opened; a failure, or a workbook the desktop cannot open, is told in a
  // message box.
  void exportReport();
  // 打印预览: each visible grid in a print preview, one after the other.
  void showPrintPreview();
  QMenu* contextMenu() const { return m_menu; }
  DisposalActions& disposals() { return m_disposals; }
  MonthCloseActions& monthClose() { return m_monthClose; }
  // The context menu's 操作记录…: the change log viewer, read afresh and
  // shown with the entries of the name (empty: every entry).
  ChangeLogDialog* showChangeLog(const QString& name = {});
  // The context menu's 纳税调整明细…: the asset's tax years, read afresh, in
  // a dialog made on first use; the dialog, shown or not (a read that failed
  // is told).
  TaxDetailDialog* showTaxDetail(const std::string& name);
  // The context menu's 净值走势…: the asset's net value month by month, read
  // afresh, in a dialog made on first use; the dialog, shown or not.
  NetValueDialog* showNetValues(const std::string& name);
  // 汇总报表: the month-end reports' window for the date box's month, made
  // on first use, read afresh and shown.
  SummaryWindow* showSummary();
  const AnchorLayout& anchors() const { return *m_anchors; }

 signals:
  // A print preview is about to open (tests close it from here).
  void printPreviewOpened(QWidget* dialog);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* buildSchedulePage();
  QWidget* buildAboutPage();
  void buildContextMenu();
  void registerAnchors();
  void loadHeading();
  // The category names of the lists, as stored.
  QStringList storedCategoryNames();
  // The operator starts something: the last operation's outcome (status
  // line, 标签10, 标签13) is no longer news.
  void startAction();
  void onPageSwitched(int page);
  void onDateChanged();
  void onCategoryChosen();
  void onAssetCategoryChosen();
  void recompute();
  // The assets disposed of in the month on screen, for their lines' mark.
  void readDisposedNow();
  void showSelectedCategory();
  // The caption and status line of the chosen category, the grids as they are.
  void showChosenCaption();
  // The month on screen closed or open: the status line, 结账, 反结账 and the
  // context menu's asset actions follow it.
  void showMonthState();
  // What the last operation did, then the closed month's status.
  void showStatusLine();
  QString chosenCategory() const;
  void openHomepage();
  void inspectDatabase();
  void noticeUnreadableRegister();
  void keepFileAsItIs(const Message& why);

  Session& m_session;
  bool m_keepFile = false;  // the database was found wanting: nothing is written on closing
  Schedule m_schedule;
  AnchorLayout* m_anchors;
  TabBand* m_band;
  AssetPage* m_assetPage;
  CategoryPage* m_categoryPage;
  HeadingPage* m_headingPage;
  DepartmentPage* m_departmentPage;
  QComboBox* m_categoryBox;   // 组合框1
  QLabel* m_statusLine;       // 标签24
  QLabel* m_lifeStatus;       // 标签25
  QLabel* m_explanation;      // 标签26: why the picked line shows what it shows
  PictureBox* m_logo;         // 图片框1
  QLabel* m_heading;          // 标签1
  QLabel* m_categoryCaption;  // 标签16
  QDateEdit* m_month;         // 日期框1
  QLabel* m_outcome;          // 状态栏: what the last add, modify or delete did
  QString m_outcomeText;      // that, without the closed month's status
  QString m_closedStatus;     // "本月已结账（…）" while the month on screen is closed
  QPushButton* m_close;       // 结账按钮
  QPushButton* m_reopen;      // 反结账按钮
  // The context menu's actions that change an asset's figures.
  std::array<QAction*, 3> m_assetActions{};
  std::array<GridView*, kScheduleGridCount> m_grids{};
  QMenu* m_menu;
  DisposalActions m_disposals{*this};
  MonthCloseActions m_monthClose{*this};
  ChangeLogDialog* m_changeLog = nullptr;
  TaxDetailDialog* m_taxDetail = nullptr;
  NetValueDialog* m_netValues = nullptr;
  SummaryWindow* m_summary = nullptr;
  std::unordered_set<std::string> m_disposedNow;  // names disposed of in the month on screen
};

// "固定资产折旧明细表" with the author's credit.
QString mainWindowCaption();

}  // namespace fa
