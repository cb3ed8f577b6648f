// The 2x2 half-pel interpolation of the reference luminance, halves rounding upward.
#include <new>

#include "encoder/common/report_error.h"
#include "encoder/macroblock/prediction.h"

namespace qorv {

std::vector<std::uint8_t> InterpolateImage(const std::uint8_t* lum, int w, int h) {
  std::vector<std::uint8_t> out;
  try {
    out.resize(static_cast<std::size_t>(4) * w * h);
  } catch (const std::bad_alloc&) {
    ReportError("Memory allocation is failed: InterpolateImage()\n");
  }
  const int stride = 2 * w;
  auto in = [&](int y, int x) { return static_cast<int>(lum[y * w + x]); };
  auto put = [&](int y, int x, int v) { out[static_cast<std::size_t>(y) * stride + x] = static_cast<std::uint8_t>(v); };
  for (int y = 0; y < h - 1; ++y) {
    for (int x = 0; x < w - 1; ++x) {
      put(2 * y, 2 * x, in(y, x));
      put(2 * y, 2 * x + 1, (in(y, x) + in(y, x + 1) + 1) >> 1);
      put(2 * y + 1, 2 * x, (in(y, x) + in(y + 1, x) + 1) >> 1);
      put(2 * y + 1, 2 * x + 1, (in(y, x) + in(y, x + 1) + in(y + 1, x) + in(y + 1, x + 1) + 2) >> 2);
    }
    // The last column has no right neighbour: its samples repeat to the right.
    const int last = in(y, w - 1);
    const int below = (last + in(y + 1, w - 1) + 1) >> 1;
    put(2 * y, 2 * w - 2, last);
    put(2 * y, 2 * w - 1, last);
    put(2 * y + 1, 2 * w - 2, below);
    put(2 * y + 1, 2 * w - 1, below);
  }
  // The last row has no row below: it repeats downward.
  for (int x = 0; x < w - 1; ++x) {
    const int left = in(h - 1, x);
    const int half = (left + in(h - 1, x + 1) + 1) >> 1;
    put(2 * h - 2, 2 * x, left);
    put(2 * h - 1, 2 * x, left);
    put(2 * h - 2, 2 * x + 1, half);
    put(2 * h - 1, 2 * x + 1, half);
  }
  const int corner = in(h - 1, w - 1);
  put(2 * h - 2, 2 * w - 2, corner);
  put(2 * h - 2, 2 * w - 1, corner);
  put(2 * h - 1, 2 * w - 2, corner);
  put(2 * h - 1, 2 * w - 1, corner);
  return out;
}

}  // namespace qorv
