#pragma once

#include <QDialog>

namespace qorv::ui {

// "Packet Error Options": seed range, repetitions and output window of a batch.
class PacketOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit PacketOptionsDialog(QWidget* parent = nullptr);
};

}  // namespace qorv::ui
