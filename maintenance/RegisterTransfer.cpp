#include "maintenance/RegisterTransfer.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "formats/CsvTable.h"
#include "formats/SheetTable.h"
#include "maintenance/PageMessages.h"
#include "maintenance/ScheduleHost.h"
#include "register/Import.h"
#include "register/Register.h"
#include "reports/ListWorkbook.h"
#include "store/AtomicFile.h"
#include "ui/BackgroundWork.h"
#include "ui/Session.h"

namespace fa {

namespace {

const QString kImportTitle = QStringLiteral("导入");
const QString kExportTitle = QStringLiteral("导出清单");

// The preview lists so many assets at most; the heading says how many there are.
constexpr int kListedAssets = 2000;

QString qt(const std::string& text) { return QString::fromStdString(text); }

ImportPreview previewOf(const ImportPlan& plan) {
  ImportPreview preview;
  if (!plan.ok()) {
    preview.heading =
        QStringLiteral("文件中有 %1 处问题，未导入任何资产：").arg(plan.problemCount());
    for (const std::string& line : problemLines(plan)) preview.lines << qt(line);
    return preview;
  }
  if (plan.assets.empty()) {
    preview.heading = QStringLiteral("文件中没有要导入的资产。");
    return preview;
  }
  preview.canImport = true;
  preview.heading = QStringLiteral("将导入 %1。确定导入吗？").arg(qt(plannedCount(plan)));
  if (!plan.ignoredColumns.empty()) {
    QStringList ignored;
    for (const std::string& column : plan.ignoredColumns) ignored << qt(column);
    preview.heading += QStringLiteral("\n以下各列不认识，已忽略：%1").arg(ignored.join("、"));
  }
  // Every field of the list, but for the optional ones (disposal, plan, tax)
  // that no asset listed has.
  const std::vector<std::vector<std::string>> rows = plannedRows(plan, kListedAssets);
  const std::vector<std::string>& captions = listCaptions();
  const std::size_t always = assetCaptions().size();
  std::vector<std::size_t> shown;
  for (std::size_t c = 0; c < captions.size(); ++c) {
    const bool filled = std::any_of(
        rows.begin(), rows.end(), [c](const std::vector<std::string>& r) { return !r[c].empty(); });
    if (c < always || filled) shown.push_back(c);
  }
  preview.columns << QStringLiteral("行");
  for (std::size_t c : shown) preview.columns << qt(captions[c]);
  for (std::size_t a = 0; a < rows.size(); ++a) {
    QStringList& cells = preview.rows.emplace_back();
    cells << QString::number(plan.lines[a]);
    for (std::size_t c : shown) cells << qt(rows[a][c]);
  }
  if (plan.assets.size() > kListedAssets) {
    preview.unlisted =
        QStringLiteral("……（另有 %1 项未列出）").arg(plan.assets.size() - kListedAssets);
  }
  return preview;
}

}  // namespace

RegisterTransfer::RegisterTransfer(ScheduleHost& host) : m_host(host) {
  m_askFile = [this](bool forSaving) {
    QWidget* parent = m_host.dialogParent();
    if (forSaving) {
      return QFileDialog::getSaveFileName(
          parent, kExportTitle, m_host.session().exportFile(QStringLiteral("资产清单.xlsx")),
          QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv)"));
    }
    return QFileDialog::getOpenFileName(parent, kImportTitle, m_host.session().exportFile({}),
                                        QStringLiteral("资产清单 (*.xlsx *.csv);;所有文件 (*)"));
  };
  m_confirm = [this](const ImportPreview& preview) {
    return showImportPreview(m_host.dialogParent(), preview);
  };
}

void RegisterTransfer::exportList() {
  const QString path = m_askFile(true);
  if (path.isEmpty()) return;
  // The file's bytes are made off the window's thread (a workbook of a large
  // register takes a moment) and written only when nobody stopped that.
  TextTable list;
  std::string bytes;
  Status written;
  const bool stopped = runWithProgress(
      m_host.dialogParent(), {kExportTitle, QStringLiteral("正在导出资产清单…")},
      [&](WorkProgress&) {
        if (!readAssetList(m_host.session().assetRegister, list).ok()) {
          written = Status::failure("无法读取资产记录");
        } else if (isCsvFileName(path.toStdString())) {
          bytes = csvOfTable(list, true);
        } else {
          written = listWorkbookBytes(list, bytes);  // a workbook unless the name asks for CSV
        }
      });
  if (stopped) {
    m_host.showOutcome(QStringLiteral("导出已取消，未保存资产清单。"));
    return;
  }
  if (written.ok()) written = writeFileAtomically(path.toStdString(), bytes);
  if (!written.ok()) {
    tell(m_host, {QStringLiteral("无法保存资产清单：%1\n%2").arg(path, qt(written.error)),
                  kExportTitle, MessageIcon::Exclamation});
    return;
  }
  m_host.showOutcome(
      QStringLiteral("资产清单已导出：%1（%2 项资产）").arg(path).arg(list.rows.size()));
}

void RegisterTransfer::importList() {
  const QString path = m_askFile(false);
  if (path.isEmpty()) return;
  Register& reg = m_host.session().assetRegister;

  // Reading and checking a large file takes a moment: off the window's thread.
  std::string fault;
  ImportPlan plan;
  bool planned = false;
  const bool stoppedReading = runWithProgress(
      m_host.dialogParent(), {kImportTitle, QStringLiteral("正在读取并检查“%1”…").arg(path)},
      [&](WorkProgress&) {
        // Whatever happens here is told: the window stays up.
        try {
          std::string bytes;
          if (const Status read = readListFile(path.toStdString(), bytes); !read.ok()) {
            fault = read.error.starts_with("cannot read") ? "文件无法读取" : read.error;
            return;
          }
          TextTable table;
          fault = isWorkbookFile(path.toStdString(), bytes) ? readSheetTable(bytes, table).error
                                                            : readCsvTable(bytes, table).error;
          std::string().swap(bytes);
          if (fault.empty()) planned = planImport(reg, table, plan).ok();
        } catch (const std::bad_alloc&) {
          fault = "内存不足，无法读取这个文件";
        } catch (const std::exception& error) {
          fault = std::string("读取时出错（") + error.what() + "）";
        }
      });
  if (stoppedReading) return;
  if (!fault.empty()) {
    tell(m_host, {QStringLiteral("无法导入“%1”：%2。").arg(path, qt(fault)), kImportTitle,
                  MessageIcon::Exclamation});
    return;
  }
  if (!planned) {
    tell(m_host, outcomeMessage(reg.notRead()));
    return;
  }
  const ImportPreview preview = previewOf(plan);
  if (!m_confirm(preview) || !preview.canImport) return;

  Outcome stored;
  runWithProgress(m_host.dialogParent(), {kImportTitle, QStringLiteral("正在导入…")},
                  [&](WorkProgress& progress) {
                    stored = addAssets(reg, plan.assets, "导入", &progress, plan.disposals);
                  });
  if (stored.failure == Outcome::Failure::Stopped) {
    m_host.showOutcome(QStringLiteral("导入已取消，登记簿没有改变。"));
    return;
  }
  if (!stored.ok()) {
    m_host.showOutcome(QStringLiteral("导入未保存"));
    tell(m_host, outcomeMessage(stored, {qt(stored.detail), {}, QStringLiteral("导入未保存")}));
    return;
  }
  m_host.recomputeSchedule();
  m_host.showOutcome(QStringLiteral("已导入 %1").arg(qt(plannedCount(plan))));
}

bool showImportPreview(QWidget* parent, const ImportPreview& preview) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("导入预览"));
  dialog.setWindowTitle(kImportTitle);
  auto* heading = new QLabel(preview.heading, &dialog);
  heading->setWordWrap(true);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(heading);
  if (preview.columns.isEmpty()) {
    auto* lines = new QPlainTextEdit(preview.lines.join('\n'), &dialog);
    lines->setObjectName(QStringLiteral("问题列表"));
    lines->setReadOnly(true);
    lines->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(lines);
  } else {
    auto* table = new QTableWidget(static_cast<int>(preview.rows.size()),
                                   static_cast<int>(preview.columns.size()), &dialog);
    table->setObjectName(QStringLiteral("导入列表"));
    table->setHorizontalHeaderLabels(preview.columns);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->setWordWrap(false);
    for (int c = 0; c < preview.columns.size(); ++c) {
      // Amounts and counts right-aligned, as the grids show them.
      const ListColumn kind =
          c == 0 ? ListColumn::Whole : listColumnKind(preview.columns[c].toStdString());
      const Qt::Alignment aligned =
          Qt::AlignVCenter |
          (kind == ListColumn::Amount || kind == ListColumn::Whole ? Qt::AlignRight
                                                                   : Qt::AlignLeft);
      for (int r = 0; r < preview.rows.size(); ++r) {
        auto* item = new QTableWidgetItem(preview.rows[r][c]);
        item->setTextAlignment(aligned);
        table->setItem(r, c, item);
      }
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table);
    if (!preview.unlisted.isEmpty()) layout->addWidget(new QLabel(preview.unlisted, &dialog));
  }
  auto* buttons = new QDialogButtonBox(&dialog);
  if (preview.canImport) {
    buttons->addButton(QStringLiteral("导入"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)->setDefault(true);
  } else {
    buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
  }
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(preview.columns.isEmpty() ? 560 : 900, 420);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace fa
