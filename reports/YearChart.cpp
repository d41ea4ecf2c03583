/*
 * Draws a year's twelve months as stacked depreciation bars with a net value line over them, and
 * turns the chart into PNG bytes. The chart is built with two value axes, since the monthly
 * amounts and the net value get their own scales. The image step lays it out in points in a
 * temporary scene and paints that scene scaled up to pixels; encoding is a separate last step.
 * QChart is a graphics widget, so a QApplication must exist first.
 */
#include "reports/YearChart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QGraphicsScene>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace fa {
namespace {

// Sans faces with Chinese glyphs, in order of preference.
QFont chartFont(int pixels, bool bold = false) {
  QFont font;
  font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Microsoft YaHei"),
                    QStringLiteral("Noto Sans CJK SC"), QStringLiteral("SimSun")});
  // Sized in pixels, not points, so the text does not vary with the screen's resolution; in the
  // image it scales with the rest of the scene.
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

}  // namespace

QColor forecastColour(const QColor& bar) { return bar.lighter(160); }

// Picks the smallest round step whose five intervals reach max. For 1234, max / 5 is 246.8 and the
// magnitude 100; steps 100 and 200 reach only 500 and 1000, so 250 is taken and the axis ends at
// 1250. A max of zero or less keeps step 1, giving 0 to 5.
void setRoundRange(QValueAxis* axis, double max) {
  double step = 1;
  if (max > 0) {
    const double magnitude = std::pow(10, std::floor(std::log10(max / 5)));
    for (const double nice : {1.0, 2.0, 2.5, 5.0, 10.0}) {
      step = nice * magnitude;
      if (step * 5 >= max) break;
    }
  }
  axis->setRange(0, step * 5);
  axis->setTickCount(6);
  axis->setLabelFormat(QStringLiteral("%.0f"));
}

std::unique_ptr<QChart> yearChart(const YearSummary& summary) {
  auto chart = std::make_unique<QChart>();
  const bool forecast = std::any_of(summary.months.begin(), summary.months.end(),
                                    [](const YearRow& row) { return row.forecast; });
  QString title = QStringLiteral("%1年各月折旧额与净值").arg(summary.year);
  if (forecast) title += QStringLiteral("（浅色为预测）");
  chart->setTitle(title);
  chart->setTitleFont(chartFont(13, true));
  // The chart is painted once, right after it is built; an animation would be caught at its start.
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setBackgroundRoundness(0);
  chart->setMargins(QMargins(4, 4, 4, 4));

  auto* bars = new QStackedBarSeries;
  double tallest = 0;
  for (int g = 0; g < kScheduleGridCount; ++g) {
    auto* set = new QBarSet(QString::fromStdString(summary.categories[g]));
    set->setColor(kYearBarColours[g]);
    set->setBorderColor(kYearBarColours[g]);
    set->setSelectedColor(forecastColour(kYearBarColours[g]));
    for (int m = 0; m < 12; ++m) {
      set->append(summary.months[m].monthly[g]);
      // Selection only serves as a per-bar colour here: the set's selected colour is the lighter
      // forecast one.
      if (summary.months[m].forecast) set->selectBar(m);
    }
    bars->append(set);
  }
  for (const YearRow& row : summary.months) {
    // The entry after the last category is the month's total, which is the height of the whole
    // stack.
    tallest = std::max(tallest, row.monthly[kScheduleGridCount]);
  }
  bars->setBarWidth(0.6);
  chart->addSeries(bars);

  auto* net = new QLineSeries;
  net->setName(QStringLiteral("净值"));
  QPen pen(kYearNetColour);
  pen.setWidthF(2);
  net->setPen(pen);
  net->setPointsVisible(true);
  double highest = 0;
  for (int m = 0; m < 12; ++m) {
    // A category axis centres its first category on x = 0, so January is 0 and each point sits
    // over the middle of its bars.
    net->append(m, summary.months[m].net);
    highest = std::max(highest, summary.months[m].net);
  }
  chart->addSeries(net);

  auto* months = new QBarCategoryAxis;
  for (int m = 1; m <= 12; ++m) months->append(QStringLiteral("%1月").arg(m));
  months->setLabelsFont(chartFont(11));
  chart->addAxis(months, Qt::AlignBottom);
  // A series can be attached only to an axis already added to the same chart.
  bars->attachAxis(months);
  net->attachAxis(months);

  auto* monthly = new QValueAxis;
  monthly->setTitleText(QStringLiteral("月折旧额"));
  monthly->setTitleFont(chartFont(11));
  monthly->setLabelsFont(chartFont(10));
  setRoundRange(monthly, tallest);
  chart->addAxis(monthly, Qt::AlignLeft);
  bars->attachAxis(monthly);

  auto* value = new QValueAxis;
  value->setTitleText(QStringLiteral("净值"));
  value->setTitleFont(chartFont(11));
  value->setLabelsFont(chartFont(10));
  value->setLabelsColor(kYearNetColour);
  // Both value axes have six ticks, so the left axis's grid lines fit this one too.
  value->setGridLineVisible(false);
  setRoundRange(value, highest);
  chart->addAxis(value, Qt::AlignRight);
  net->attachAxis(value);

  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->legend()->setFont(chartFont(11));
  return chart;
}

QImage yearChartImage(const YearSummary& summary, double pixelsPerPoint) {
  const std::unique_ptr<QChart> chart = yearChart(summary);
  QGraphicsScene scene;
  QChart* shown = chart.get();
  scene.addItem(shown);
  shown->resize(kYearChartPoints);
  shown->setPos(0, 0);
  const QSize pixels = (kYearChartPoints * pixelsPerPoint).toSize();
  QImage image(pixels, QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels.
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the image is returned.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)),
                 QRectF(QPointF(0, 0), kYearChartPoints));
  }
  // The scene must not delete the chart its owner will.
  scene.removeItem(shown);
  return image;
}

std::string pngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

}  // namespace fa
