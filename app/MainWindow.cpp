#include "app/MainWindow.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QUrl>

#include "BuildSettings.h"
#include "app/DatabaseNotice.h"
#include "app/NetValueDialog.h"
#include "app/RecentRegisters.h"
#include "app/SummaryWindow.h"
#include "app/TaxDetailDialog.h"
#include "maintenance/AssetPage.h"
#include "maintenance/CategoryPage.h"
#include "maintenance/ChangeLogDialog.h"
#include "maintenance/DepartmentPage.h"
#include "maintenance/HeadingPage.h"
#include "register/Backup.h"
#include "register/ClosedMonths.h"
#include "register/Settings.h"
#include "reports/PrintLayout.h"
#include "reports/WorkbookExport.h"
#include "store/DatabaseCheck.h"
#include "store/Schema.h"
#include "ui/AnchorLayout.h"
#include "ui/AppFont.h"
#include "ui/BackgroundWork.h"
#include "ui/Controls.h"
#include "ui/DropDownList.h"
#include "ui/GridView.h"
#include "ui/MonthBox.h"
#include "ui/PictureBox.h"
#include "ui/QtChinese.h"
#include "ui/Session.h"
#include "ui/TabBand.h"
#include "ui/WrittenFiles.h"

namespace fa {

namespace {

QFont sizedFont(int pixels, bool bold) {
  QFont font = uiFont();
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// Sets up a date box's calendar the first time the box is pressed or typed
// in, which comes before any popup: making the calendar costs a fifth of
// opening the window, and most sessions never open it.
class CalendarOnFirstUse : public QObject {
 public:
  explicit CalendarOnFirstUse(QDateEdit* box) : QObject(box), m_box(box) {
    box->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
      m_box->removeEventFilter(this);
      m_box->calendarWidget()->setFirstDayOfWeek(kFirstDayOfWeek);
    }
    return false;
  }

 private:
  QDateEdit* m_box;
};

}  // namespace

QString mainWindowCaption() {
  return QStringLiteral("固定资产折旧明细表  —— 固定资产折旧明细表开发组 出品");
}

MainWindow::MainWindow(Session& session, QWidget* parent)
    : QWidget(parent),
      m_session(session),
      m_schedule(session.assetRegister.db()),
      m_anchors(new AnchorLayout(this)),
      m_band(placeControl(new TabBand(this), "选择夹1", {-1, 0, 801, 72})),
      m_menu(new QMenu(this)) {
  setObjectName(QStringLiteral("主窗口"));
  setFont(uiFont());
  setGeometry(250, 50, 800, 600);
  // The pages' controls sit at fixed places up to the design width, so the
  // window is never narrower; it may be lower, down to where the grids still
  // show their header rows and a few lines above the status line.
  setMinimumSize(800, 400);

  m_band->addPage(buildSchedulePage(), QStringLiteral("查看报表 "));
  m_assetPage = new AssetPage(*this, m_band);
  m_band->addPage(m_assetPage, QStringLiteral("添加/修改记录 "));
  m_categoryPage = new CategoryPage(*this, m_band);
  m_band->addPage(m_categoryPage, QStringLiteral("添加/修改类别 "));
  m_headingPage = new HeadingPage(*this, m_band);
  m_band->addPage(m_headingPage, QStringLiteral("标题设置 "));
  m_departmentPage = new DepartmentPage(*this, m_band);
  m_band->addPage(m_departmentPage, QStringLiteral("部门设置 "));
  m_band->addPage(buildAboutPage(), QStringLiteral("关 于"));

  m_logo = placeControl(new PictureBox(this), "图片框1", {199, 76, 60, 43});
  m_heading = makeTransparentLabel(this, "标签1", {260, 81, 428, 29},
                                   QString::fromUtf8(schema::kDefaultHeading));
  m_heading->setFont(sizedFont(22, true));
  m_categoryCaption =
      makeTransparentLabel(this, "标签16", {13, 122, 163, 24}, QStringLiteral("透明标签"));
  m_categoryCaption->setFont(sizedFont(16, true));
  // The box and the text after it read as the schedule's heading, which names
  // a month ("2026年12月份固定资产折旧明细表") as the workbook and the print title
  // do: the day is kept but not shown, since only the month counts.
  m_month = placeControl(new MonthBox(this), "日期框1", {277, 123, 110, 23});
  m_month->setCalendarPopup(true);
  new CalendarOnFirstUse(m_month);
  m_month->setFont(sizedFont(11, false));  // the longest month fits the box's 110 pixels
  QLabel* title = makeTransparentLabel(this, "透明标签2", {392, 123, 216, 24},
                                       QStringLiteral("份固定资产折旧明细表"));
  title->setFont(sizedFont(16, true));
  for (int g = 0; g < kScheduleGridCount; ++g) {
    const QByteArray name = QStringLiteral("高级表格%1").arg(g + 1).toUtf8();
    m_grids[g] =
        placeControl(new GridView(m_schedule.grid(g), this), name.constData(), {-1, 152, 796, 416});
    connect(m_grids[g], &GridView::contextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(at + QPoint(3, 3)); });
    connect(m_grids[g], &GridView::cursorMoved, this, [this, g] { m_assetPage->pickAssetLine(g); });
    // A column widened in one category's grid is as wide in the others.
    connect(m_grids[g], &GridView::columnDragged, this, [this, g](int column, int width) {
      for (int other = 0; other < kScheduleGridCount; ++other) {
        if (other != g) m_grids[other]->setDraggedWidth(column, width);
      }
    });
    // Hovering over an asset line names the asset whole (its column may cut
    // it short, or be scrolled away) and says why the line shows what it shows.
    m_grids[g]->setToolTips([this, g](int row) {
      const QString why =
          DisposalActions::explainedRow(m_session.assetRegister, m_schedule, g, row);
      if (why.isEmpty()) return why;
      return QString::fromStdString(m_schedule.grid(g).text(row, col::kName)) + u'\n' + why;
    });
    // A line not depreciated as usual says how in a word beside its name.
    m_grids[g]->setRowMarks([this, g](int row) {
      const bool disposed = m_schedule.rowKind(g, row) == RowKind::AssetLine &&
                            m_disposedNow.contains(m_schedule.grid(g).text(row, col::kName));
      return lineMark(m_schedule.lineState(g, row, disposed));
    });
  }
  // Below the grids, inside the design size: 标签10 on the record page lies
  // beyond the window's right edge.
  m_outcome = makeLabel(this, "状态栏", {4, 573, 792, 22});
  // The picked line's sentence is long; only the bottom line has the room. It
  // takes the place of the last operation's outcome until the next one.
  m_explanation = makeTransparentLabel(this, "标签26", {4, 573, 792, 22});
  buildContextMenu();

