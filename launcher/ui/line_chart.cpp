/*
 * Draws one series of points, with an optional band and mean, or a line of text when Qt Charts is
 * not built in. The constructor makes the chart and its axes once; each plot throws away the old
 * series, sets the x range, adds the new series and last fits the y range to them. The points are
 * kept in both builds.
 */
#include "launcher/ui/line_chart.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#ifdef QORV_WITH_CHARTS
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#endif

namespace qorv::ui {

namespace {

#ifdef QORV_WITH_CHARTS
// A whole step of 1, 2 or 5 times a power of ten that cuts the span into at
// most eight parts: pass and picture numbers read as round numbers.
double WholeTickStep(double span) {
  // The factors repeat as 2, 2.5, 2, so the step goes 1, 2, 5, 10, 20, 50. A span of 100 stops at
  // 20, which cuts it into five parts; a span up to 8 keeps step 1.
  double step = 1;
  for (int i = 0; span / step > 8; ++i) step *= (i % 3 == 1) ? 2.5 : 2;
  return step;
}
#endif

}  // namespace

LineChart::LineChart(QWidget* parent, const QString& name, const QString& xTitle, const QString& yTitle)
    : QWidget(parent), xTitle_(xTitle), yTitle_(yTitle) {
  setObjectName(name);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
#ifdef QORV_WITH_CHARTS
  auto* view = new QChartView(new QChart, this);
  view->setRenderHint(QPainter::Antialiasing);
  QChart* chart = view->chart();
  chart->legend()->hide();
  // The axes live as long as the chart: axes removed and made anew at each
  // plot left a small copy of their labels in a corner of the plot area.
  auto* xAxis = new QValueAxis;
  xAxis->setTitleText(xTitle_);
  xAxis->setLabelFormat("%d");
  xAxis->setTickType(QValueAxis::TicksDynamic);
  auto* yAxis = new QValueAxis;
  yAxis->setTitleText(yTitle_);
  yAxis->setLabelFormat("%.1f");
  chart->addAxis(xAxis, Qt::AlignBottom);
  chart->addAxis(yAxis, Qt::AlignLeft);
  xAxis_ = xAxis;
  yAxis_ = yAxis;
  view->setMinimumHeight(160);
  view_ = view;
  layout->addWidget(view);
#else
  text_ = new QLabel("(built without Qt Charts)", this);
  text_->setWordWrap(true);
  layout->addWidget(text_);
#endif
}

// The points must come in rising x order, since the x range is taken from the first and the last
// one. A null band leaves out the interval and the mean line.
void LineChart::plot(const QString& title, const QVector<QPointF>& points, const Band* band) {
  points_ = points;
#ifdef QORV_WITH_CHARTS
  // These casts rely on the constructor, which stored exactly these types behind the plain
  // pointers of the header.
  QChart* chart = static_cast<QChartView*>(view_)->chart();
  auto* xAxis = static_cast<QValueAxis*>(xAxis_);
  auto* yAxis = static_cast<QValueAxis*>(yAxis_);
  // Deletes the series of the last plot but leaves the axes attached to the chart.
  chart->removeAllSeries();
  chart->setTitle(title);
  // With no points the chart shows empty axes from 0 to 1.
  double low = 0, high = 1, first = 0, last = 1;
  if (!points.isEmpty()) {
    low = high = points.first().y();
    first = points.first().x();
    // A single point would give a range of no width, so the x axis spans at least 1.
    last = std::max(points.last().x(), first + 1);
    for (const QPointF& p : points) {
      low = std::min(low, p.y());
      high = std::max(high, p.y());
    }
  }
  xAxis->setRange(first, last);
  xAxis->setTickAnchor(first);
  xAxis->setTickInterval(WholeTickStep(last - first));
  const auto attach = [&](QAbstractSeries* series) {
    // The chart must own the series before an axis can be attached to it.
    chart->addSeries(series);
    series->attachAxis(xAxis);
    series->attachAxis(yAxis);
  };
  if (band != nullptr && !points.isEmpty()) {
    // Widens the y range so that a band reaching beyond the points is not cut off.
    low = std::min(low, band->low);
    high = std::max(high, band->high);
    auto* upper = new QLineSeries;
    auto* lower = new QLineSeries;
    upper->append({{first, band->high}, {last, band->high}});
    lower->append({{first, band->low}, {last, band->low}});
    auto* area = new QAreaSeries(upper, lower);
    area->setColor(QColor(70, 130, 200, 60));
    area->setBorderColor(QColor(70, 130, 200, 60));
    attach(area);
    auto* mean = new QLineSeries;
    mean->append({{first, band->mean}, {last, band->mean}});
    mean->setPen(QPen(QColor(70, 130, 200), 1, Qt::DashLine));
    attach(mean);
  }
  auto* line = new QLineSeries;
  line->append(points);
  line->setPen(QPen(QColor(200, 40, 40), 2));
  attach(line);
  // Beyond 50 points the marks are left out and only the line is drawn.
  if (points.size() <= 50) {
    auto* marks = new QScatterSeries;
    marks->append(points);
    marks->setMarkerSize(7);
    marks->setColor(QColor(200, 40, 40));
    attach(marks);
  }
  // A tenth of the span, but at least 0.5: values from 20 to 40 give 18 to 42, and a flat line at
  // 30 gives 29.5 to 30.5.
  const double margin = std::max(0.5, (high - low) * 0.1);
  yAxis->setRange(low - margin, high + margin);
  // Round ticks, so that no label such as "23.75" is cut short.
  yAxis->applyNiceNumbers();
#else
  text_->setText(QString("%1: %2 points (built without Qt Charts)").arg(title).arg(points.size()));
  (void)band;
#endif
}

}  // namespace qorv::ui
