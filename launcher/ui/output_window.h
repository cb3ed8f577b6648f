#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace qorv::ui {

// Shows the live output of one started program. Closing the window only
// closes the view; the program runs on.
class OutputWindow : public QWidget {
  Q_OBJECT
 public:
  explicit OutputWindow(const QString& title, QWidget* parent = nullptr);
  void appendOutput(const QString& text);
  void showFinished(int exitStatus);
  QString contents() const;

 private:
  QPlainTextEdit* view_;
};

}  // namespace qorv::ui