  // Whatever the operator does next replaces what the last operation said:
  // a button pressed (by mouse or key, before its work starts), the context
  // menu opened, another page, month or category.
  for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
    connect(button, &QAbstractButton::pressed, this, &MainWindow::startAction);
  }
  connect(m_menu, &QMenu::aboutToShow, this, &MainWindow::startAction);
  connect(m_band, &TabBand::currentPageChanged, this, &MainWindow::onPageSwitched);
  connect(m_month, &QDateEdit::dateChanged, this, &MainWindow::onDateChanged);
  connect(m_categoryBox, &QComboBox::activated, this, &MainWindow::onCategoryChosen);
  connect(m_assetPage->categoryBox(), &QComboBox::activated, this,
          &MainWindow::onAssetCategoryChosen);

  // The window-created sequence.
  registerAnchors();
  setWindowTitle(mainWindowCaption());
  m_session.openDatabase();
  inspectDatabase();
  loadHeading();
  m_schedule.setUpGrids();
  m_categoryBox->addItems(storedCategoryNames());
  if (m_categoryBox->count() > 0) m_categoryBox->setCurrentIndex(0);
  refreshSchedule();
  showOutcome(QStringLiteral("数据库：%1")
                  .arg(registerDisplayName(m_heading->text(), m_session.databasePath())));
  showMonthState();  // also when no category could be chosen and nothing was recomputed
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::buildSchedulePage() {
  auto* page = new QWidget(m_band);
  makeTransparentLabel(page, "透明标签1", {8, 36, 48, 22}, QStringLiteral("查看类别"));
  m_categoryBox = placeControl(new QComboBox(page), "组合框1", {62, 37, 110, 20});
  m_categoryBox->setPlaceholderText(
      QString::fromUtf8(kNoCategoryChosen.data(), kNoCategoryChosen.size()));
  QPushButton* refresh =
      makeButton(page, "刷新显示", {184, 35, 69, 23}, QStringLiteral("刷新显示"));
  connect(refresh, &QPushButton::clicked, this, &MainWindow::refreshSchedule);
  m_statusLine = makeTransparentLabel(page, "标签24", {273, 33, 352, 17});
  m_lifeStatus = makeTransparentLabel(page, "标签25", {273, 48, 240, 17});
  makeButton(page, "保存修改", {608, 11, 68, 23}, QStringLiteral("保存修改"))->hide();
  // With the month-end buttons in the free space of the tab row, clear of the
  // tabs and of the status lines below.
  QPushButton* summary = makeButton(page, "汇总报表", {549, 1, 68, 20}, QStringLiteral("汇总报表"));
  connect(summary, &QPushButton::clicked, this, &MainWindow::showSummary);
  QPushButton* preview =
      makeButton(page, "打印预览", {631, 35, 68, 23}, QStringLiteral("打印预览"));
  QPushButton* exportButton =
      makeButton(page, "导出报表", {713, 35, 68, 23}, QStringLiteral("导出报表"));
  connect(preview, &QPushButton::clicked, this, &MainWindow::showPrintPreview);
  connect(exportButton, &QPushButton::clicked, this, &MainWindow::exportReport);
  // In the free space of the tab row, above 打印预览 and 导出报表.
  m_close = makeButton(page, "结账按钮", {631, 1, 68, 20}, QStringLiteral("结账"));
  m_reopen = makeButton(page, "反结账按钮", {713, 1, 68, 20}, QStringLiteral("反结账"));
  connect(m_close, &QPushButton::clicked, this, [this] { m_monthClose.closeShownMonth(); });
  connect(m_reopen, &QPushButton::clicked, this, [this] { m_monthClose.reopenLastMonth(); });
  return page;
}

