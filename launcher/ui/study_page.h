#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;
class QTableWidget;

namespace qorv::ui {

// A study folder of the kit's experiment runner: its summary table
// (summary.csv, any header) and its plots (the folder's PNG files).
class StudyPage : public QWidget {
  Q_OBJECT
 public:
  explicit StudyPage(QWidget* parent = nullptr);
  // False with the reason shown when the folder holds no summary.csv.
  bool open(const QString& folder);

 private:
  void showPlot(int row);

  QLabel* title_;
  QTableWidget* table_;
  QListWidget* plots_;
  QLabel* plot_;
  QString folder_;
};

}  // namespace qorv::ui
