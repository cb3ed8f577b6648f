#pragma once

#include <QMainWindow>

namespace qorv::ui {

// "Compare Window": a read-only text view and a status bar of three panels.
// Nothing opens it; it is kept as a layout.
class CompareWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit CompareWindow(QWidget* parent = nullptr);
};

}  // namespace qorv::ui
