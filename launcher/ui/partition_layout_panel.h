#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

namespace qorv::ui {

// One coloured box of a partition layout picture.
struct PartitionBox {
  QString caption;
  QString hint;
  int left = 0;
  int width = 12;
  QColor background;
  QColor text;
};

// The colours of a syntax element box, chosen by its caption ("R", "H", "I",
// "COD", "M", "C", "D", "MV", "DCT", "MBM").
PartitionBox BoxOfKind(const QString& caption, int left, int width);

// A row of boxes laid side by side, two pixels apart, with widths by kind.
std::vector<PartitionBox> BoxRow(const std::vector<QString>& captions);

// The layout pictures of DP modes "[0]", "[1]" and "[4]" (the "[4]" boxes as
// placed by its base layout).
std::vector<PartitionBox> LayoutOfMode0();
std::vector<PartitionBox> LayoutOfMode1();
std::vector<PartitionBox> LayoutOfMode4();

// A picture of boxes; later boxes are drawn above earlier ones.
class PartitionLayoutPanel : public QWidget {
  Q_OBJECT
 public:
  explicit PartitionLayoutPanel(QWidget* parent = nullptr);
  void setBoxes(const std::vector<PartitionBox>& boxes);
  QSize sizeHint() const override;

 private:
  int panelWidth_ = 0;
};

}  // namespace qorv::ui
