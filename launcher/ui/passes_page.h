#pragma once

#include <QWidget>

#include "launcher/model/pass_table.h"

class QLabel;
class QTableWidget;

namespace qorv::ui {

class LineChart;

// The passes of an error batch: one row per line of the PSNR summary file
// with its pass and seed, a row for a pass that wrote no line, the mean,
// standard deviation and 95 % interval over the passes, and a chart of the
// pass averages. A problem reading the files shows in the title.
class PassesPage : public QWidget {
  Q_OBJECT
 public:
  explicit PassesPage(QWidget* parent = nullptr);
  void display(const QString& summaryFile, const launcher::PassTable& table, const QString& problem = {});

 private:
  QLabel* title_;
  QTableWidget* table_;
  LineChart* chart_;
};

}  // namespace qorv::ui
