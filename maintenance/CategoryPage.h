#pragma once
// The category page (添加/修改类别): the name and years of use of a category.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace fa {

class DropDownList;
class ScheduleHost;

class CategoryPage final : public QWidget {
  Q_OBJECT

 public:
  CategoryPage(ScheduleHost& host, QWidget* band);

  // Page switch: the list is refilled and left without a selection.
  void fillCategories(const QStringList& names);
  void clearResult();

 private:
  ScheduleHost& m_host;
  DropDownList* m_category;
  QLineEdit* m_name;
  QLineEdit* m_years;
  QPushButton* m_add;
  QPushButton* m_modify;
  QPushButton* m_delete;
  QLabel* m_result;
  QLineEdit* m_hidden;
};

}  // namespace fa
