#pragma once

#include <QDialog>

class QButtonGroup;

namespace qorv::ui {

// "Fixed Slice schemas": six scheme buttons (exactly one down), OK and Cancel.
// The window shows which scheme is down; which one is current or committed is
// the model's, told through schemeClicked and the dialog result.
class FixedSliceDialog : public QDialog {
  Q_OBJECT
 public:
  explicit FixedSliceDialog(QWidget* parent = nullptr);

  static QString SchemeHint(int tag);
  // Puts scheme 1..6 down and names it in the caption.
  void showScheme(int tag);
  int schemeDown() const;
  void loadPictures(bool qcif);

 signals:
  void schemeClicked(int tag);

 private:
  QButtonGroup* schemes_;
};

}  // namespace qorv::ui
