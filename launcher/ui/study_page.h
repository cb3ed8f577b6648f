#pragma once

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;
class QScrollArea;
class QTableWidget;

namespace qorv::ui {

class ClickLabel;

// A study folder of the kit's experiment runner: its summary table
// (summary.csv, any header) and its plots (the PNG files of the folder and of
// its plots/ folder). The chosen plot fills the page's width at its own
// aspect (a taller one scrolls); a click on it opens it at full size.
class StudyPage : public QWidget {
  Q_OBJECT
 public:
  explicit StudyPage(QWidget* parent = nullptr);
  // False with the reason shown when the folder holds no readable summary.csv.
  bool open(const QString& folder);
  // The window a click on the plot opened, while it is open.
  QWidget* fullSizeWindow() const { return fullSize_; }

 protected:
  // The plot follows the width of its area.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showPlot(int row);
  void fitPlot();
  void openFullSize();

  QLabel* title_;
  QTableWidget* table_;
  QListWidget* plots_;
  ClickLabel* plot_;
  QScrollArea* plotArea_;
  QPixmap shown_;  // the plot as its file holds it
  QString shownName_;
  QString folder_;
  QPointer<QWidget> fullSize_;
};

}  // namespace qorv::ui