QWidget* MainWindow::buildAboutPage() {
  auto* page = new QWidget(m_band);
  QLabel* about = makeTransparentLabel(
      page, "透明标签14", {9, 28, 736, 38},
      QStringLiteral("固定资产折旧明细表 %1　联系作者：fixed-assets@example.com\n"
                     "按月计算固定资产的直线法折旧，分类别、分部门出具折旧明细表，"
                     "可导出电子表格并打印。")
          .arg(QString::fromUtf8(settings::kVersion)));
  about->setWordWrap(true);
  return page;
}

void MainWindow::buildContextMenu() {
  m_menu->setObjectName(QStringLiteral("右菜单"));
  // The asset actions act on the line the menu was opened on (a right press
  // picks it) and name it; on a total or separator row they are not offered.
  QAction* remove = m_menu->addAction(QStringLiteral("删除本条记录"), m_assetPage,
                                      &AssetPage::deleteAssetAtCursor);
  QAction* dispose = m_menu->addAction(QStringLiteral("资产处置…"), this,
                                       [this] { m_disposals.disposeAtCursor(); });
  QAction* undo =
      m_menu->addAction(QStringLiteral("撤销处置"), this, [this] { m_disposals.undoAtCursor(); });
  // The log of the asset on the line; the whole log elsewhere.
  m_menu->addAction(QStringLiteral("操作记录…"), this,
                    [this] { showChangeLog(QString::fromStdString(m_disposals.assetAtCursor())); });
  // Reads only, so offered on a closed month's lines too.
  QAction* taxDetail = m_menu->addAction(QStringLiteral("纳税调整明细…"), this,
                                         [this] { showTaxDetail(m_disposals.assetAtCursor()); });
  QAction* netValues = m_menu->addAction(QStringLiteral("净值走势…"), this,
                                         [this] { showNetValues(m_disposals.assetAtCursor()); });
  m_assetActions = {remove, dispose, undo};
  connect(m_menu, &QMenu::aboutToShow, this, [this, remove, dispose, undo, taxDetail, netValues] {
    const bool onAsset = !m_disposals.assetAtCursor().empty();
    taxDetail->setEnabled(onAsset);
    netValues->setEnabled(onAsset);
    // A closed month's lines stay as they were closed.
    const bool open = !m_schedule.closedPeriod();
    remove->setEnabled(onAsset && open);
    dispose->setEnabled(onAsset && open);
    undo->setEnabled(open);
    // Offered only on a disposed asset's line.
    undo->setVisible(onAsset && m_disposals.cursorOnDisposedAsset());
  });
  m_menu->addAction(QStringLiteral("导出Excel报表"), this, &MainWindow::exportReport);
  m_menu->addSeparator();
  m_menu->addAction(QStringLiteral("访问作者网站获取新版本"), this, &MainWindow::openHomepage);
}

