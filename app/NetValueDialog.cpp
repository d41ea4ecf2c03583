/*
 * Shows one asset's net value month by month, as a sentence above a line chart, in a dialog that
 * is refilled for each asset. showAsset reads the months behind a progress dialog; only a read
 * that ran to its end and succeeded goes on to change the title, the sentence and the chart. The
 * sentence is built from the first and last elements alone, so the months must arrive in time
 * order.
 */
#include "app/NetValueDialog.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "maintenance/PageMessages.h"
#include "maintenance/ScheduleHost.h"
#include "register/Amount.h"
#include "reports/YearChart.h"
#include "ui/AppFont.h"
#include "ui/BackgroundWork.h"
#include "ui/Session.h"

namespace fa {
namespace {

// Local midnight on the first of the month in milliseconds since the epoch, the unit QDateTimeAxis
// expects of x values.
qint64 monthTime(const Date& month) {
  return QDateTime(QDate(month.year, month.month, 1), QTime(0, 0)).toMSecsSinceEpoch();
}

QString monthName(const Date& month) {
  return QStringLiteral("%1年%2月").arg(month.year).arg(month.month);
}

QChart* netValueChart(const std::vector<MonthNet>& months) {
  auto* chart = new QChart;
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setBackgroundRoundness(0);
  chart->legend()->hide();
  auto* line = new QLineSeries;
  line->setName(QStringLiteral("净值"));
  QPen pen(kYearNetColour);
  pen.setWidthF(2);
  line->setPen(pen);
  // Starting at 0 gives setRoundRange a defined top even when there are no months.
  double highest = 0;
  for (const MonthNet& month : months) {
    line->append(static_cast<qreal>(monthTime(month.month)), month.net);
    highest = std::max(highest, month.net);
  }
  // The chart owns the series and the axes once they are added. Each must be added before
  // attachAxis, which works only between members of the same chart.
  chart->addSeries(line);
  auto* time = new QDateTimeAxis;
  time->setFormat(QStringLiteral("yyyy-MM"));
  // An axis needs a tick at both ends, and more than seven labels would crowd: 1 month gives 2
  // ticks, 5 give 5, 39 give 7. Ticks divide the time evenly, so they need not fall on the first
  // of a month.
  time->setTickCount(std::clamp(static_cast<int>(months.size()), 2, 7));
  time->setLabelsFont(uiFont());
  chart->addAxis(time, Qt::AlignBottom);
  line->attachAxis(time);
  auto* value = new QValueAxis;
  setRoundRange(value, highest);
  value->setLabelsFont(uiFont());
  chart->addAxis(value, Qt::AlignLeft);
  line->attachAxis(value);
  return chart;
}

}  // namespace

QString netValueSpan(const std::vector<MonthNet>& months) {
  if (months.empty()) return {};
  return QStringLiteral("%1至%2，净值由%3降至%4。")
      .arg(monthName(months.front().month), monthName(months.back().month),
           QString::fromStdString(amountText(months.front().net)),
           QString::fromStdString(amountText(months.back().net)));
}

NetValueDialog::NetValueDialog(ScheduleHost& host, QWidget* parent)
    : QDialog(parent), m_host(host), m_span(new QLabel(this)), m_view(new QChartView(this)) {
  setObjectName(QStringLiteral("净值走势窗口"));
  setWindowTitle(QStringLiteral("净值走势"));
  setFont(uiFont());
  resize(560, 360);
  m_span->setObjectName(QStringLiteral("净值区间"));
  m_view->setObjectName(QStringLiteral("净值走势图"));
  m_view->setRenderHint(QPainter::Antialiasing);
  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  close->setObjectName(QStringLiteral("关闭"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_span);
  layout->addWidget(m_view, 1);
  layout->addLayout(buttons);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
}

bool NetValueDialog::showAsset(const std::string& name) {
  Session& session = m_host.session();
  std::vector<MonthNet> months;
  Outcome read;
  const bool stopped = runWithProgress(
      this, {QStringLiteral("净值走势"), QStringLiteral("正在计算净值走势…")},
      [&](WorkProgress&) { read = assetNetValues(session.assetRegister, name, months); });
  // Tested before read, since a stopped run says nothing reliable about read or months.
  if (stopped) return false;
  if (!read.ok()) {
    session.messenger->show(m_host.dialogParent(),
                            read.failure == Outcome::Failure::AssetGone
                                ? assetGoneMessage(QStringLiteral("无法显示其净值走势"))
                                : Message{QStringLiteral("净值走势未能读出！数据库可能正被另一个"
                                                         "程序使用，请稍后再试。"),
                                          QStringLiteral("注意："), MessageIcon::Exclamation});
    return false;
  }
  setWindowTitle(QStringLiteral("净值走势——%1").arg(QString::fromStdString(name)));
  m_span->setText(months.empty() ? QStringLiteral("本资产尚无计入账内的月份。")
                                 : netValueSpan(months));
  // setChart hands the old chart back to the caller instead of deleting it, so it is deleted here,
  // once the view has let go of it.
  QChart* previous = m_view->chart();
  m_view->setChart(netValueChart(months));
  delete previous;
  show();
  // The dialog may already be open behind another window, where show alone would not bring it
  // forward.
  raise();
  return true;
}

}  // namespace fa
