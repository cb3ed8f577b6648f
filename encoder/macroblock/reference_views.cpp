// The per-picture views of the fast search: the interpolated plane split into its four
// half-pel phases, so that every half-pel candidate is a plain 16x16 block, and the 8x8
// block sums of the reference behind the lower bounds of the integer search.
#include <new>

#include "encoder/common/coder_state.h"
#include "encoder/common/report_error.h"
#include "encoder/macroblock/motion_estimation.h"

namespace qorv {

namespace {

void BuildPhases(ReferenceViews& views, const std::uint8_t* interpolated) {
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

// Sliding sums: 8 lines down first, then 8 columns across. Entries whose block would leave
// the picture stay 0; they lie beyond every window but keep the vector loads inside the array.
void BuildSums(ReferenceViews& views, const std::uint8_t* reference) {
  const int w = views.pels;
  const int h = views.lines;
  views.sum8.assign(static_cast<std::size_t>(w) * h, 0);
  std::vector<int> columns(w);
  for (int y = 0; y + 8 <= h; ++y) {
    for (int x = 0; x < w; ++x) {
      int sum = 0;
      for (int r = 0; r < 8; ++r) sum += reference[(y + r) * w + x];
      columns[x] = sum;
    }
    int sum = 0;
    for (int x = 0; x < 8; ++x) sum += columns[x];
    std::uint16_t* out = views.sum8.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x + 8 <= w; ++x) {
      out[x] = static_cast<std::uint16_t>(sum);
      if (x + 8 < w) sum += columns[x + 8] - columns[x];
    }
  }
}

}  // namespace

void PrepareReferenceViews(const std::uint8_t* reference, const std::uint8_t* interpolated) {
  ReferenceViews& views = motion_search.views;
  views.reference = reference;
  views.interpolated = interpolated;
  views.pels = settings.pels;
  views.lines = settings.lines;
  try {
    BuildPhases(views, interpolated);
    BuildSums(views, reference);
  } catch (const std::bad_alloc&) {
    ReportError("Memory allocation failed: LoadArea().\n");
  }
}

}  // namespace qorv
