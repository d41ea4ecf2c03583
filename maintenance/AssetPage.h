#pragma once
// The asset record page (添加/修改记录): the fields of one asset, and the four
// operations on the register: pick an asset line of a schedule grid, add,
// modify and delete an asset.
//
// The page owns its controls; the schedule, the session and the messages
// belong to the host. Every check of the typed fields comes before anything
// is written: a refused add or modify leaves the register as it was. An
// asset line is one of the rows 2 to n + 1 of a grid with n assets; pick,
// load and delete act only on those, never on a total or separator row.
// Dates and the cost are taken as an import takes them (typedDateText,
// typedAmount in the register): a date typed 2010年9月17日, 2010-09-17 or
// 2010/9/17 shows as 2010年9月17日 and is stored as eight digits (20100917);
// both dates are required. When 入厂日期 is entered and 计提日期 is empty, the
// page proposes the first day of the next month, which the operator may
// change. The quantity and cost boxes keep every character typed; a cost may
// carry thousands commas (7,200.00) and is stored without them (7200.00), as
// the import stores it; a text that is no whole quantity or no such cost is
// refused, naming the box. The department shown for a picked asset is the one
// the register holds. A page switch refills the category and department
// lists and keeps the items they showed.
//
// Another running copy may edit the same register. An add checks the name and
// stores the row in one write transaction, so two copies never store one name
// twice; "添加成功" means the row is in the file, and "添加失败" comes with the
// reason. A modify or delete that the database refuses, or that finds no
// asset of the picked name any more (the other copy deleted or renamed it),
// is told in a message. A file written by another tool may hold several
// assets of one name: a modify then changes none of them and says so; a
// delete removes them all and says how many. Beside the tabs, 导出清单… and
// 导入… take the register list out and bring one in (RegisterTransfer.h).
//
// Each asset keeps its own plan: 使用年限, 残值率 and 折旧方法. The band has no
// room left for them, so their boxes sit just below it on the left, in a
// strip of the window shown only while this page is open. Picking an asset
// line shows its plan (an asset stored before plans shows the one its stored
// monthly amount implies); choosing a category in 组合框2 shows that
// category's settings, which a new asset takes unless the operator changes
// the boxes. 添加 stores the boxes' plan; 修改 stores it only when the boxes
// differ from what the pick showed or the category changed, so that a modify
// of other fields gives an older asset no plan of its own. An empty 使用年限
// leaves the plan to the register: an add then takes its category's settings
// (refused, as before, for a category without usable years of use) and a
// modify keeps the asset's. 期初数…, beside the tabs, opens the picked
// asset's opening balance (OpeningDialog.h); the schedule is recomputed after
// the dialog stored or cleared one.

#include <QString>
#include <QWidget>
#include <optional>
#include <string>

#include "maintenance/RegisterTransfer.h"
#include "register/DepreciationPlan.h"
#include "register/Outcome.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fa {

struct AssetTax;
struct Date;
struct TypedAsset;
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
  // the six department names with the numbers 1 to 6. Each list shows again
  // the item it showed: the same name, else the one at its place (renamed
  // meanwhile), else the first.
  void fillCategories(const QStringList& names);
  void fillDepartments(const QStringList& names);
  void clearResult();

  DropDownList* categoryBox() const { return m_category; }
  // 导出清单… and 导入…, the register list out and in.
  RegisterTransfer& transfer() { return m_transfer; }

  // The operator moved the cursor of schedule grid `grid` (0 to 2): shows the
  // asset's dates and life status and, when this page is open, loads it.
  void pickAssetLine(int grid);
  // The context menu's 删除本条记录: deletes the asset at the cursor of the
  // visible grid after asking.
  void deleteAssetAtCursor();

  // The name of the asset the last loading pick put on the page: the key of
  // a modify. Empty until then; a modify does not change it.
  const QString& pickedAssetName() const { return m_pickedName; }

 protected:
  // The plan's strip below the band shows with the page.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void addAsset();
  void modifyAsset();
  // Tells the first fault of the typed fields and puts the focus there.
  bool checkFields();
  // The fields as they stand on the page, for the rules.
  TypedAsset typedFields() const;
  // 入厂日期 entered: an empty 计提日期 gets the first day of the next month.
  void proposeStart();
  void loadAsset(int grid, int row, const Date& received, const Date& start);
  void clearFields();
  bool isAssetLine(int grid, int row) const;
  // The category chosen in 组合框2: its settings fill the plan's boxes.
  void showCategoryPlan();
  void clearPlan();
  // The plan typed, checked (a fault is told, the focus put on its box).
  // False on a fault; true with no plan when 使用年限 is empty.
  bool checkPlan(std::optional<AssetPlan>& plan);
  // 期初数…: the opening balance of the picked asset.
  void editOpening();

  // The tax strip (AssetPageTax.cpp): built once, beside the plan's strip.
  void buildTaxStrip(QWidget* window);
  // Enables 一次性扣除 when the asset as typed qualifies; unticks it and
  // says why when it does not.
  void judgeDeduction();
  // Why the asset as typed may not be deducted at once, as the register
  // would tell it; empty when it may. None when the cost typed is no amount.
  std::optional<std::string> typedDeductionFault() const;
  void showTax(const AssetTax& tax);
  // The settings typed, checked (a bad 计税基础 is told, the focus put on
  // its box). False on a fault.
  bool checkTax(AssetTax& tax);
  // The box a BadPlan refusal of an add or modify is about: 一次性扣除 when
  // it was the deduction, else 使用年限.
  QWidget* refusedPlanBox(const Outcome& refused, const AssetTax& tax) const;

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
  QWidget* m_planStrip;
  QLineEdit* m_years;
  QLineEdit* m_rate;
  DropDownList* m_method;
  QPushButton* m_opening;
  QWidget* m_taxStrip;
  QCheckBox* m_deductAtOnce;
  bool m_deductWanted = false;  // ticked by the user or the line loaded
  QLineEdit* m_basis;
  QString m_pickedName;
  // What the last loading pick showed: the asset's plan (none when it could
  // not be read) and its category; a modify compares the boxes with them.
  std::optional<AssetPlan> m_loadedPlan;
  QString m_loadedCategory;
  RegisterTransfer m_transfer{m_host};
};

}  // namespace fa
