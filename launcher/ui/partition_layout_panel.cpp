/*
 * Turns a layout picture into child labels, one per box, placed at the box's own pixel position.
 * setPicture() compares the new picture with the stored copy, deletes the old labels, builds new
 * ones and restacks them by width. The stored picture also supplies the size hint.
 */
#include "launcher/ui/partition_layout_panel.h"

#include <QLabel>
#include <algorithm>
#include <vector>

namespace qorv::ui {
namespace {

constexpr int kBoxHeight = 18;

// Compares what the labels are built from. A new drawn field must be added here too, or a change
// in it alone would not be redrawn.
bool SameBox(const launcher::LayoutBox& a, const launcher::LayoutBox& b) {
  return a.caption == b.caption && a.hint == b.hint && a.colour == b.colour &&
         a.font_colour == b.font_colour && a.left == b.left && a.width == b.width;
}

bool SamePicture(const launcher::LayoutPicture& a, const launcher::LayoutPicture& b) {
  // Equal box counts are settled first, as the loop indexes both lists with one counter.
  if (a.width != b.width || a.boxes.size() != b.boxes.size()) return false;
  for (size_t i = 0; i < a.boxes.size(); ++i)
    if (!SameBox(a.boxes[i], b.boxes[i])) return false;
  return true;
}

}  // namespace

PartitionLayoutPanel::PartitionLayoutPanel(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kBoxHeight + 2);
}

void PartitionLayoutPanel::setPicture(const launcher::LayoutPicture& picture) {
  // The flag lets the first call through even when the picture equals the default one.
  if (drawn_ && SamePicture(picture, picture_)) return;
  picture_ = picture;
  drawn_ = true;
  // Deletes each QLabel directly under the panel, so a label added for another purpose would go
  // too.
  qDeleteAll(findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly));
  std::vector<std::pair<int, QLabel*>> byWidth;
  for (const launcher::LayoutBox& box : picture.boxes) {
    auto* label = new QLabel(QString::fromStdString(box.caption), this);
    byWidth.emplace_back(box.width, label);
    label->setToolTip(QString::fromStdString(box.hint));
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, QColor(QString::fromStdString(box.colour)));
    colours.setColor(QPalette::WindowText, QColor(QString::fromStdString(box.font_colour)));
    label->setPalette(colours);
    QFont font = label->font();
    font.setPixelSize(9);
    font.setBold(true);
    label->setFont(font);
    label->setFrameShape(QFrame::Box);
    label->setGeometry(box.left, 1, box.width, kBoxHeight);
    // A child added to a parent that is already visible stays hidden until it is shown.
    label->show();
  }
  // A box widened over its neighbours (the RS-coded look) lies above them.
  std::stable_sort(byWidth.begin(), byWidth.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Each raise puts a label on top, so the widest ends highest: widths 20, 60, 20 are raised as
  // 20, 20, 60.
  for (const auto& [width, label] : byWidth) label->raise();
  setMinimumWidth(picture.width);
  updateGeometry();
}

QSize PartitionLayoutPanel::sizeHint() const { return {picture_.width, kBoxHeight + 2}; }

}  // namespace qorv::ui