void MainWindow::registerAnchors() {
  auto find = [this](const char* name) { return findChild<QWidget*>(QString::fromUtf8(name)); };
  m_anchors->registerControl(m_band, true, true, true, false);
  for (GridView* grid : m_grids) m_anchors->registerControl(grid, true, true, true, true);
  m_anchors->registerControl(find("打印预览"), false, false, true, false);
  m_anchors->registerControl(find("汇总报表"), false, false, true, false);
  m_anchors->registerControl(find("导出报表"), false, false, true, false);
  m_anchors->registerControl(m_close, false, false, true, false);
  m_anchors->registerControl(m_reopen, false, false, true, false);
  m_anchors->registerControl(find("标签24"), true, false, true, false);
  m_anchors->registerControl(m_outcome, true, false, true, false);
  m_anchors->registerControl(m_explanation, true, false, true, false);
}

void MainWindow::loadHeading() {
  // What cannot be read shows empty.
  Bytes logo;
  headingLogo(m_session.assetRegister, logo);
  std::string title;
  headingTitle(m_session.assetRegister, title);
  showHeading(QString::fromStdString(title), logo);  // and the caption naming the register
}

QStringList MainWindow::storedCategoryNames() {
  // A list that cannot be read stays empty.
  std::vector<std::string> names;
  categoryNames(m_session.assetRegister, names);
  return toQStringList(names);
}

int MainWindow::currentPage() const { return m_band->currentPage(); }

Date MainWindow::selectedDate() const {
  const QDate date = m_month->date();
  return {date.year(), date.month(), date.day()};
}

QString MainWindow::chosenCategory() const {
  return m_categoryBox->currentIndex() < 0 ? m_categoryBox->placeholderText()
                                           : m_categoryBox->currentText();
}

void MainWindow::setChosenCategory(const QString& name) {
  m_categoryBox->setCurrentIndex(m_categoryBox->findText(name));
}

void MainWindow::chooseShownCategory() {
  // The category box lists the categories in storage order, the order of the grids.
  const int shown = m_schedule.visibleGrid();
  if (shown >= 0 && shown < m_categoryBox->count()) m_categoryBox->setCurrentIndex(shown);
}

void MainWindow::showOutcome(const QString& text) {
  m_explanation->clear();
  m_outcomeText = text;
  showStatusLine();
}

void MainWindow::showStatusLine() {
  QString line = m_outcomeText;
  if (!line.isEmpty() && !m_closedStatus.isEmpty()) line += QStringLiteral("　");
  m_outcome->setText(line + m_closedStatus);
}

void MainWindow::showMonthState() {
  const std::optional<ClosedPeriod>& closed = m_schedule.closedPeriod();
  m_closedStatus = closed ? QString::fromStdString(closedStatusText(*closed)) : QString();
  m_close->setEnabled(!closed);
  // What cannot be read counts as no month closed; the reopen would be refused anyway.
  m_reopen->setEnabled(lastClosedPeriod(m_session.assetRegister.db()).has_value());
  for (QAction* action : m_assetActions) action->setEnabled(!closed);
  showStatusLine();
}

void MainWindow::showPickedStatus(const QString& dateLine, const QString& lifeStatus,
                                  QColor lifeColour, const QString& explanation) {
  m_statusLine->setText(dateLine);
  // The bottom line of a closed month keeps saying so; the line's sentence
  // still shows as its tooltip.
  const bool shown = !explanation.isEmpty() && m_closedStatus.isEmpty();
  m_explanation->setText(shown ? explanation : QString());
  if (shown) {
    m_outcomeText.clear();
    showStatusLine();
  }
  m_lifeStatus->setText(lifeStatus);
  QPalette palette = m_lifeStatus->palette();
  palette.setColor(QPalette::WindowText, lifeColour);
  m_lifeStatus->setPalette(palette);
}

void MainWindow::showHeading(const QString& title, const Bytes& logo) {
  m_heading->setText(title);
  setWindowTitle(mainWindowCaption() + QStringLiteral("　") +
                 registerDisplayName(title, m_session.databasePath()));
  m_logo->setPictureBytes(logo);
}

