#pragma once
// YearChart: the year view (年度折旧汇总, YearSummary.h) as a chart, for the
// window, the workbook and the printed pages alike. Each month's 月折旧额 is
// a bar stacked by category (in the categories' order, each in a colour of
// its own), and the 净值 at the month's end a line, read on an axis of its
// own at the right. A forecast month's bars are drawn lighter, and the title
// says so when the year has one.
//
// The figures are the year view's own (its months' rows), so the chart
// shows what the table does, to the cent.
//
// Qt Charts draws with the graphics items of Qt Widgets: every function here
// needs a QApplication and its thread.

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <array>
#include <memory>
#include <string>

#include "schedule/YearSummary.h"

QT_BEGIN_NAMESPACE
class QChart;
class QValueAxis;
QT_END_NAMESPACE

namespace fa {

// The bars' colours by category, a forecast month's bars, and the line's.
inline const std::array<QColor, kScheduleGridCount> kYearBarColours = {
    QColor(0x2E, 0x6F, 0xB7), QColor(0xE0, 0x8A, 0x1E), QColor(0x3F, 0x9F, 0x5A)};
QColor forecastColour(const QColor& bar);
inline const QColor kYearNetColour(0xC0, 0x30, 0x30);

// The size the chart stands at in a workbook and on a printed page, points.
inline constexpr QSizeF kYearChartPoints{540, 270};

// An amount axis from 0 to a round figure at or above max, in five equal
// steps, labelled in whole yuan.
void setRoundRange(QValueAxis* axis, double max);

// The chart of the year view; the caller owns it (a QChartView takes it).
std::unique_ptr<QChart> yearChart(const YearSummary& summary);

// The chart drawn into an image of kYearChartPoints at pixelsPerPoint
// pixels a point, on white.
QImage yearChartImage(const YearSummary& summary, double pixelsPerPoint = 3);

// That image as the bytes of a PNG file, for a workbook.
std::string pngBytes(const QImage& image);

}  // namespace fa
