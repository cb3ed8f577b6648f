#pragma once

#include "launcher/model/ports.h"

class QWidget;

namespace qorv::ui {

// The model's messages as modal message boxes over the main window.
class WindowMessages : public launcher::MessageBoxes {
 public:
  explicit WindowMessages(QWidget* owner) : owner_(owner) {}
  void Show(const std::string& text) override;

 private:
  QWidget* owner_;
};

}  // namespace qorv::ui
