// The integer-pel spiral full search as the reference path: a biased zero vector, then ring
// after ring around it, each ring from its top-left corner clockwise.
#include "encoder/motion/motion_estimation.h"
#include "encoder/motion/sad_kernels.h"

namespace qorv::encoder {

namespace {

// The sum over a 16x16 block, given up once it passes the best so far.
std::int32_t MacroblockSad(const codec::MotionVector& best, const std::uint8_t* area_position,
                           const std::uint8_t* source_block, int area_line_length) {
  return SadPlain(area_position, area_line_length, source_block, 16, best.sad);
}

}  // namespace

void FullSearch(const CoderSettings& settings, const SearchWindow& w, codec::MotionVector& v,
                const std::uint8_t* source, const std::uint8_t* reference, int x, int y,
                std::int32_t* biased_zero_sad) {
  const std::vector<std::uint8_t> block = LoadArea(source, x, y, 16, 16, settings.pels);
  const std::vector<std::uint8_t> area =
      LoadArea(reference, w.x_low, w.y_low, w.area_width, w.area_height, settings.pels);

  const bool zero_inside = w.area_width > 0 && x >= w.x_low && x <= w.x_high && y >= w.y_low &&
                           y <= w.y_high;
  std::int32_t sad0;
  if (zero_inside) {
    sad0 = MacroblockSad(v, area.data() + (y - w.y_low) * w.area_width + (x - w.x_low), block.data(),
                         w.area_width);
  } else {
    const std::vector<std::uint8_t> own = LoadArea(reference, x, y, 16, 16, settings.pels);
    sad0 = MacroblockSad(v, own.data(), block.data(), 16);
  }
  v.sad = sad0 - ZERO_VECTOR_BIAS;
  v.dx = v.dy = 0;
  *biased_zero_sad = v.sad;

  const int s = settings.search_window < MAX_SEARCH_WINDOW ? settings.search_window : MAX_SEARCH_WINDOW;
  // Rings 1..s of the spiral are ranks 1 .. (2s + 1)^2 - 1 of the visiting order.
  const int rings = s > 0 ? s : 0;
  const int positions = (2 * rings + 1) * (2 * rings + 1);
  for (int rank = 1; rank < positions; ++rank) {
    const int offset = SPIRAL_ORDER.offset[rank];
    const int i = x + offset % SPIRAL_SIDE - MAX_SEARCH_WINDOW;
    const int j = y + offset / SPIRAL_SIDE - MAX_SEARCH_WINDOW;
    if (i >= w.x_low && i <= w.x_high && j >= w.y_low && j <= w.y_high) {
      const std::int32_t sad =
          MacroblockSad(v, area.data() + (j - w.y_low) * w.area_width + (i - w.x_low), block.data(), w.area_width);
      if (sad < v.sad) {
        v.dx = i - x;
        v.dy = j - y;
        v.sad = sad;
      }
    }
  }
}

}  // namespace qorv::encoder
