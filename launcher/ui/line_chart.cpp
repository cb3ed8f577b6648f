#include "launcher/ui/line_chart.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#ifdef QORV_WITH_CHARTS
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#endif

namespace qorv::ui {

LineChart::LineChart(QWidget* parent, const QString& name, const QString& xTitle, const QString& yTitle)
    : QWidget(parent), xTitle_(xTitle), yTitle_(yTitle) {
  setObjectName(name);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
#ifdef QORV_WITH_CHARTS
  auto* view = new QChartView(new QChart, this);
  view->setRenderHint(QPainter::Antialiasing);
  view->chart()->legend()->hide();
  view->setMinimumHeight(160);
  view_ = view;
  layout->addWidget(view);
#else
  text_ = new QLabel("(built without Qt Charts)", this);
  text_->setWordWrap(true);
  layout->addWidget(text_);
#endif
}

void LineChart::plot(const QString& title, const QVector<QPointF>& points, const Band* band) {
  points_ = points;
#ifdef QORV_WITH_CHARTS
  QChart* chart = static_cast<QChartView*>(view_)->chart();
  chart->removeAllSeries();
  for (QAbstractAxis* axis : chart->axes()) chart->removeAxis(axis);
  chart->setTitle(title);
  double low = 0, high = 1, last = 1;
  if (!points.isEmpty()) {
    low = high = points.first().y();
    last = points.last().x();
    for (const QPointF& p : points) {
      low = std::min(low, p.y());
      high = std::max(high, p.y());
    }
  }
  auto* xAxis = new QValueAxis;
  xAxis->setTitleText(xTitle_);
  xAxis->setLabelFormat("%d");
  xAxis->setRange(points.isEmpty() ? 0 : points.first().x(), std::max(last, points.isEmpty() ? 1.0 : points.first().x() + 1));
  auto* yAxis = new QValueAxis;
  yAxis->setTitleText(yTitle_);
  chart->addAxis(xAxis, Qt::AlignBottom);
  chart->addAxis(yAxis, Qt::AlignLeft);
  const auto attach = [&](QAbstractSeries* series) {
    chart->addSeries(series);
    series->attachAxis(xAxis);
    series->attachAxis(yAxis);
  };
  if (band != nullptr && !points.isEmpty()) {
    const double from = points.first().x(), to = std::max(last, from + 1);
    low = std::min(low, band->low);
    high = std::max(high, band->high);
    auto* upper = new QLineSeries;
    auto* lower = new QLineSeries;
    upper->append({{from, band->high}, {to, band->high}});
    lower->append({{from, band->low}, {to, band->low}});
    auto* area = new QAreaSeries(upper, lower);
    area->setColor(QColor(70, 130, 200, 60));
    area->setBorderColor(QColor(70, 130, 200, 60));
    attach(area);
    auto* mean = new QLineSeries;
    mean->append({{from, band->mean}, {to, band->mean}});
    mean->setPen(QPen(QColor(70, 130, 200), 1, Qt::DashLine));
    attach(mean);
  }
  auto* line = new QLineSeries;
  line->append(points);
  line->setPen(QPen(QColor(200, 40, 40), 2));
  attach(line);
  if (points.size() <= 50) {
    auto* marks = new QScatterSeries;
    marks->append(points);
    marks->setMarkerSize(7);
    marks->setColor(QColor(200, 40, 40));
    attach(marks);
  }
  const double margin = std::max(0.5, (high - low) * 0.1);
  yAxis->setRange(low - margin, high + margin);
#else
  text_->setText(QString("%1: %2 points (built without Qt Charts)").arg(title).arg(points.size()));
  (void)band;
#endif
}

}  // namespace qorv::ui
