#pragma once

#include <QWidget>

namespace qorv::ui {

// Page "Decoder": verbose level, output format and file, decoder ticks,
// frame rate and the start options.
class DecoderPage : public QWidget {
  Q_OBJECT
 public:
  explicit DecoderPage(QWidget* parent = nullptr);
};

}  // namespace qorv::ui
