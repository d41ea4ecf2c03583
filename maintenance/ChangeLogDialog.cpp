#include "maintenance/ChangeLogDialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "maintenance/PageMessages.h"
#include "maintenance/ScheduleHost.h"
#include "register/ChangeLog.h"
#include "store/AtomicFile.h"
#include "ui/Session.h"

namespace fa {

namespace {

constexpr int kColumns = 5;
constexpr int kNameColumn = 3;
constexpr int kDetailsColumn = 4;
// 名称 at most so wide (a longer name shows whole on hover); 内容 never
// narrower than this, however wide the others.
constexpr int kWidestName = 180;
constexpr int kNarrowestDetails = 360;
// Between the fields of 内容 ("数量：1 → 2；原值：…").
const QString kFieldSeparator = QStringLiteral("；");

// The entries as the dialog shows them, their dates as 2026-12-01.
std::vector<LogEntry> readLog(Session& session, const QString& name, bool& read) {
  std::vector<LogEntry> entries;
  read = readChangeLog(session.assetRegister, name.trimmed().toStdString(), entries).ok();
  for (LogEntry& entry : entries) entry.details = readableDetails(entry.details);
  return entries;
}

}  // namespace

ChangeLogDialog::ChangeLogDialog(ScheduleHost& host, QWidget* parent)
    : QDialog(parent), m_host(host), m_name(new QLineEdit(this)), m_table(new QTableWidget(this)) {
  setObjectName(QStringLiteral("操作记录"));
  setWindowTitle(QStringLiteral("操作记录"));
  resize(900, 460);
  m_name->setObjectName(QStringLiteral("名称筛选"));
  m_name->setPlaceholderText(QStringLiteral("全部"));
  m_table->setObjectName(QStringLiteral("记录列表"));
  m_table->setColumnCount(kColumns);
  m_table->setHorizontalHeaderLabels({QStringLiteral("时间"), QStringLiteral("操作"),
                                      QStringLiteral("对象"), QStringLiteral("名称"),
                                      QStringLiteral("内容")});
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->verticalHeader()->hide();
  m_table->setWordWrap(false);
  m_table->setTextElideMode(Qt::ElideRight);
  // 内容 takes the room the other columns leave; the others are as wide as
  // their texts (名称 up to kWidestName) and can be widened by dragging.
  m_table->horizontalHeader()->setStretchLastSection(true);
  m_table->horizontalHeader()->setMinimumSectionSize(40);
  auto* exportButton = new QPushButton(QStringLiteral("导出CSV"), this);
  exportButton->setObjectName(QStringLiteral("导出CSV"));
  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  close->setObjectName(QStringLiteral("关闭"));
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("名称"), this));
  top->addWidget(m_name, 1);
  top->addWidget(exportButton);
  top->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_table);
  connect(m_name, &QLineEdit::textChanged, this, &ChangeLogDialog::refill);
  connect(exportButton, &QPushButton::clicked, this, &ChangeLogDialog::exportShown);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  m_askWhere = [this] {
    return QFileDialog::getSaveFileName(this, QStringLiteral("导出操作记录"),
                                        m_host.session().exportFile(QStringLiteral("操作记录.csv")),
                                        QStringLiteral("CSV 文件 (*.csv)"));
  };
}

void ChangeLogDialog::refill() {
  bool read = false;
  const std::vector<LogEntry> entries = readLog(m_host.session(), m_name->text(), read);
  m_table->setRowCount(static_cast<int>(entries.size()));
  for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
    const LogEntry& e = entries[static_cast<std::size_t>(row)];
    const std::string* fields[] = {&e.time, &e.action, &e.object, &e.name, &e.details};
    for (int c = 0; c < kColumns; ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(*fields[c]));
      // A text cut to its column shows whole on hover; 内容 a field a line,
      // however many fields changed.
      if (c == kNameColumn) item->setToolTip(item->text());
      if (c == kDetailsColumn) item->setToolTip(item->text().split(kFieldSeparator).join('\n'));
      m_table->setItem(row, c, item);
    }
  }
  for (int c = 0; c < kDetailsColumn; ++c) m_table->resizeColumnToContents(c);
  m_table->setColumnWidth(kNameColumn, std::min(m_table->columnWidth(kNameColumn), kWidestName));
  m_table->setColumnWidth(kDetailsColumn, kNarrowestDetails);
  if (!read) {
    tell(m_host, {QStringLiteral("操作记录未能读出！数据库可能正被另一个程序使用，请稍后再试。"),
                  QStringLiteral("注意："), MessageIcon::Exclamation});
  }
}

void ChangeLogDialog::showEntriesOf(const QString& name) {
  {
    const QSignalBlocker blocker(m_name);  // one read is enough
    m_name->setText(name);
  }
  refill();
}

void ChangeLogDialog::exportShown() {
  const QString path = m_askWhere();
  if (path.isEmpty()) return;
  bool read = false;
  const std::vector<LogEntry> entries = readLog(m_host.session(), m_name->text(), read);
  const Status written = read ? writeFileAtomically(path.toStdString(), logAsCsv(entries, true))
                              : Status::failure("cannot read the change log");
  if (!written.ok()) {
    tell(m_host, {QStringLiteral("无法保存导出的操作记录：%1\n%2")
                      .arg(path, QString::fromStdString(written.error)),
                  QStringLiteral("导出操作记录"), MessageIcon::Exclamation});
    return;
  }
  m_host.showOutcome(QStringLiteral("操作记录已导出：%1").arg(path));
}

}  // namespace fa
