#pragma once
// The department page (部门设置): the names of the six departments.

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
  ScheduleHost& m_host;
  std::array<QLineEdit*, 6> m_names{};
  QPushButton* m_save;
};

}  // namespace fa