void MainWindow::refreshSchedule() {
  showPickedStatus({}, {}, Qt::black, {});
  {
    const QSignalBlocker blocker(m_month);  // one recompute is enough
    m_month->setDate(m_session.now().date());
  }
  if (chosenCategory() != m_categoryBox->placeholderText()) recompute();
}

void MainWindow::startAction() {
  m_assetPage->clearResult();
  m_categoryPage->clearResult();
  m_outcomeText.clear();
  showStatusLine();
}

void MainWindow::onDateChanged() {
  startAction();  // the operator's choice: the refresh sets the box unheard
  recompute();
}

void MainWindow::recompute() {
  // The recompute shows the chosen category's grid itself.
  m_schedule.recompute(selectedDate(), chosenCategory().toStdString());
  readDisposedNow();
  showMonthState();
  showChosenCaption();
  noticeUnreadableRegister();
  if (m_summary != nullptr && m_summary->isVisible()) m_summary->showMonth(selectedDate());
}

void MainWindow::readDisposedNow() {
  m_disposedNow.clear();
  // Disposals that cannot be read mark no line; the figures are the same.
  std::vector<Disposal> disposals;
  if (!readDisposals(m_session.assetRegister, disposals).ok()) return;
  const Date month = m_schedule.selectedDate();
  for (const Disposal& d : disposals) {
    if (d.month.year == month.year && d.month.month == month.month) m_disposedNow.insert(d.name);
  }
}

SummaryWindow* MainWindow::showSummary() {
  if (m_summary == nullptr) {
    m_summary = new SummaryWindow(*this, this);
    connect(m_summary, &SummaryWindow::printPreviewOpened, this, &MainWindow::printPreviewOpened);
  }
  m_summary->showMonth(selectedDate());
  m_summary->show();
  m_summary->raise();
  return m_summary;
}

TaxDetailDialog* MainWindow::showTaxDetail(const std::string& name) {
  if (m_taxDetail == nullptr) m_taxDetail = new TaxDetailDialog(*this, this);
  if (!name.empty()) m_taxDetail->showAsset(name);
  return m_taxDetail;
}

NetValueDialog* MainWindow::showNetValues(const std::string& name) {
  if (m_netValues == nullptr) m_netValues = new NetValueDialog(*this, this);
  if (!name.empty()) m_netValues->showAsset(name);
  return m_netValues;
}

void MainWindow::inspectDatabase() {
  if (!m_session.assetRegister.isOpen()) {
    // The open has already waited for any lock; the check need not wait again.
    keepFileAsItIs(fileStateMessage(checkFile(m_session.databasePath().toStdString(), 0),
                                    registerFilesOf(m_session.databasePath())));
    return;
  }
  const std::vector<LayoutProblem> problems = checkLayout(m_session.assetRegister.db());
  if (!problems.empty()) {
    keepFileAsItIs(layoutMessage(problems, registerFilesOf(m_session.databasePath())));
  }
  std::vector<IgnoredDisposal> ignored;
  if (ignoredDisposals(m_session.assetRegister, ignored).ok() && !ignored.empty()) {
    m_session.messenger->show(this, ignoredDisposalsMessage(ignored));
  }
}

void MainWindow::noticeUnreadableRegister() {
  if (m_keepFile || m_schedule.registerReadable()) return;
  const FileState state = checkFile(m_session.databasePath().toStdString(), 0);
  keepFileAsItIs(fileStateMessage(state == FileState::Healthy ? FileState::Damaged : state,
                                  registerFilesOf(m_session.databasePath())));
}

void MainWindow::keepFileAsItIs(const Message& why) {
  if (m_keepFile) return;  // told once
  m_keepFile = true;
  m_session.messenger->show(this, why);
}

void MainWindow::showSelectedCategory() {
  m_schedule.showSelectedCategory(chosenCategory().toStdString());
  showChosenCaption();
}

void MainWindow::showChosenCaption() {
  showPickedStatus({}, {}, Qt::black, {});
  m_categoryCaption->setText(chosenCategory());
}

void MainWindow::onCategoryChosen() {
  startAction();
  showSelectedCategory();
}

void MainWindow::onAssetCategoryChosen() {
  startAction();
  setChosenCategory(m_assetPage->categoryBox()->currentText());
  recompute();  // and the caption with it
}

