#pragma once
// 净值走势: one asset's 净值 month by month over its life in these books
// (schedule/AssetNetValues.h), opened from the context menu of its line: a
// line of what it went from and to, above a small line chart.
//
// The dialog is not modal and is reused: each showAsset reads the asset
// afresh, off the window's thread behind a progress dialog on a large
// register. It reads only; it never writes to the register.

#include <QDialog>
#include <string>
#include <vector>

#include "schedule/AssetNetValues.h"

class QLabel;
QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE

namespace fa {

class ScheduleHost;

// "2015年3月至2018年4月，净值由7,200.00降至720.00。"; "" without months.
QString netValueSpan(const std::vector<MonthNet>& months);

class NetValueDialog final : public QDialog {
  Q_OBJECT

 public:
  NetValueDialog(ScheduleHost& host, QWidget* parent);

  // Reads the asset of the name and shows its months, titled with the whole
  // name. False when it cannot be read (told in a message box; the dialog is
  // left as it was and not shown) or the read was stopped.
  bool showAsset(const std::string& name);

  QLabel* spanLine() const { return m_span; }
  QChartView* chartView() const { return m_view; }

 private:
  ScheduleHost& m_host;
  QLabel* m_span;
  QChartView* m_view;
};

}  // namespace fa
