#pragma once
// The category page (添加/修改类别): shows and stores the name and years of
// use of one of the three categories.
//
// Table 类别 always keeps its three rows: adding and deleting a category only
// tell the limit. Storing writes the years first, while the row still has its
// old name, then the name, in one transaction: either both change or neither.
// A store the database does not take (another running copy holding it past
// the busy timeout, a file that cannot be written) is told.
// Stored assets keep their 资产类别, so a renamed category keeps its assets
// in its grid (a grid lists its own name and the name now at its position);
// only assets stored under a name that neither a grid owns nor another
// category carries follow a further rename, or they would leave every grid.
//
// Beside the years of use a category has a residual rate (残值率, 0 to 99.99 %,
// 10 by default) and a depreciation method (折旧方法, 年限平均法 by default):
// the plan its new assets take. They sit in the free space of the tab row and
// are stored and logged with the name and the years. A store that changes the
// years, the rate or the method asks whether the category's existing assets
// take them too, and then says what happened: with 否 only assets added later
// take them; with 是 it tells how many assets took them (their stored monthly
// amounts rewritten and logged by the register) and recomputes the schedule.
//
// The category's income-tax settings (TaxSettings.h) sit below the band, in
// two strips of the window shown only while this page is open: 税收分类, 税收年限
// (empty: the class's minimum, which its placeholder names), 税收方法 and
// 税收残值率 (empty: the book's rate). They are shown with the category and
// stored after the books' settings by the same 修改, without a question of
// their own: every asset of the category is charged by them for tax. Every
// box, the books' and the tax ones, is checked before anything is written,
// so that a refusal writes neither.

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace fa {

class DropDownList;
class ScheduleHost;
struct CategoryTaxBoxes;

class CategoryPage final : public QWidget {
  Q_OBJECT

 public:
  CategoryPage(ScheduleHost& host, QWidget* band);

  // Page switch: the list is refilled and left without a selection.
  void fillCategories(const QStringList& names);
  void clearResult();

 protected:
  // The tax strips below the band show with the page.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void showCategory();
  // 税收分类 chosen: the years' placeholder names the new class's minimum.
  void showTaxClass();
  CategoryTaxBoxes taxBoxes() const;
  void storeCategory();
  void tellLimit();
  void reloadList();

  ScheduleHost& m_host;
  DropDownList* m_category;
  QLineEdit* m_name;
  QLineEdit* m_years;
  QLineEdit* m_rate;
  DropDownList* m_method;
  QPushButton* m_add;
  QPushButton* m_modify;
  QPushButton* m_delete;
  QLabel* m_result;
  QLineEdit* m_hidden;
  QWidget* m_taxStrip;
  QWidget* m_taxMethodStrip;
  DropDownList* m_taxClass;
  QLineEdit* m_taxYears;
  DropDownList* m_taxMethod;
  QLineEdit* m_taxRate;
};

}  // namespace fa
