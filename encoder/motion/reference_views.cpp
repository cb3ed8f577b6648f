// The per-picture views of the fast search: the interpolated plane split into its four
// half-pel phases, so that every half-pel candidate is a plain 16x16 block, and the 4x4
// block sums of the reference behind the lower bounds of the integer search.
#include <algorithm>
#include <new>

#include "encoder/common/encoder_context.h"
#include "encoder/common/report_error.h"
#include "encoder/motion/motion_estimation.h"

namespace qorv {

void BuildPhasesPlain(ReferenceViews& views, const std::uint8_t* interpolated) {
  const int w = views.pels;
  const int h = views.lines;
  for (int a = 0; a < 2; ++a) {
    for (int b = 0; b < 2; ++b) {
      std::vector<std::uint8_t>& plane = views.phase[2 * a + b];
      plane.resize(static_cast<std::size_t>(w) * h);
      for (int y = 0; y < h; ++y) {
        const std::uint8_t* line = interpolated + static_cast<std::size_t>(2 * y + a) * 2 * w + b;
        std::uint8_t* out = plane.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) out[x] = line[2 * x];
      }
    }
  }
}

// Entries whose block would leave the picture stay 0; they lie beyond every window but keep
// the vector loads of the scan inside the array.
void BuildSums4x4Plain(ReferenceViews& views, const std::uint8_t* reference) {
  const int w = views.pels;
  const int h = views.lines;
  views.sum4x4.assign(static_cast<std::size_t>(w) * h, 0);
  for (int y = 0; y + 4 <= h; ++y) {
    for (int x = 0; x + 4 <= w; ++x) {
      int sum = 0;
      for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) sum += reference[(y + r) * w + x + k];
      views.sum4x4[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint16_t>(sum);
    }
  }
}

void PrepareReferenceViews(EncoderContext& e, const std::uint8_t* reference, const std::uint8_t* interpolated) {
  ReferenceViews& views = e.motion_search.views;
  views.reference = reference;
  views.interpolated = interpolated;
  views.pels = e.settings.pels;
  views.lines = e.settings.lines;
  try {
    const std::size_t size = static_cast<std::size_t>(views.pels) * views.lines;
    views.luma.resize(size + LUMA_PADDING);
    std::copy(reference, reference + size, views.luma.begin());
    std::fill(views.luma.begin() + static_cast<std::ptrdiff_t>(size), views.luma.end(), 0);
    BuildPhasesSse2(views, interpolated);
    BuildSums4x4Sse2(views, reference);
  } catch (const std::bad_alloc&) {
    ReportError("Memory allocation failed: LoadArea().\n");
  }
}

}  // namespace qorv
