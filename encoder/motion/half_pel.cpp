// Half-pel refinement around the integer vector on the interpolated reference.
#include "encoder/motion/half_pel_directions.h"
#include "encoder/motion/motion_estimation.h"

namespace qorv::encoder {

// Compares the source block with eight half-sample positions around the integer vector and keeps
// the cheapest. AllowedDirections says which sides may be tried, LimitCandidate zeroes the refused
// components, and RefineHalfPel sums differences on the interpolated plane, which has twice the
// width and height. Segment limits come from the scan state, so they must be set for this
// macroblock before the refinement.
HalfPelDirections AllowedDirections(const CoderSettings& settings, const ScanState& scan, int i, int j) {
  HalfPelDirections d;
  d.left = i > 0;
  d.up = j > 0;
  // With 176 pels, i = 159 may still look right, while at i = 160 the block already ends at the
  // picture edge.
  d.right = i < settings.pels - 16;
  d.down = j < settings.lines - 16;
  if (settings.isd_mode) {
    if (settings.slice_mode) {
      d.left = d.left && i > scan.segment_left;
      d.up = d.up && j > scan.segment_top;
      d.right = d.right && i < scan.segment_right - 16;
      d.down = d.down && j < scan.segment_bottom - 16;
    } else if (settings.sync_interval != 0) {
      d.up = d.up && j > scan.segment_top;
      d.down = d.down && j < scan.segment_bottom - 16;
    }
  }
  return d;
}

void RefineHalfPel(const CoderSettings& settings, const ScanState& scan, int x, int y, codec::MotionVector& vector,
                   const std::uint8_t* interpolated, const std::int32_t source_block[256], int block_size) {
  const int i = x + vector.dx;
  const int j = y + vector.dy;
  const HalfPelDirections allowed = AllowedDirections(settings, scan, i, j);
  const int stride = 2 * settings.pels;
  const std::int32_t* absolute = ABSOLUTE_DIFFERENCE.data() + 255;
  // The zero vector's error still carries its bias; the half-pel positions compete unbiased.
  std::int32_t best = vector.sad + (vector.dx == 0 && vector.dy == 0 ? ZERO_VECTOR_BIAS : 0);
  int best_hx = 0;
  int best_hy = 0;
  for (int c = 0; c < 8; ++c) {
    int hx = 0;
    int hy = 0;
    LimitCandidate(allowed, c, &hx, &hy);
    // Coordinates double on this plane: i = 3, j = 2, hx = -1, hy = 0 with 176 pels gives 4 * 352
    // + 5 = 1413.
    const std::uint8_t* first = interpolated + (2 * j + hy) * stride + 2 * i + hx;
    std::int32_t sum = 0;
    bool abandoned = false;
    for (int r = 0; r < block_size && !abandoned; ++r) {
      const std::uint8_t* line = first + 2 * r * stride;
      for (int k = 0; k < block_size; ++k) sum += absolute[line[2 * k] - source_block[r * block_size + k]];
      abandoned = sum > best;
    }
    // Strictly smaller, so a tie keeps the earlier position, and a candidate limited to (0, 0)
    // gains nothing over the integer one.
    if (!abandoned && sum < best) {
      best = sum;
      best_hx = hx;
      best_hy = hy;
    }
  }
  vector.sad = best;
  vector.half_dx = best_hx;
  vector.half_dy = best_hy;
}

}  // namespace qorv::encoder
