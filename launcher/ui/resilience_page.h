#pragma once

#include <QWidget>

namespace qorv::ui {

// Page "Error Resilense": data partitioning modes with their layout pictures,
// the RS protection panel, the DCT split and the fixed slice scheme.
class ResiliencePage : public QWidget {
  Q_OBJECT
 public:
  explicit ResiliencePage(QWidget* parent = nullptr);
};

}  // namespace qorv::ui
