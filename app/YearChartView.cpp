#include "app/YearChartView.h"

#include <QChart>

#include "reports/YearChart.h"

namespace fa {

YearChartView::YearChartView(QWidget* parent) : QChartView(parent) {
  setObjectName(QStringLiteral("年度图表"));
  setRenderHint(QPainter::Antialiasing);
  // Room for the bars to read; the table below keeps the rest.
  setMinimumHeight(220);
}

void YearChartView::showYear(const YearSummary& summary) {
  // The view owns the chart it shows and deletes the one it replaces.
  QChart* previous = chart();
  setChart(yearChart(summary).release());
  delete previous;
}

}  // namespace fa
