// The motion search's constant tables and its start-up.
#include "encoder/motion/motion_estimation.h"
#include "encoder/motion/motion_kernels.h"

namespace qorv::encoder {

namespace {

// Walks the rings of the spiral, each from its top-left corner to the right, down, left and up,
// and numbers the positions it visits; the plain and the fast search both follow this order.
constexpr SpiralOrder BuildSpiralOrder() {
  SpiralOrder order;
  int rank = 0;
  auto visit = [&](int dx, int dy) {
    const int offset = (dy + MAX_SEARCH_WINDOW) * SPIRAL_SIDE + dx + MAX_SEARCH_WINDOW;
    order.rank[offset] = static_cast<std::uint16_t>(rank);
    order.offset[rank] = static_cast<std::uint16_t>(offset);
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
  return order;
}

constexpr std::array<std::int32_t, 511> BuildAbsolute() {
  std::array<std::int32_t, 511> table{};
  for (int d = -255; d <= 255; ++d) table[d + 255] = d < 0 ? -d : d;
  return table;
}

}  // namespace

constinit const SpiralOrder SPIRAL_ORDER = BuildSpiralOrder();
constinit const std::array<std::int32_t, 511> ABSOLUTE_DIFFERENCE = BuildAbsolute();

void InitMotionEstimation(MotionSearchState& state) {
  state = MotionSearchState{};
  state.kernels = &ActiveMotionKernels();
}

}  // namespace qorv::encoder
