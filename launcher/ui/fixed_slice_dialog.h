#pragma once

#include <QDialog>

class QButtonGroup;

namespace qorv::ui {

// "Fixed Slice schemas": six scheme buttons (exactly one down), OK and Cancel.
// Which scheme is current or committed, the caption and the picture set are
// the model's; the window shows them and tells of clicks through
// schemeClicked and its result.
class FixedSliceDialog : public QDialog {
  Q_OBJECT
 public:
  explicit FixedSliceDialog(QWidget* parent = nullptr);

  // Puts scheme 1..6 down.
  void setSchemeDown(int tag);
  int schemeDown() const;
  // Shows the QCIF or the SQCIF pictures; nothing is redrawn for the set shown.
  void loadPictures(bool qcif);

 signals:
  void schemeClicked(int tag);

 private:
  QButtonGroup* schemes_;
  int pictureSet_ = -1;  // 1 QCIF, 0 SQCIF, -1 none yet
};

}  // namespace qorv::ui
