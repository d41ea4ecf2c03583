#pragma once
// The department page (部门设置): the names of the six departments.
//
// Storing writes the six rows of 部门 in one transaction (an emptied field
// keeps that department's stored name), then sets the grid headings up
// again so that all three grids show the new names at once. The grid on
// screen stays the one that was shown before. A store the database does not
// take (another running copy holding it past the busy timeout, a file that
// cannot be written) leaves all six stored names and is told; the headings
// then show the stored names.
//
// 折旧科目… opens the dialog of the ledger accounts each department's
// depreciation is posted to (AccountsDialog.h).

#include <QWidget>
#include <array>

class QLineEdit;
class QPushButton;

namespace fa {

class ScheduleHost;

class DepartmentPage final : public QWidget {
  Q_OBJECT

 public:
  DepartmentPage(ScheduleHost& host, QWidget* band);

  // Page switch: the names as read when the grid headings were last set up.
  void fill(const QStringList& names);

 private:
  void storeNames();
  void editAccounts();

  ScheduleHost& m_host;
  std::array<QLineEdit*, 6> m_names{};
  QPushButton* m_save;
  QPushButton* m_accounts;
};

}  // namespace fa
