#pragma once
// The dialog 期初数 of one asset, opened from the record page: the balance an
// asset brings from earlier books (期初月份, 期初累计折旧, 期初已提月数).
//
// It shows the asset's opening balance when it has one, else the month on
// screen and empty amounts, with the asset's cost and plan and the most the
// accumulated amount may be. 保存 stores what was typed (the register checks
// it against the asset's cost and plan and logs it), 清除期初数 removes a
// stored balance after asking, 取消 leaves. A typed text that is no amount or
// no whole number, and a balance the register refuses, are told naming the
// field; the dialog then stays open with the focus on that field and nothing
// is written. A store or a clear that reached the file closes the dialog;
// outcome() then says what it did, and the caller recomputes the schedule.

#include <QDialog>
#include <QString>
#include <string>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fa {

class ScheduleHost;

class OpeningDialog final : public QDialog {
  Q_OBJECT

 public:
  OpeningDialog(ScheduleHost& host, const std::string& name, QWidget* parent = nullptr);

  // What the dialog did to the register ("期初数已保存：笔记本电脑"); empty
  // when it wrote nothing.
  const QString& outcome() const { return m_outcome; }

 private:
  void load();
  void store();
  void clearStored();
  // The field a refusal of the register names, by the first words of its text.
  QWidget* fieldOf(const std::string& fault) const;

  ScheduleHost& m_host;
  std::string m_name;
  QLabel* m_about;
  QDateEdit* m_month;
  QLineEdit* m_accumulated;
  QLineEdit* m_months;
  QPushButton* m_store;
  QPushButton* m_clear;
  QPushButton* m_cancel;
  QString m_outcome;
};

}  // namespace fa
