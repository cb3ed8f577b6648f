#pragma once

#include <QWidget>

#include "launcher/model/dp4_layout.h"

namespace qorv::ui {

// Draws one partition layout picture of the model: a row of coloured boxes,
// each captioned with its syntax element and hinting it. Where boxes overlap
// the wider one lies above, as a widened RS-coded box covers its neighbours.
class PartitionLayoutPanel : public QWidget {
  Q_OBJECT
 public:
  explicit PartitionLayoutPanel(QWidget* parent = nullptr);
  // Rebuilds the boxes only when the picture differs from the one shown.
  void setPicture(const launcher::LayoutPicture& picture);
  const launcher::LayoutPicture& picture() const { return picture_; }
  QSize sizeHint() const override;

 private:
  launcher::LayoutPicture picture_;
  bool drawn_ = false;
};

}  // namespace qorv::ui
