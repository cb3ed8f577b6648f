#pragma once

#include <QWidget>

namespace qorv::ui {

// Page "CODEC Version": the source browser, the codec switch with the program
// paths and the working folders.
class CodecPage : public QWidget {
  Q_OBJECT
 public:
  explicit CodecPage(QWidget* parent = nullptr);
};

}  // namespace qorv::ui
