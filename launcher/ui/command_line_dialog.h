#pragma once

#include <QDialog>

class QLineEdit;

namespace qorv::ui {

// "Command line": one editable line "program >> parameters" and a confirm button.
class CommandLineDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CommandLineDialog(QWidget* parent = nullptr);
  QLineEdit* line() const { return line_; }

 private:
  QLineEdit* line_;
};

}  // namespace qorv::ui
