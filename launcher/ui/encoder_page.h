#pragma once

#include <QWidget>

namespace qorv::ui {

// Page "Encoder": frame range, format, file names, the eight option rows,
// reference frame rate, header extension, slices and the start options.
class EncoderPage : public QWidget {
  Q_OBJECT
 public:
  explicit EncoderPage(QWidget* parent = nullptr);
};

}  // namespace qorv::ui
