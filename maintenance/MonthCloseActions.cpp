#include "maintenance/MonthCloseActions.h"

#include <QCursor>
#include <QGuiApplication>

#include "maintenance/PageMessages.h"
#include "maintenance/ScheduleHost.h"
#include "register/ClosedMonths.h"
#include "register/Register.h"
#include "schedule/MonthClose.h"
#include "ui/BackgroundWork.h"
#include "ui/Session.h"

namespace fa {

namespace {

QString words(const Date& month) { return QString::fromStdString(monthWords(month)); }

Message question(const QString& text) {
  return {text, QStringLiteral("系统提问"), MessageIcon::Question, MessageButtons::YesNo,
          Answer::No};
}

}  // namespace

Message MonthCloseActions::closeQuestion(const Date& month) {
  return question(QStringLiteral("结账后本月的折旧表将不再改变。确定结账%1吗？").arg(words(month)));
}

Message MonthCloseActions::reopenQuestion(const Date& month) {
  return question(
      QStringLiteral("确定反结账%1吗？反结账后该月的折旧表将重新计算。").arg(words(month)));
}

void MonthCloseActions::showChange(const QString& outcome) {
  m_host.showOutcome(outcome);
  // A page switch may have left another category in the box than the one on screen.
  m_host.chooseShownCategory();
  m_host.recomputeSchedule();
}

void MonthCloseActions::closeShownMonth() {
  const Date shown = m_host.selectedDate();
  const Date month{shown.year, shown.month, 1};
  const QString named = words(month);
  Session& session = m_host.session();
  Register& reg = session.assetRegister;
  session.openDatabase();
  // A month out of turn is told before the question: no answer would close it.
  if (const std::string fault = closeOrderFault(reg.db(), month); !fault.empty()) {
    showChange(QStringLiteral("未结账：%1").arg(named));
    tell(m_host, outcomeMessage(Outcome::failed(Outcome::Failure::MonthClosed, fault)));
    return;
  }
  if (tell(m_host, closeQuestion(month)) != Answer::Yes) {
    m_host.showOutcome(QStringLiteral("未结账：%1").arg(named));
    return;
  }
  Outcome closed;
  runWithProgress(m_host.dialogParent(),
                  {QStringLiteral("结账"), QStringLiteral("正在结账%1…").arg(named)},
                  [&](WorkProgress& progress) { closed = closeMonth(reg, month, &progress); });
  if (closed.failure == Outcome::Failure::Stopped) {
    m_host.showOutcome(QStringLiteral("结账已取消，%1未结账。").arg(named));
    return;
  }
  if (!closed.ok()) {
    // Another running copy may have closed a month meanwhile: the screen shows what is stored.
    showChange(QStringLiteral("未结账：%1").arg(named));
    tell(m_host, outcomeMessage(closed));
    return;
  }
  // The status line then says the month is closed, and since when.
  showChange({});
}

void MonthCloseActions::reopenLastMonth() {
  Session& session = m_host.session();
  Register& reg = session.assetRegister;
  session.openDatabase();
  Date reopened;
  // With no month closed (another running copy reopened it meanwhile), the
  // register's refusal says so.
  if (const std::optional<ClosedPeriod> last = lastClosedPeriod(reg.db())) {
    if (tell(m_host, reopenQuestion(last->month)) != Answer::Yes) {
      m_host.showOutcome(QStringLiteral("未反结账：%1").arg(words(last->month)));
      return;
    }
  }
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const Outcome done = reopenMonth(reg, reopened);
  QGuiApplication::restoreOverrideCursor();
  if (!done.ok()) {
    showChange(QStringLiteral("未反结账"));
    tell(m_host, outcomeMessage(done));
    return;
  }
  showChange(QStringLiteral("已反结账：%1").arg(words(reopened)));
}

}  // namespace fa
