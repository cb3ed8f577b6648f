#pragma once

#include <string>
#include <vector>

namespace qorv::launcher {

// One small coloured box of a partition layout picture.
struct LayoutBox {
  std::string caption;
  std::string hint;
  std::string colour;       // colour names as Qt knows them ("teal", "aqua", ...)
  std::string font_colour;
  int left = 0;
  int width = 12;
};

struct LayoutPicture {
  std::vector<LayoutBox> boxes;
  int width = 0;
};

// The pictures of "[0]" and "[1]" (fixed) and the base layout of "[4]".
LayoutPicture DP0Layout();
LayoutPicture RDP1Layout();
LayoutPicture DP4BaseLayout();

// Applies a layout case to the "[4]" picture: 0 restores the base layout; 1,
// 3, 5, 7 and 9 widen one box over its neighbours as the RS-coded look of a
// partition. Other cases change nothing.
void SetDP4Layout(LayoutPicture& picture, int layout_case);

}  // namespace qorv::launcher
