#pragma once

#include <QUrl>
#include <QWidget>

class QTabWidget;

namespace qorv::ui {

// The main window: five pages and the four start buttons along the bottom.
// It accepts files dropped on it and tells of the first one. Closing it stops
// taking drops and tells of it, which ends the program.
class MainWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 371;
  static constexpr int kClientHeight = 461;

  explicit MainWindow(QWidget* parent = nullptr);
  QTabWidget* pages() const { return pages_; }
  // What a drop of these files does: tells of the first local file.
  void takeDroppedFiles(const QList<QUrl>& urls);

 signals:
  void fileDropped(const QString& path);
  void closed();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QTabWidget* pages_;
};

}  // namespace qorv::ui
