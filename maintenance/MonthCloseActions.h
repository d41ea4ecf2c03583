#pragma once
// 结账 and 反结账 on page 查看报表: closing the month on screen and reopening
// the last closed month (schedule/MonthClose.h).
//
// Each asks first (系统提问, No the default). A close that the register would
// refuse (the month is closed already, or it is not the month after the last
// closed) is told in the register's own sentence before anything is asked.
// The close runs off the window's thread with the progress dialog (a large
// register's month takes a while to store); 取消 leaves the month open. The
// reopen is two deletes and runs on the window's thread under the wait
// cursor. Afterwards the schedule is recomputed for the month on screen and
// stays on the category shown; a refusal or a failed write is told in a
// message, and the status line says what happened.

#include <QString>

#include "register/DateText.h"
#include "ui/Messenger.h"

namespace fa {

class ScheduleHost;

class MonthCloseActions {
 public:
  explicit MonthCloseActions(ScheduleHost& host) : m_host(host) {}

  void closeShownMonth();
  void reopenLastMonth();

  // "结账后本月的折旧表将不再改变。确定结账2025年3月吗？"
  static Message closeQuestion(const Date& month);
  // "确定反结账2025年3月吗？反结账后该月的折旧表将重新计算。"
  static Message reopenQuestion(const Date& month);

 private:
  void showChange(const QString& outcome);

  ScheduleHost& m_host;
};

}  // namespace fa
