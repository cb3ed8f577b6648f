#include "launcher/ui/partition_layout_panel.h"

#include <QLabel>
#include <map>

namespace qorv::ui {
namespace {

constexpr int kBoxHeight = 18;

struct Kind {
  const char* hint;
  QColor background;
  QColor text;
  int width;
};

const std::map<QString, Kind>& Kinds() {
  static const std::map<QString, Kind> kinds{
      {"R", {"Resynchronization marker", QColor(0, 128, 128), Qt::white, 12}},
      {"H", {"GOB/Slice header", QColor(255, 255, 0), Qt::black, 12}},
      {"I", {"Partition Table", QColor(128, 0, 128), Qt::white, 12}},
      {"COD", {"COD", QColor(0, 0, 255), QColor(255, 255, 0), 28}},
      {"M", {"MCBPC", QColor(128, 128, 0), Qt::white, 12}},
      {"C", {"CBPY", QColor(0, 255, 0), Qt::black, 12}},
      {"D", {"DQUANT", QColor(255, 255, 0), Qt::black, 12}},
      {"MV", {"Motion vectors", QColor(255, 0, 255), Qt::black, 20}},
      {"DCT", {"DCT data", QColor(0, 255, 255), Qt::black, 26}},
      {"MBM", {"Motion Boundary Marker", QColor(0, 128, 128), Qt::black, 28}},
  };
  return kinds;
}

}  // namespace

PartitionBox BoxOfKind(const QString& caption, int left, int width) {
  const auto found = Kinds().find(caption);
  if (found == Kinds().end()) return {caption, caption, left, width, Qt::lightGray, Qt::black};
  return {caption, found->second.hint, left, width, found->second.background, found->second.text};
}

std::vector<PartitionBox> BoxRow(const std::vector<QString>& captions) {
  std::vector<PartitionBox> boxes;
  int left = 0;
  for (const QString& caption : captions) {
    const auto found = Kinds().find(caption);
    const int width = found == Kinds().end() ? 12 : found->second.width;
    boxes.push_back(BoxOfKind(caption, left, width));
    left += width + 2;
  }
  return boxes;
}

std::vector<PartitionBox> LayoutOfMode0() {
  return BoxRow({"R", "H", "COD", "M", "C", "D", "MV", "DCT", "COD", "M", "C", "D", "MV", "DCT", "R"});
}

std::vector<PartitionBox> LayoutOfMode1() {
  return BoxRow({"R", "H", "COD", "M", "MV", "COD", "M", "MV", "MBM", "C", "D", "C", "D", "DCT", "DCT", "R"});
}

std::vector<PartitionBox> LayoutOfMode4() {
  const std::pair<const char*, std::pair<int, int>> placed[] = {
      {"R", {0, 12}},    {"H", {14, 12}},   {"I", {26, 12}},   {"COD", {40, 28}},  {"M", {68, 12}},
      {"COD", {80, 28}}, {"M", {108, 12}},  {"MV", {122, 20}}, {"MV", {142, 20}},  {"C", {164, 12}},
      {"D", {176, 12}},  {"C", {188, 12}},  {"D", {200, 12}},  {"DCT", {214, 26}}, {"DCT", {240, 26}},
      {"R", {268, 12}}};
  std::vector<PartitionBox> boxes;
  for (const auto& [caption, place] : placed) boxes.push_back(BoxOfKind(caption, place.first, place.second));
  return boxes;
}

PartitionLayoutPanel::PartitionLayoutPanel(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kBoxHeight + 2);
}

void PartitionLayoutPanel::setBoxes(const std::vector<PartitionBox>& boxes) {
  qDeleteAll(findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly));
  panelWidth_ = 0;
  for (const PartitionBox& box : boxes) {
    auto* label = new QLabel(box.caption, this);
    label->setToolTip(box.hint);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, box.background);
    colours.setColor(QPalette::WindowText, box.text);
    label->setPalette(colours);
    QFont font = label->font();
    font.setPixelSize(9);
    font.setBold(true);
    label->setFont(font);
    label->setFrameShape(QFrame::Box);
    label->setGeometry(box.left, 1, box.width, kBoxHeight);
    label->raise();
    label->show();
    panelWidth_ = std::max(panelWidth_, box.left + box.width);
  }
  setMinimumWidth(panelWidth_);
  updateGeometry();
}

QSize PartitionLayoutPanel::sizeHint() const { return {panelWidth_, kBoxHeight + 2}; }

}  // namespace qorv::ui
