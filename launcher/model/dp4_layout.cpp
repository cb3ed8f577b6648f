/*
 * Builds the coloured box pictures of the partition layouts from constant tables. Row looks up
 * each caption's colours and width in kBoxKinds and places the boxes from left to right, which is
 * all that "[0]" and "[1]" need. The "[4]" picture starts the same way and then takes its
 * positions from kDP4Geometry. SetDP4Layout later changes single boxes of that picture by index,
 * so the caption order in DP4BaseLayout, kDP4Geometry and kRsCodedBoxes must stay in step.
 */
#include "launcher/model/dp4_layout.h"

#include <array>
#include <string_view>

namespace qorv::launcher {

namespace {

// The look of one kind of box; the caption doubles as the lookup key, so it must be unique in the
// table.
struct BoxKind {
  std::string_view caption;
  std::string_view hint;
  std::string_view colour;
  std::string_view font_colour;
  int width;
};

constexpr std::array<BoxKind, 10> kBoxKinds = {{
    {"R", "Resynchronization marker", "teal", "white", 12},
    {"H", "GOB/Slice header", "yellow", "black", 12},
    {"I", "Partition Table", "purple", "white", 12},
    {"COD", "COD", "blue", "yellow", 28},
    {"M", "MCBPC", "olive", "white", 12},
    {"C", "CBPY", "lime", "black", 12},
    {"D", "DQUANT", "yellow", "black", 12},
    {"MV", "Motion vectors", "fuchsia", "white", 20},
    {"DCT", "DCT data", "aqua", "black", 26},
    {"MBM", "Motion Boundary Marker", "teal", "black", 24},
}};

LayoutBox Box(std::string_view caption) {
  for (const BoxKind& kind : kBoxKinds) {
    if (kind.caption == caption) {
      return {std::string(kind.caption), std::string(kind.hint), std::string(kind.colour),
              std::string(kind.font_colour), 0, kind.width};
    }
  }
  // An unlisted caption gives a box without text or colours but with the default width of 12, so
  // it still takes up room in a row.
  return {};
}

// Boxes side by side from the left edge.
LayoutPicture Row(std::initializer_list<std::string_view> captions) {
  LayoutPicture picture;
  // A margin of 2 on both sides: "R", "H", "COD" start at 2, 14 and 26, and the picture is 26 + 28
  // + 2 = 56 wide.
  int left = 2;
  for (std::string_view caption : captions) {
    LayoutBox box = Box(caption);
    box.left = left;
    left += box.width;
    picture.boxes.push_back(box);
  }
  picture.width = left + 2;
  return picture;
}

// Left positions and widths of the "[4]" boxes in the base layout.
constexpr std::array<std::array<int, 2>, 16> kDP4Geometry = {{
    {2, 12}, {14, 12}, {26, 12}, {40, 28}, {68, 12}, {80, 28}, {108, 12}, {122, 20},
    {142, 20}, {164, 12}, {176, 12}, {188, 12}, {200, 12}, {214, 26}, {240, 26}, {268, 12},
}};
// The last box ends at 268 + 12 = 280, plus the margin of 2. Row would give 272; the other 10 are
// five gaps of 2 between the partitions.
constexpr int kDP4Width = 282;

struct RsCodedBox {
  int layout_case;
  size_t box;  // index into the "[4]" boxes
  int left;
  int width;
  std::string_view caption;
  std::string_view hint;
};

// Each width spans the boxes of one partition: case 3 starts at 40 and is 80 wide, so it ends at
// 120, where the second "M" (108 + 12) ends.
constexpr std::array<RsCodedBox, 5> kRsCodedBoxes = {{
    {1, 1, 14, 24, "H+I", "RS coded <GOB/Slice header + Partition Table>"},
    {3, 3, 40, 80, "COD+MCBPC", "RS coded <COD+MCBPC>"},
    {5, 7, 122, 40, "MV+MV", "RS coded <Motion vectors>"},
    {7, 9, 164, 48, "CBPY..", "RS coded <CBPY+DQUANT>"},
    {9, 13, 214, 52, "DCT..", "RS coded <DCT data>"},
}};

}  // namespace

// Each macroblock keeps its fields together here, while RDP1Layout puts the motion fields of both
// before "MBM" and their coefficient fields after it.
LayoutPicture DP0Layout() {
  return Row({"R", "H", "COD", "M", "C", "D", "MV", "DCT", "COD", "M", "C", "D", "MV", "DCT", "R"});
}

LayoutPicture RDP1Layout() {
  return Row(
      {"R", "H", "COD", "M", "MV", "COD", "M", "MV", "MBM", "C", "D", "C", "D", "DCT", "DCT", "R"});
}

LayoutPicture DP4BaseLayout() {
  LayoutPicture picture =
      Row({"R", "H", "I", "COD", "M", "COD", "M", "MV", "MV", "C", "D", "C", "D", "DCT", "DCT", "R"});
  // Relies on the row having no more boxes than kDP4Geometry has entries; both hold 16.
  for (size_t i = 0; i < picture.boxes.size(); ++i) {
    picture.boxes[i].left = kDP4Geometry[i][0];
    picture.boxes[i].width = kDP4Geometry[i][1];
  }
  picture.width = kDP4Width;
  return picture;
}

// Cases add up: 1 followed by 3 leaves both partitions RS-coded. Taking one back means applying 0
// and then the remaining cases again.
void SetDP4Layout(LayoutPicture& picture, int layout_case) {
  if (layout_case == 0) {
    picture = DP4BaseLayout();
    return;
  }
  for (const RsCodedBox& coded : kRsCodedBoxes) {
    // The size check leaves a picture alone when it is too short for the case, such as one that
    // was never filled from the base layout.
    if (coded.layout_case != layout_case || coded.box >= picture.boxes.size()) continue;
    // Only this box changes. The neighbours it now overlaps stay in the vector, which keeps the
    // indices valid for later cases.
    LayoutBox& box = picture.boxes[coded.box];
    box.left = coded.left;
    box.width = coded.width;
    box.caption = coded.caption;
    box.hint = coded.hint;
    box.colour = "red";
    box.font_colour = "yellow";
  }
}

}  // namespace qorv::launcher
