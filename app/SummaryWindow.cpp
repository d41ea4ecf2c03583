#include "app/SummaryWindow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "maintenance/ScheduleHost.h"
#include "register/Settings.h"
#include "reports/TablePrint.h"
#include "reports/TableWorkbook.h"
#include "schedule/MonthSummary.h"
#include "schedule/YearSummary.h"
#include "ui/AppFont.h"
#include "ui/BackgroundWork.h"
#include "ui/Session.h"
#include "ui/WrittenFiles.h"

namespace fa {

namespace {

bool sameMonth(const Date& a, const Date& b) { return a.year == b.year && a.month == b.month; }

}  // namespace

SummaryWindow::SummaryWindow(ScheduleHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), m_host(host), m_tabs(new QTabWidget(this)) {
  setObjectName(QStringLiteral("汇总报表窗口"));
  setWindowTitle(QStringLiteral("汇总报表"));
  setFont(uiFont());
  // Room for the year's thirteen rows without scrolling.
  resize(760, 470);
  m_tabs->setObjectName(QStringLiteral("汇总选择夹"));
  m_tabs->addTab(buildTab(kAllocationTab),
                 QString::fromUtf8(kAllocationTitle.data(), kAllocationTitle.size()));
  m_tabs->addTab(buildTab(kYearTab), QString::fromUtf8(kYearTitle.data(), kYearTitle.size()));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs);
}

SummaryWindow::~SummaryWindow() = default;

QWidget* SummaryWindow::buildTab(Tab tab) {
  auto* page = new QWidget(m_tabs);
  auto* table = new QTableWidget(page);
  table->setObjectName(tab == kAllocationTab ? QStringLiteral("分配表格")
                                             : QStringLiteral("年度表格"));
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(24);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  m_tables[tab] = table;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(table);
  if (tab == kAllocationTab) {
    m_warning = new QLabel(page);
    m_warning->setObjectName(QStringLiteral("核对提示"));
    m_warning->setWordWrap(true);
    m_warning->setStyleSheet(QStringLiteral("color: #FF0000"));
    m_warning->hide();
    layout->addWidget(m_warning);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* exportButton = new QPushButton(QStringLiteral("导出Excel"), page);
  exportButton->setObjectName(QStringLiteral("导出Excel"));
  auto* preview = new QPushButton(QStringLiteral("打印预览"), page);
  preview->setObjectName(QStringLiteral("打印预览"));
  buttons->addWidget(exportButton);
  buttons->addWidget(preview);
  layout->addLayout(buttons);
  connect(exportButton, &QPushButton::clicked, this, [this, tab] { exportTab(tab); });
  connect(preview, &QPushButton::clicked, this, [this, tab] { previewTab(tab); });
  return page;
}

void SummaryWindow::showMonth(const Date& month) {
  m_month = month;
  const Schedule* schedule = &m_host.schedule();
  if (!sameMonth(schedule->selectedDate(), month) ||
      schedule->rowKinds(0).find(RowKind::OwnTotal) < 0) {
    if (!m_own) m_own = std::make_unique<Schedule>(m_host.session().assetRegister.db());
    m_own->recompute(month, kNoCategoryChosen);
    schedule = m_own.get();
  }
  const Allocation allocation = allocationOf(*schedule);
  m_content[kAllocationTab] = allocationTable(allocation);
  m_titles[kAllocationTab] = std::to_string(month.year) + "年" + std::to_string(month.month) +
                             "月份" + std::string(kAllocationTitle);
  std::string warnings;
  for (const std::string& line : allocation.warnings) {
    warnings += (warnings.empty() ? "" : "\n") + line;
  }
  m_warning->setText(QString::fromStdString(warnings));
  m_warning->setVisible(!warnings.empty());
  fillTable(kAllocationTab);

  // The year view reads the whole register: off the window's thread, behind a
  // progress dialog on a large one, and only when its year or the register
  // changed since it was read. Stopped, the view keeps what it showed.
  Register& reg = m_host.session().assetRegister;
  const std::optional<SqliteDB::ChangeStamp> stamp = reg.db().changeStamp();
  if (month.year == m_year && stamp && stamp == m_yearStamp) return;
  YearSummary year;
  const Date today = reg.today();
  const bool stopped =
      runWithProgress(this, {QStringLiteral("汇总报表"), QStringLiteral("正在计算年度折旧汇总…")},
                      [&](WorkProgress&) { year = yearSummary(reg.db(), month.year, today); });
  if (!stopped) {
    m_year = month.year;
    m_yearStamp = stamp;
    m_content[kYearTab] = yearTable(year);
    m_titles[kYearTab] = std::to_string(month.year) + std::string(kYearTitle);
    fillTable(kYearTab);
  }
}

void SummaryWindow::fillTable(Tab tab) {
  QTableWidget* table = m_tables[tab];
  const SummaryTable& content = m_content[tab];
  table->clear();
  if (content.header.empty()) return;
  const int columns = static_cast<int>(content.header.size());
  const int rows = static_cast<int>(content.rows.size());
  table->setColumnCount(columns);
  table->setRowCount(rows);
  QStringList header;
  for (const std::string& cell : content.header) header << QString::fromStdString(cell);
  table->setHorizontalHeaderLabels(header);
  for (int r = 0; r < rows; ++r) {
    const std::vector<std::string> cells = content.rowTexts(static_cast<std::size_t>(r));
    for (int c = 0; c < columns && c < static_cast<int>(cells.size()); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(cells[c]));
      item->setTextAlignment(c == 0 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
      if (r + 1 == rows) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
      }
      table->setItem(r, c, item);
    }
  }
}

std::string SummaryWindow::heading() const {
  std::string title;
  headingTitle(m_host.session().assetRegister, title);
  return title;
}

void SummaryWindow::exportTab(Tab tab) {
  Session& session = m_host.session();
  const std::string name =
      tab == kAllocationTab ? allocationWorkbookName(m_month) : yearWorkbookName(m_year);
  const std::string path = session.file(QString::fromStdString(name)).toStdString();
  if (!mayReplace(session, this, QString::fromStdString(path))) return;
  Bytes logo;
  headingLogo(session.assetRegister, logo);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const Status written =
      writeTableWorkbook(path, m_content[tab], heading(), m_titles[tab],
                         std::string_view(reinterpret_cast<const char*>(logo.data()), logo.size()));
  QGuiApplication::restoreOverrideCursor();
  if (!written.ok()) {
    session.messenger->show(
        this, {QStringLiteral("报表没有导出：%1 不能写入。\n%2")
                   .arg(QString::fromStdString(path), QString::fromStdString(written.error)),
               QStringLiteral("导出Excel"), MessageIcon::Exclamation});
    return;
  }
  openWrittenFile(session, this, QString::fromStdString(path), QStringLiteral("导出Excel"));
}

void SummaryWindow::previewTab(Tab tab) {
  const TablePrint print(m_content[tab], heading(), m_titles[tab]);
  QPrinter printer(QPrinter::HighResolution);
  PrintLayout::preparePrinter(printer);
  QPrintPreviewDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("打印预览"));
  connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
          [&print](QPrinter* target) { print.paint(target); });
  emit printPreviewOpened(&dialog);
  dialog.exec();
}

}  // namespace fa
