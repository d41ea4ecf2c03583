#pragma once
// The year view's chart on screen (YearChart.h), above the table of the tab
// 年度折旧汇总 of 汇总报表: each month's 月折旧额 as bars stacked by category
// and the 净值 as a line. Empty until the first year is shown; each showYear
// replaces the chart whole.

#include <QChartView>

#include "schedule/YearSummary.h"

namespace fa {

class YearChartView final : public QChartView {
  Q_OBJECT

 public:
  explicit YearChartView(QWidget* parent);

  void showYear(const YearSummary& summary);
};

}  // namespace fa
