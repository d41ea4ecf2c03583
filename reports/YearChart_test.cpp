#include "reports/YearChart.h"

#include <gtest/gtest.h>

#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QStackedBarSeries>

namespace fa {
namespace {

// A year whose months charge 100, 200 and 300 times the month in the three
// categories, its net value falling by the sum; from October a forecast.
YearSummary sampleYear() {
  YearSummary year;
  year.year = 2015;
  year.categories = {"电子设备", "生产设备", "运输设备"};
  double net = 100000;
  for (int m = 0; m < 12; ++m) {
    YearRow& row = year.months[m];
    for (int g = 0; g < kScheduleGridCount; ++g) row.monthly[g] = (g + 1) * 100.0 * (m + 1);
    row.monthly[3] = row.monthly[0] + row.monthly[1] + row.monthly[2];
    net -= row.monthly[3];
    row.net = net;
    row.forecast = m >= 9;
  }
  year.readable = true;
  return year;
}

// The chart's bars and line carry the year view's figures month by month,
// and a forecast month's bars are marked to be drawn lighter.
TEST(YearChart, BarsStackEachCategorysMonthlyAmountAndTheLineTheNetValue) {
  const YearSummary year = sampleYear();
  const std::unique_ptr<QChart> chart = yearChart(year);
  QStackedBarSeries* bars = nullptr;
  QLineSeries* line = nullptr;
  for (QAbstractSeries* series : chart->series()) {
    if (auto* b = qobject_cast<QStackedBarSeries*>(series)) bars = b;
    if (auto* l = qobject_cast<QLineSeries*>(series)) line = l;
  }
  ASSERT_NE(nullptr, bars);
  ASSERT_NE(nullptr, line);
  ASSERT_EQ(kScheduleGridCount, bars->count());
  for (int g = 0; g < kScheduleGridCount; ++g) {
    const QBarSet* set = bars->barSets()[g];
    EXPECT_EQ(QString::fromStdString(year.categories[g]), set->label());
    ASSERT_EQ(12, set->count());
    for (int m = 0; m < 12; ++m) {
      EXPECT_DOUBLE_EQ(year.months[m].monthly[g], set->at(m)) << g << " " << m;
      EXPECT_EQ(year.months[m].forecast, set->isBarSelected(m)) << g << " " << m;
    }
  }
  ASSERT_EQ(12, line->count());
  for (int m = 0; m < 12; ++m) {
    EXPECT_DOUBLE_EQ(m, line->at(m).x());
    EXPECT_DOUBLE_EQ(year.months[m].net, line->at(m).y()) << m;
  }
  EXPECT_TRUE(chart->title().contains(QStringLiteral("预测")));
}

// The image shows every category's bars and the line in their colours.
TEST(YearChart, TheImageShowsTheBarsAndTheLine) {
  const QImage image = yearChartImage(sampleYear(), 2);
  ASSERT_EQ((kYearChartPoints * 2).toSize(), image.size());
  std::vector<QColor> wanted(kYearBarColours.begin(), kYearBarColours.end());
  wanted.push_back(forecastColour(kYearBarColours[2]));
  wanted.push_back(kYearNetColour);
  for (const QColor& colour : wanted) {
    int pixels = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) pixels += image.pixel(x, y) == colour.rgb();
    }
    EXPECT_GT(pixels, 50) << colour.name().toStdString();
  }
}

}  // namespace
}  // namespace fa
