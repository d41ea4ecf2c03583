#include "app/TaxDetailDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/ReportTable.h"
#include "maintenance/PageMessages.h"
#include "maintenance/ScheduleHost.h"
#include "register/Amount.h"
#include "register/AssetPlans.h"
#include "register/StoredAsset.h"
#include "schedule/TaxWorksheet.h"
#include "ui/AppFont.h"
#include "ui/BackgroundWork.h"
#include "ui/Session.h"

namespace fa {

namespace {

// What the dialog shows of one asset, read at once.
struct AssetTaxDetail {
  CategoryTax category;
  AssetTax own;
  int bookYears = 0;
  std::vector<TaxAssetYear> years;
};

// The settings on the window's thread (a few rows), then the years off it:
// they read the register year by year. The years' read takes no progress, so
// 取消 ends the wait only when it is done, and then nothing is shown.
Outcome readDetail(QWidget* parent, Register& reg, const std::string& name, AssetTaxDetail& detail,
                   bool& stopped) {
  stopped = false;
  StoredAsset stored;
  if (Outcome read = readStoredAsset(reg, name, stored); !read.ok()) return read;
  AssetPlan plan;
  if (Outcome read = readAssetPlan(reg, name, plan); !read.ok()) return read;
  detail.bookYears = plan.years;
  if (Outcome read = readCategoryTax(reg, stored.category, detail.category); !read.ok()) {
    return read;
  }
  if (Outcome read = readAssetTax(reg, name, detail.own); !read.ok()) return read;
  Outcome years;
  stopped = runWithProgress(
      parent, {QStringLiteral("纳税调整明细"), QStringLiteral("正在计算纳税调整明细…")},
      [&](WorkProgress&) { years = assetTaxYears(reg.db(), name, detail.years); });
  return years;
}

Message unreadMessage(const Outcome& outcome, const QString& name) {
  switch (outcome.failure) {
    case Outcome::Failure::AssetGone:
      return assetGoneMessage(QStringLiteral("无法显示其纳税调整明细"));
    case Outcome::Failure::NameNotUnique:
      return {
          QStringLiteral("数据库中有%1条名为“%2”的资产记录，无法确定要显示哪一条的纳税调整明细！")
              .arg(QString::number(outcome.rows), name),
          QStringLiteral("注意："), MessageIcon::Exclamation};
    default:
      return taxUnreadMessage();
  }
}

}  // namespace

Message taxUnreadMessage() {
  return {QStringLiteral("纳税调整明细未能读出！数据库可能正被另一个程序使用，请稍后再试。"),
          QStringLiteral("注意："), MessageIcon::Exclamation};
}

QString taxTermsText(const CategoryTax& category, const AssetTax& asset, int bookYears) {
  const std::string_view className = taxClassName(category.taxClass);
  const std::string_view method = methodName(category.method);
  QString text = QStringLiteral("%1，税收年限%2年，%3")
                     .arg(QString::fromUtf8(className.data(), className.size()))
                     .arg(taxYearsOf(category, bookYears))
                     .arg(QString::fromUtf8(method.data(), method.size()));
  if (asset.basisCents) {
    text +=
        QStringLiteral("，计税基础%1元")
            .arg(QString::fromStdString(amountText(static_cast<double>(*asset.basisCents) / 100)));
  }
  text +=
      asset.deductAtOnce ? QStringLiteral("；一次性扣除。") : QStringLiteral("；不作一次性扣除。");
  return text;
}

TaxDetailDialog::TaxDetailDialog(ScheduleHost& host, QWidget* parent)
    : QDialog(parent), m_host(host), m_terms(new QLabel(this)), m_table(new QTableWidget(this)) {
  setObjectName(QStringLiteral("纳税调整明细窗口"));
  setWindowTitle(QStringLiteral("纳税调整明细"));
  setFont(uiFont());
  resize(560, 360);
  m_terms->setObjectName(QStringLiteral("税收条件"));
  m_terms->setWordWrap(true);
  m_table->setObjectName(QStringLiteral("纳税调整明细表格"));
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->verticalHeader()->hide();
  m_table->verticalHeader()->setDefaultSectionSize(24);
  m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  close->setObjectName(QStringLiteral("关闭"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_terms);
  layout->addWidget(m_table);
  layout->addLayout(buttons);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
}

bool TaxDetailDialog::showAsset(const std::string& name) {
  Session& session = m_host.session();
  AssetTaxDetail detail;
  bool stopped = false;
  const Outcome read = readDetail(this, session.assetRegister, name, detail, stopped);
  if (stopped) return false;
  if (!read.ok()) {
    session.messenger->show(m_host.dialogParent(),
                            unreadMessage(read, QString::fromStdString(name)));
    return false;
  }
  setWindowTitle(QStringLiteral("纳税调整明细——%1").arg(QString::fromStdString(name)));
  m_terms->setText(taxTermsText(detail.category, detail.own, detail.bookYears));
  showReportTable(m_table, assetTaxTable(detail.years));
  show();
  raise();
  return true;
}

}  // namespace fa