void MainWindow::onPageSwitched(int page) {
  startAction();
  m_categoryBox->clear();
  m_session.assetRegister.reopen();
  const QStringList names = storedCategoryNames();
  m_categoryBox->addItems(names);
  if (!names.isEmpty()) m_categoryBox->setCurrentIndex(0);
  m_assetPage->fillCategories(names);
  m_categoryPage->fillCategories(names);
  const QStringList departments = toQStringList(m_schedule.departments());
  if (page == 3) m_headingPage->load();
  if (page == 4) m_departmentPage->fill(departments);
  if (page == 1) m_assetPage->fillDepartments(departments);
}

ChangeLogDialog* MainWindow::showChangeLog(const QString& name) {
  if (m_changeLog == nullptr) m_changeLog = new ChangeLogDialog(*this, this);
  m_changeLog->showEntriesOf(name);
  m_changeLog->show();
  m_changeLog->raise();
  return m_changeLog;
}

void MainWindow::openHomepage() {
  m_session.openExternally(QUrl(QString::fromUtf8(settings::kHomepage)), {});
}

void MainWindow::exportReport() {
  for (int g = 0; g < kScheduleGridCount; ++g) {
    if (!m_grids[g]->isVisible()) continue;
    const Date month = selectedDate();
    const ReportInputs inputs{&m_schedule.grid(g),
                              &m_schedule.rowKinds(g),
                              g,
                              m_heading->text().toStdString(),
                              m_categoryCaption->text().toStdString(),
                              month,
                              m_logo->pictureBytes(),
                              m_schedule.departments(),
                              {}};  // the system's clock
    // Off the window's thread: a long register's workbook takes a while.
    Status result;
    ExportFiles files = exportFilesIn(m_session.exportFile({}).toStdString(), month);
    files.templatePath = m_session.file(QStringLiteral("moban.xlsx")).toStdString();
    // Every category's workbook of a month has the same name.
    const QString resultPath = QString::fromStdString(files.resultPath);
    if (!mayReplace(m_session, this, resultPath)) {
      showOutcome(
          QStringLiteral("报表未导出：未替换已有的 %1").arg(QFileInfo(resultPath).fileName()));
      continue;
    }
    const bool stopped = runWithProgress(
        this, {QStringLiteral("导出报表"), QStringLiteral("正在导出报表…")},
        [&](WorkProgress& progress) { result = exportWorkbook(inputs, files, &progress); });
    if (stopped && !result.ok()) {
      showOutcome(QString::fromUtf8(kExportStoppedMessage));
      continue;
    }
    if (!result.ok()) {
      m_session.messenger->show(this, {QString::fromStdString(exportFailureMessage(result, files)),
                                       QStringLiteral("导出报表"), MessageIcon::Exclamation});
      continue;
    }
    showOutcome(QStringLiteral("报表已导出：%1").arg(QDir::toNativeSeparators(resultPath)));
    openWrittenFile(m_session, this, resultPath, QStringLiteral("导出报表"));
  }
}

void MainWindow::showPrintPreview() {
  for (int g = 0; g < kScheduleGridCount; ++g) {
    if (!m_grids[g]->isVisible()) continue;
    const std::string title = printTitle(m_categoryCaption->text().toStdString(), selectedDate());
    m_schedule.grid(g).setPrintTitle(title);
    const PrintLayout layout(m_schedule.grid(g), title, m_heading->text().toStdString());
    QPrinter printer(QPrinter::HighResolution);
    PrintLayout::preparePrinter(printer);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    // The pages are painted off the window's thread (a long register has
    // thousands); 取消 closes the preview.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
            [&layout, &dialog](QPrinter* target) {
              const bool stopped = runWithProgress(
                  &dialog, {QStringLiteral("打印预览"), QStringLiteral("正在准备打印页面…")},
                  [&layout, target](WorkProgress& progress) { layout.paint(target, &progress); });
              if (stopped)
                QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection);
            });
    emit printPreviewOpened(&dialog);
    dialog.exec();
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!m_keepFile && m_session.openDatabase()) {
    const Outcome backup =
        compactAndBackUp(m_session.assetRegister, m_session.backupPath().toStdString());
    if (backup.failure == Outcome::Failure::Damaged) {
      m_session.messenger->show(this, backupKeptMessage(registerFilesOf(m_session.databasePath())));
    } else if (!backup.ok()) {
      m_session.messenger->show(this,
                                backupNotWrittenMessage(QString::fromStdString(backup.detail),
                                                        registerFilesOf(m_session.databasePath())));
    }
  }
  event->accept();
}

}  // namespace fa
