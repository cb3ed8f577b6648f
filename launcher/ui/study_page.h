#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;
class QScrollArea;
class QTableWidget;

namespace qorv::ui {

// A study folder of the kit's experiment runner: its summary table
// (summary.csv, any header) and its plots (the PNG files of the folder and of
// its plots/ folder), each shrunk to fit the page.
class StudyPage : public QWidget {
  Q_OBJECT
 public:
  explicit StudyPage(QWidget* parent = nullptr);
  // False with the reason shown when the folder holds no summary.csv.
  bool open(const QString& folder);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void showPlot(int row);
  void fitPlot();

  QLabel* title_;
  QTableWidget* table_;
  QListWidget* plots_;
  QLabel* plot_;
  QScrollArea* plotArea_;
  QPixmap shown_;  // the plot as its file holds it
  QString folder_;
};

}  // namespace qorv::ui
