#include "maintenance/OpeningDialog.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "maintenance/PageMessages.h"
#include "maintenance/PlanBoxes.h"
#include "maintenance/ScheduleHost.h"
#include "register/Amount.h"
#include "register/AssetPlans.h"
#include "register/StoredAsset.h"
#include "ui/Session.h"

namespace fa {

namespace {

Message badAccumulatedMessage() {
  return {QStringLiteral("期初累计折旧填写不正确！请填写金额，如 12,800.00。"),
          QStringLiteral("注意："), MessageIcon::Exclamation};
}

Message badMonthsMessage() {
  return {QStringLiteral("期初已提月数填写不正确！请填写整数，如 12。"), QStringLiteral("注意："),
          MessageIcon::Exclamation};
}

Message clearQuestion(const QString& name) {
  return {QStringLiteral("确定要清除“%1”的期初数吗？").arg(name), QStringLiteral("系统提问"),
          MessageIcon::Question, MessageButtons::YesNo, Answer::No};
}

QString centsText(std::int64_t cents) {
  return QString::fromStdString(amountText(static_cast<double>(cents) / 100));
}

}  // namespace

OpeningDialog::OpeningDialog(ScheduleHost& host, const std::string& name, QWidget* parent)
    : QDialog(parent), m_host(host), m_name(name) {
  setObjectName(QStringLiteral("期初数"));
  setWindowTitle(QStringLiteral("期初数：%1").arg(QString::fromStdString(name)));
  m_about = new QLabel(this);
  m_about->setObjectName(QStringLiteral("期初说明"));
  m_month = new QDateEdit(this);
  m_month->setObjectName(QStringLiteral("期初月份框"));
  m_month->setDisplayFormat(QStringLiteral("yyyy年M月"));
  m_month->setCalendarPopup(true);
  m_accumulated = new QLineEdit(this);
  m_accumulated->setObjectName(QStringLiteral("期初累计折旧框"));
  m_months = new QLineEdit(this);
  m_months->setObjectName(QStringLiteral("期初已提月数框"));
  m_store = new QPushButton(QStringLiteral("保存"), this);
  m_store->setObjectName(QStringLiteral("保存期初数"));
  m_store->setDefault(true);
  m_clear = new QPushButton(QStringLiteral("清除期初数"), this);
  m_clear->setObjectName(QStringLiteral("清除期初数"));
  m_cancel = new QPushButton(QStringLiteral("取消"), this);
  m_cancel->setObjectName(QStringLiteral("取消期初数"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_clear);
  buttons->addStretch();
  buttons->addWidget(m_store);
  buttons->addWidget(m_cancel);
  auto* form = new QFormLayout(this);
  form->addRow(m_about);
  form->addRow(QStringLiteral("期初月份"), m_month);
  form->addRow(QStringLiteral("期初累计折旧"), m_accumulated);
  form->addRow(QStringLiteral("期初已提月数"), m_months);
  form->addRow(buttons);

  connect(m_store, &QPushButton::clicked, this, &OpeningDialog::store);
  connect(m_clear, &QPushButton::clicked, this, &OpeningDialog::clearStored);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  load();
}

void OpeningDialog::load() {
  Register& reg = m_host.session().assetRegister;
  // The cost and the plan the register checks a balance against, so that the
  // operator knows the bounds before typing.
  StoredAsset asset;
  AssetPlan plan;
  if (readStoredAsset(reg, m_name, asset).ok() && readAssetPlan(reg, m_name, plan).ok()) {
    const std::int64_t cost = centsOf(amountTextValue(numberOfText(asset.cost)));
    const std::int64_t most = cost - residualCents(cost, plan.residualRate);
    m_about->setText(QStringLiteral("原值 %1，使用年限 %2 年，残值率 %3%，%4。\n"
                                    "期初累计折旧最多为原值减残值 %5，期初已提月数最多 %6 个月。")
                         .arg(centsText(cost), QString::number(plan.years),
                              rateText(plan.residualRate), methodText(plan.method), centsText(most),
                              QString::number(plan.years * 12)));
  }
  OpeningBalance opening;
  const Outcome read = readOpeningBalance(reg, m_name, opening);
  const bool stored = read.ok() && read.rows == 1;
  if (stored) {
    m_month->setDate(QDate(opening.month.year, opening.month.month, 1));
    m_accumulated->setText(centsText(opening.accumulatedCents));
    m_months->setText(QString::number(opening.months));
  } else {
    // A new balance is most often entered for the month these books start.
    const Date shown = m_host.selectedDate();
    m_month->setDate(QDate(shown.year, shown.month, 1));
  }
  m_clear->setEnabled(stored);
  m_accumulated->setFocus();
}

QWidget* OpeningDialog::fieldOf(const std::string& fault) const {
  const QString text = QString::fromStdString(fault);
  if (text.startsWith(QStringLiteral("期初月份"))) return m_month;
  if (text.startsWith(QStringLiteral("期初已提月数"))) return m_months;
  return m_accumulated;
}

void OpeningDialog::store() {
  Messenger& messenger = *m_host.session().messenger;
  const std::optional<std::string> amount =
      typedAmount(m_accumulated->text().trimmed().toStdString());
  if (!amount) {
    messenger.show(this, badAccumulatedMessage());
    m_accumulated->setFocus();
    return;
  }
  static const QRegularExpression kWhole(QStringLiteral("^[0-9]{1,4}$"));
  const QString months = m_months->text().trimmed();
  if (!kWhole.match(months).hasMatch()) {
    messenger.show(this, badMonthsMessage());
    m_months->setFocus();
    return;
  }
  const QDate month = m_month->date();
  const OpeningBalance opening{
      {month.year(), month.month(), 1}, centsOf(numberOfText(*amount)), months.toInt()};
  Session& session = m_host.session();
  session.openDatabase();
  const QString asset = QString::fromStdString(m_name);
  const Outcome stored = storeOpeningBalance(session.assetRegister, m_name, opening);
  if (stored.ok()) {
    m_outcome = QStringLiteral("期初数已保存：%1").arg(asset);
    accept();
    return;
  }
  messenger.show(this, outcomeMessage(stored, {asset, {}, QStringLiteral("期初数未保存")}));
  if (stored.failure == Outcome::Failure::BadPlan) {
    fieldOf(stored.detail)->setFocus();
  } else if (stored.failure == Outcome::Failure::AssetGone) {
    reject();
  }
}

void OpeningDialog::clearStored() {
  Messenger& messenger = *m_host.session().messenger;
  const QString asset = QString::fromStdString(m_name);
  if (messenger.show(this, clearQuestion(asset)) != Answer::Yes) return;
  Session& session = m_host.session();
  session.openDatabase();
  const Outcome cleared = clearOpeningBalance(session.assetRegister, m_name);
  if (cleared.ok()) {
    m_outcome = QStringLiteral("期初数已清除：%1").arg(asset);
    accept();
    return;
  }
  messenger.show(this, outcomeMessage(cleared, {asset, {}, QStringLiteral("期初数未清除")}));
  // Gone: another running copy cleared the balance or deleted the asset.
  if (cleared.failure == Outcome::Failure::AssetGone) reject();
}

}  // namespace fa
