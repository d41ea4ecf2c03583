#include "app/SummaryWindow.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/ReportTable.h"
#include "app/TaxDetailDialog.h"
#include "app/YearChartView.h"
#include "maintenance/ScheduleHost.h"
#include "register/Amount.h"
#include "register/DepreciationPlan.h"
#include "register/LedgerAccounts.h"
#include "register/Settings.h"
#include "reports/TablePrint.h"
#include "reports/TableWorkbook.h"
#include "reports/VoucherFile.h"
#include "reports/YearChart.h"
#include "schedule/MonthSummary.h"
#include "schedule/TaxWorksheet.h"
#include "schedule/Voucher.h"
#include "schedule/YearSummary.h"
#include "ui/AppFont.h"
#include "ui/BackgroundWork.h"
#include "ui/Session.h"
#include "ui/WrittenFiles.h"

namespace fa {

namespace {

bool sameMonth(const Date& a, const Date& b) { return a.year == b.year && a.month == b.month; }

// The worksheet's 项目 column: room for its short rows whole; the long ones
// show whole on hover.
constexpr int kItemColumnWidth = 320;

// A worksheet caption on two lines, its column number below
// ("账载资产原值\n（1）"), so that the nine figure columns stay narrow.
QString twoLineCaption(const std::string& caption) {
  QString text = QString::fromStdString(caption);
  const qsizetype number = text.indexOf(QChar(0xFF08));  // （
  if (number > 0) text.insert(number, QLatin1Char('\n'));
  return text;
}

QString tabTitle(SummaryWindow::Tab tab) {
  switch (tab) {
    case SummaryWindow::kAllocationTab:
      return QString::fromUtf8(kAllocationTitle.data(), kAllocationTitle.size());
    case SummaryWindow::kYearTab:
      return QString::fromUtf8(kYearTitle.data(), kYearTitle.size());
    case SummaryWindow::kTaxTab:
      return QStringLiteral("纳税调整（%1）")
          .arg(QString::fromUtf8(kTaxFormCode.data(), kTaxFormCode.size()));
  }
  return {};
}

}  // namespace

SummaryWindow::SummaryWindow(ScheduleHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_host(host), m_tabs(new QTabWidget(this)) {
  setObjectName(QStringLiteral("汇总报表窗口"));
  setWindowTitle(QStringLiteral("汇总报表"));
  setFont(uiFont());
  // Room for the year's chart and its thirteen rows without scrolling.
  resize(760, 720);
  m_askVoucherFile = [this](const QString& proposed) {
    return QFileDialog::getSaveFileName(this, QStringLiteral("导出凭证"), proposed,
                                        QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv)"));
  };
  m_tabs->setObjectName(QStringLiteral("汇总选择夹"));
  for (const Tab tab : {kAllocationTab, kYearTab, kTaxTab}) {
    m_tabs->addTab(buildTab(tab), tabTitle(tab));
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs);
}

SummaryWindow::~SummaryWindow() = default;

QWidget* SummaryWindow::buildTab(Tab tab) {
  auto* page = new QWidget(m_tabs);
  auto* table = new QTableWidget(page);
  const QString names[kTabCount] = {QStringLiteral("分配表格"), QStringLiteral("年度表格"),
                                    QStringLiteral("纳税调整表格")};
  table->setObjectName(names[tab]);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(24);
  if (tab == kTaxTab) {
    // Eleven columns do not fit the window: each as wide as its captions and
    // figures, 项目 wide, the rest scrolled to.
    table->setWordWrap(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  } else {
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  }
  m_tables[tab] = table;
  auto* layout = new QVBoxLayout(page);
  if (tab == kYearTab) {
    // The chart takes the room the thirteen rows leave.
    m_yearChart = new YearChartView(page);
    layout->addWidget(m_yearChart, 1);
    // Thirteen rows under a header of two lines' height at most.
    table->setMinimumHeight(13 * 24 + 2 * table->fontMetrics().height() + 2 * table->frameWidth());
  }
  layout->addWidget(table);
  if (tab == kAllocationTab) {
    m_warning = new QLabel(page);
    m_warning->setObjectName(QStringLiteral("核对提示"));
    m_warning->setWordWrap(true);
    m_warning->setStyleSheet(QStringLiteral("color: #FF0000"));
    m_warning->hide();
    layout->addWidget(m_warning);
    m_voucherNote = new QLabel(page);
    m_voucherNote->setObjectName(QStringLiteral("凭证提示"));
    m_voucherNote->setWordWrap(true);
    m_voucherNote->hide();
    layout->addWidget(m_voucherNote);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  if (tab == kAllocationTab) {
    auto* numberLabel = new QLabel(QStringLiteral("凭证号"), page);
    m_voucherNumber = new QSpinBox(page);
    m_voucherNumber->setObjectName(QStringLiteral("凭证号框"));
    m_voucherNumber->setRange(1, kMostVoucherNumber);
    numberLabel->setBuddy(m_voucherNumber);
    buttons->addWidget(numberLabel);
    buttons->addWidget(m_voucherNumber);
    auto* voucher = new QPushButton(QStringLiteral("导出凭证"), page);
    voucher->setObjectName(QStringLiteral("导出凭证"));
    buttons->addWidget(voucher);
    connect(voucher, &QPushButton::clicked, this, &SummaryWindow::exportVoucher);
  }
  auto* exportButton = new QPushButton(QStringLiteral("导出Excel"), page);
  exportButton->setObjectName(QStringLiteral("导出Excel"));
  auto* preview = new QPushButton(QStringLiteral("打印预览"), page);
  preview->setObjectName(QStringLiteral("打印预览"));
  buttons->addWidget(exportButton);
  buttons->addWidget(preview);
  m_exportButtons[tab] = exportButton;
  m_previewButtons[tab] = preview;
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
  m_allocation = allocationOf(*schedule);
  const Allocation& allocation = m_allocation;
  m_content[kAllocationTab] = allocationTable(allocation);
  m_titles[kAllocationTab] = std::to_string(month.year) + "年" + std::to_string(month.month) +
                             "月份" + std::string(kAllocationTitle);
  std::string warnings;
  for (const std::string& line : allocation.warnings) {
    warnings += (warnings.empty() ? "" : "\n") + line;
  }
  m_tabs->setTabText(kAllocationTab, QStringLiteral("%1年%2月份%3")
                                         .arg(month.year)
                                         .arg(month.month)
                                         .arg(tabTitle(kAllocationTab)));
  m_warning->setText(QString::fromStdString(warnings));
  m_warning->setVisible(!warnings.empty());
  // What the voucher does with the part no department carries.
  AccountMap accounts;
  const std::int64_t unassigned =
      centsOf(allocation.cells[kUnassignedRow][kAllocationTotalColumn]);
  if (unassigned != 0 && readAccountMap(m_host.session().assetRegister, accounts).ok()) {
    const LedgerAccount& account = accounts.debit[kUnassignedAccount];
    m_voucherNote->setText(QStringLiteral("未分配的 %1 元在凭证中记入 %2 %3。")
                               .arg(QString::fromStdString(
                                        amountText(static_cast<double>(unassigned) / 100)),
                                    QString::fromStdString(account.code),
                                    QString::fromStdString(account.title)));
    m_voucherNote->show();
  } else {
    m_voucherNote->hide();
  }
  fillTable(kAllocationTab);

  // The year view and the worksheet read the whole register: off the
  // window's thread, behind a progress dialog on a large one, and only when
  // their year or the register changed since they were read. Stopped, both
  // keep what they showed.
  Register& reg = m_host.session().assetRegister;
  const std::optional<SqliteDB::ChangeStamp> stamp = reg.db().changeStamp();
  if (month.year == m_year && stamp && stamp == m_yearStamp) return;
  YearSummary year;
  TaxWorksheet sheet;
  Outcome taxRead;
  const Date today = reg.today();
  const bool stopped = runWithProgress(
      this, {QStringLiteral("汇总报表"), QStringLiteral("正在计算年度折旧汇总和纳税调整明细…")},
      [&](WorkProgress& progress) {
        year = yearSummary(reg.db(), month.year, today);
        taxRead = taxWorksheet(reg.db(), month.year, sheet, &progress);
      });
  if (stopped) return;
  m_year = month.year;
  m_tabs->setTabText(kYearTab, QString::number(m_year) + tabTitle(kYearTab));
  m_tabs->setTabText(kTaxTab, QStringLiteral("%1年度%2").arg(m_year).arg(tabTitle(kTaxTab)));
  m_content[kYearTab] = yearTable(year);
  m_yearSummary = year;
  m_yearChart->showYear(year);
  m_titles[kYearTab] = std::to_string(month.year) + std::string(kYearTitle);
  fillTable(kYearTab);
  if (taxRead.ok()) {
    m_yearStamp = stamp;
    m_taxUnreadTold = false;
    m_content[kTaxTab] = taxTable(sheet);
    m_titles[kTaxTab] = taxWorkbookTitle(month.year);
    fillTable(kTaxTab);
    return;
  }
  // No worksheet of another year stays under this one's title; the next
  // showMonth reads again.
  m_yearStamp.reset();
  m_content[kTaxTab] = {};
  m_titles[kTaxTab].clear();
  fillTable(kTaxTab);
  if (!m_taxUnreadTold) {
    m_taxUnreadTold = true;
    m_host.session().messenger->show(this, taxUnreadMessage());
  }
}

void SummaryWindow::fillTable(Tab tab) {
  QTableWidget* table = m_tables[tab];
  const SummaryTable& content = m_content[tab];
  showReportTable(table, content);
  m_exportButtons[tab]->setEnabled(!content.header.empty());
  m_previewButtons[tab]->setEnabled(!content.header.empty());
  if (tab != kTaxTab || content.header.empty()) return;
  QStringList header;
  for (const std::string& caption : content.header) header << twoLineCaption(caption);
  table->setHorizontalHeaderLabels(header);
  table->resizeColumnsToContents();
  table->setColumnWidth(1, kItemColumnWidth);
}

std::string SummaryWindow::heading() const {
  std::string title;
  headingTitle(m_host.session().assetRegister, title);
  return title;
}

void SummaryWindow::exportTab(Tab tab) {
  if (m_content[tab].header.empty()) return;
  Session& session = m_host.session();
  const std::string name = tab == kAllocationTab ? allocationWorkbookName(m_month)
                           : tab == kYearTab     ? yearWorkbookName(m_year)
                                                 : taxWorkbookName(m_year);
  const std::string path = session.exportFile(QString::fromStdString(name)).toStdString();
  if (!mayReplace(session, this, QString::fromStdString(path))) return;
  Bytes logo;
  headingLogo(session.assetRegister, logo);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // The year's chart goes with its table, as a picture under it.
  const std::string chart = tab == kYearTab ? pngBytes(yearChartImage(m_yearSummary)) : "";
  const Status written =
      writeTableWorkbook(path, m_content[tab], heading(), m_titles[tab],
                         std::string_view(reinterpret_cast<const char*>(logo.data()), logo.size()),
                         {chart, kYearChartPoints.width(), kYearChartPoints.height()});
  QGuiApplication::restoreOverrideCursor();
  if (!written.ok()) {
    session.messenger->show(
        this, {QStringLiteral("报表没有导出：%1 不能写入。\n%2")
                   .arg(QString::fromStdString(path), QString::fromStdString(written.error)),
               QStringLiteral("导出Excel"), MessageIcon::Exclamation});
    return;
  }
  // Where it lies, also when the desktop opens it: an installed copy writes
  // to the documents folder, not beside the program.
  m_host.showOutcome(QStringLiteral("报表已导出：%1").arg(QString::fromStdString(path)));
  openWrittenFile(session, this, QString::fromStdString(path), QStringLiteral("导出Excel"));
}

void SummaryWindow::exportVoucher() {
  Session& session = m_host.session();
  const QString title = QStringLiteral("导出凭证");
  AccountMap accounts;
  Voucher voucher;
  Status made = readAccountMap(session.assetRegister, accounts).ok()
                    ? voucherOf(m_allocation, accounts, m_voucherNumber->value(), voucher)
                    : Status::failure("无法读取折旧科目设置。");
  if (!made.ok()) {
    session.messenger->show(
        this, {QString::fromStdString(made.error), title, MessageIcon::Exclamation});
    return;
  }
  const QString path =
      m_askVoucherFile(session.file(QString::fromStdString(voucherFileName(m_month))));
  if (path.isEmpty()) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const Status written = writeVoucherFile(path.toStdString(), voucher);
  QGuiApplication::restoreOverrideCursor();
  if (!written.ok()) {
    session.messenger->show(this, {QStringLiteral("凭证没有导出：%1 不能写入。\n%2")
                                       .arg(path, QString::fromStdString(written.error)),
                                   title, MessageIcon::Exclamation});
    return;
  }
  session.messenger->show(
      this, {QStringLiteral("凭证已导出：%1\n共 %2 行，借方、贷方合计均为 %3 元。")
                 .arg(path)
                 .arg(voucher.lines.size())
                 .arg(QString::fromStdString(
                     amountText(static_cast<double>(voucher.creditCents()) / 100))),
             title, MessageIcon::Information});
}

void SummaryWindow::previewTab(Tab tab) {
  if (m_content[tab].header.empty()) return;
  const TablePrint print(m_content[tab], heading(), m_titles[tab],
                         tab == kYearTab ? yearChartImage(m_yearSummary) : QImage(),
                         kYearChartPoints);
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
