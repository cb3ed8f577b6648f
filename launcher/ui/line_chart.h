#pragma once

#include <QPointF>
#include <QString>
#include <QVector>
#include <QWidget>

class QLabel;

namespace qorv::ui {

// A line chart of one series of points with an optional horizontal mean line
// and band (the 95 % interval). Drawn with Qt Charts when the build has it;
// otherwise a line of text says what the chart would show.
class LineChart : public QWidget {
  Q_OBJECT
 public:
  LineChart(QWidget* parent, const QString& name, const QString& xTitle, const QString& yTitle);

  struct Band {
    double mean, low, high;
  };
  void plot(const QString& title, const QVector<QPointF>& points, const Band* band = nullptr);
  // The points shown, for tests and the text form.
  const QVector<QPointF>& points() const { return points_; }

 private:
  QVector<QPointF> points_;
  QString xTitle_, yTitle_;
  QWidget* view_ = nullptr;
  QLabel* text_ = nullptr;
  QObject* xAxis_ = nullptr;  // the chart's two value axes, kept from plot to plot
  QObject* yAxis_ = nullptr;
};

}  // namespace qorv::ui
