#pragma once
// 纳税调整明细: one asset's tax years beside its books, opened from the
// context menu of its line. A line of the asset's tax terms (its class, tax
// life and method, whether it is deducted at once) above a read-only table of
// its years: 年度, 账载本年折旧, 税收折旧, 纳税调整金额 and the 合计 row, bold.
//
// The dialog is not modal and is reused: each showAsset reads the asset
// afresh, off the window's thread behind a progress dialog on a large
// register. It reads only; it never writes to the register.

#include <QDialog>
#include <string>

#include "register/TaxSettings.h"
#include "ui/Messenger.h"

class QLabel;
class QTableWidget;

namespace fa {

class ScheduleHost;

// The terms line: "电子设备，税收年限3年，年限平均法；一次性扣除。" The
// category's settings as stored, the asset's own and its book years (which
// give the tax life of class 其他 without years of its own).
QString taxTermsText(const CategoryTax& category, const AssetTax& asset, int bookYears);

// "纳税调整明细未能读出！…": the register could not be read for the tax
// figures (busy past the timeout, damaged).
Message taxUnreadMessage();

class TaxDetailDialog final : public QDialog {
  Q_OBJECT

 public:
  TaxDetailDialog(ScheduleHost& host, QWidget* parent);

  // Reads the asset of the name and shows its years, titled with the whole
  // name. False when it cannot be read (told in a message box; the dialog is
  // left as it was and not shown) or the read was stopped.
  bool showAsset(const std::string& name);

  QLabel* termsLine() const { return m_terms; }
  QTableWidget* table() const { return m_table; }

 private:
  ScheduleHost& m_host;
  QLabel* m_terms;
  QTableWidget* m_table;
};

}  // namespace fa
