// The motion search's process-wide record and its start-up.
#include "encoder/motion/motion_estimation.h"
#include "encoder/motion/motion_kernels.h"

namespace qorv {

MotionSearchState motion_search;

namespace {

// Walks the rings of the spiral, each from its top-left corner to the right, down, left and up,
// and numbers the positions it visits; the plain and the fast search both follow this order.
void BuildSpiralOrder(MotionSearchState& state) {
  int rank = 0;
  auto visit = [&](int dx, int dy) {
    const int offset = (dy + MAX_SEARCH_WINDOW) * SPIRAL_SIDE + dx + MAX_SEARCH_WINDOW;
    state.spiral_rank[offset] = static_cast<std::uint16_t>(rank);
    state.spiral_offset[rank] = static_cast<std::uint16_t>(offset);
    ++rank;
  };
  visit(0, 0);
  for (int l = 1; l <= MAX_SEARCH_WINDOW; ++l) {
    int i = -l;
    int j = -l;
    for (int k = 0; k < 8 * l; ++k) {
      visit(i, j);
      if (k < 2 * l)
        ++i;
      else if (k < 4 * l)
        ++j;
      else if (k < 6 * l)
        --i;
      else
        --j;
    }
  }
}

}  // namespace

void InitMotionEstimation() {
  motion_search = MotionSearchState{};
  for (int d = -255; d <= 255; ++d) motion_search.absolute[d + 255] = d < 0 ? -d : d;
  BuildSpiralOrder(motion_search);
  motion_search.kernels = &ActiveMotionKernels();
}

}  // namespace qorv
