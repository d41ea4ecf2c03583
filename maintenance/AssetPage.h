#pragma once
// The asset record page (添加/修改记录): the fields of one asset, add and modify.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace fa {

class DateBox;
class DropDownList;
class ScheduleHost;

class AssetPage final : public QWidget {
  Q_OBJECT

 public:
  // The page covers the whole tab band; its controls sit at their design
  // places in the band's coordinates.
  AssetPage(ScheduleHost& host, QWidget* band);

  // Page switch: the category list is refilled; the department choice lists
  // the six department names with the numbers 1 to 6.
  void fillCategories(const QStringList& names);
  void fillDepartments(const QStringList& names);
  void clearResult();

  DropDownList* categoryBox() const { return m_category; }

  // The operator moved the cursor of schedule grid `grid` (0 to 2): shows the
  // asset's dates and life status and, when this page is open, loads it.
  void pickAssetLine(int grid);
  // The context menu's 删除本条记录: deletes the asset at the cursor of the
  // visible grid after asking.
  void deleteAssetAtCursor();

 private:
  ScheduleHost& m_host;
  DropDownList* m_category;
  DateBox* m_received;
  DateBox* m_depreciationStart;
  QLineEdit* m_name;
  QLineEdit* m_quantity;
  QLineEdit* m_cost;
  DropDownList* m_department;
  QPushButton* m_add;
  QPushButton* m_modify;
  QLabel* m_result;
  QLineEdit* m_hidden;
};

}  // namespace fa
