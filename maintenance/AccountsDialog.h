#pragma once
// The dialog 折旧科目, opened from the department page: the ledger accounts
// the month's depreciation voucher is posted to (register/LedgerAccounts.h) —
// for each department and for 未分配 the expense account debited with its
// share, and the account credited with the whole month (累计折旧).
//
// It shows the accounts as stored (each place's default where none is), a
// row per department under the names table 部门 holds. 保存 asks the
// system's question, then stores every account that changed in one
// transaction, each in the change log; a bad code or title is told naming
// the department and the field, the dialog staying open with the focus on
// that field and nothing written. A store that reached the file closes the
// dialog; outcome() then says what it did. 取消 leaves.

#include <QDialog>
#include <QString>
#include <array>

#include "register/LedgerAccounts.h"

class QLineEdit;
class QPushButton;

namespace fa {

class ScheduleHost;

class AccountsDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit AccountsDialog(ScheduleHost& host, QWidget* parent = nullptr);

  // "折旧科目已保存（2 项）"; empty when nothing was written.
  const QString& outcome() const { return m_outcome; }

 private:
  void store();

  ScheduleHost& m_host;
  AccountMap m_map;  // as read when the dialog opened: the names and what changes
  // The code and title boxes of the debit places, then of the credit account.
  std::array<QLineEdit*, kDebitAccountCount + 1> m_codes{};
  std::array<QLineEdit*, kDebitAccountCount + 1> m_titles{};
  QPushButton* m_store;
  QString m_outcome;
};

}  // namespace fa
