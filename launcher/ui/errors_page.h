#pragma once

#include <QWidget>

namespace qorv::ui {

// Page "Errors": stream names, the two generator panels, the custom errors
// panel and the PSNR summary.
class ErrorsPage : public QWidget {
  Q_OBJECT
 public:
  explicit ErrorsPage(QWidget* parent = nullptr);
};

}  // namespace qorv::ui
