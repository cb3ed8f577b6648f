/*
 * Shows the passes of a batch as a table over a chart. display() rewrites both on each call: it
 * sizes the table, fills a row per pass, adds the statistics rows if a pass was readable, and then
 * sets the title and plots the points. A pass without figures keeps its row, with the reason in
 * it, but gives no point.
 */
#include "launcher/ui/passes_page.h"

#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "launcher/ui/line_chart.h"

namespace qorv::ui {
namespace {

const char* const kColumns[] = {"Pass", "Seed", "PSNR Y", "PSNR Cb", "PSNR Cr", "Pictures", "Missing"};

// A missing, infinite or NaN value gives an empty string, so its cell stays blank.
QString Figure(std::optional<double> value, int decimals = 4) {
  return value && std::isfinite(*value) ? QString::number(*value, 'f', decimals) : QString();
}
QString Count(std::optional<long long> value) { return value ? QString::number(*value) : QString(); }

}  // namespace

PassesPage::PassesPage(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  title_ = new QLabel(this);
  title_->setObjectName("Passes_Title");
  title_->setWordWrap(true);
  layout->addWidget(title_);
  auto* split = new QSplitter(Qt::Vertical, this);
  table_ = new QTableWidget(0, std::size(kColumns), split);
  table_->setObjectName("Pass_Table");
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c)
    table_->setHorizontalHeaderItem(c, new QTableWidgetItem(kColumns[c]));
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  chart_ = new LineChart(split, "Pass_Chart", "pass", "PSNR Y (dB)");
  split->addWidget(table_);
  split->addWidget(chart_);
  layout->addWidget(split, 1);
}

void PassesPage::display(const QString& summaryFile, const launcher::PassTable& passes, const QString& problem) {
  // Ten passes with at least one readable give 14 rows; with none readable there are no statistics
  // and 10 rows.
  const int statistics = passes.readable() > 0 ? 4 : 0;
  table_->setRowCount(static_cast<int>(passes.rows.size()) + statistics);
  // The table owns its items, and setItem deletes the one it replaces. Rows that survive
  // setRowCount keep their old items, so every cell has to be put again, blank ones included.
  const auto put = [this](int row, int column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
    table_->setItem(row, column, item);
  };
  QVector<QPointF> points;
  int row = 0;
  for (const launcher::PassRow& pass : passes.rows) {
    put(row, 0, QString::number(pass.pass));
    put(row, 1, Count(pass.seed));
    // The tool tip goes on the item that the line before has just put there.
    if (!pass.stream.empty()) table_->item(row, 1)->setToolTip(QString::fromStdString(pass.stream));
    if (pass.figures) {
      const launcher::PassFigures& f = *pass.figures;
      put(row, 2, Figure(f.y));
      put(row, 3, Figure(f.cb));
      put(row, 4, Figure(f.cr));
      put(row, 5, Count(f.pictures));
      put(row, 6, Count(f.missing));
      // The pass number is the x value, so later points keep their place when a pass in between
      // has no figures.
      points.append({static_cast<double>(pass.pass), f.y});
    } else {
      // The reason is chosen in this order: no line at all (line number 0), a problem noted for
      // the line, or else the first 40 characters of the line itself.
      const QString why = pass.line_number == 0 ? QString("no summary line: its decoder wrote none")
                          : !pass.problem.empty() ? QString::fromStdString(pass.problem)
                                                  : "no PSNR: " + QString::fromStdString(pass.line).left(40);
      put(row, 2, why);
      for (int c = 3; c < 7; ++c) put(row, c, {});
    }
    ++row;
  }
  if (statistics > 0) {
    const launcher::PassTable& t = passes;
    struct Line {
      const char* name;
      // A pointer to member lets one loop read the same statistic from the summaries of Y, Cb and
      // Cr.
      double base::SampleSummary::*figure;
    };
    const Line lines[] = {{"mean", &base::SampleSummary::mean},
                          {"sd", &base::SampleSummary::sd},
                          {"95 % low", &base::SampleSummary::ci95_low},
                          {"95 % high", &base::SampleSummary::ci95_high}};
    for (const Line& line : lines) {
      put(row, 0, line.name);
      put(row, 1, {});
      put(row, 2, Figure(t.y.*line.figure));
      put(row, 3, Figure(t.cb.*line.figure));
      put(row, 4, Figure(t.cr.*line.figure));
      put(row, 5, {});
      put(row, 6, {});
      // item() returns null for a cell that was never set, so the blank cells above must be put
      // before this loop.
      for (int c = 0; c < 7; ++c) {
        QFont bold = table_->item(row, c)->font();
        bold.setBold(true);
        table_->item(row, c)->setFont(bold);
      }
      ++row;
    }
  }
  const QString name = summaryFile.isEmpty() ? QString("no summary file") : summaryFile;
  // The count covers all rows, also those without figures.
  QString title = passes.rows.empty()
                      ? name + ": no passes yet"
                      : QString("%1: %2 passes, mean PSNR Y %3 dB").arg(name).arg(passes.rows.size()).arg(Figure(passes.y.mean, 2));
  if (!problem.isEmpty()) title += " (" + problem + ")";
  title_->setText(title);
  LineChart::Band band{passes.y.mean, passes.y.ci95_low, passes.y.ci95_high};
  // A single pass has no spread to take an interval from, so the band needs two readable ones. The
  // band is a local, so the pointer given to the chart is valid only during the call.
  const bool banded = passes.readable() > 1;
  chart_->plot("Average PSNR Y per pass", points, banded ? &band : nullptr);
}

}  // namespace qorv::ui
