// The per-picture views of the fast search: the interpolated plane split into its four
// half-pel phases, so that every half-pel candidate is a plain 16x16 block, and the 4x4
// block sums of the reference behind the lower bounds of the integer search.
#include <algorithm>
#include <new>

#include "encoder/common/report_error.h"
#include "encoder/motion/motion_estimation.h"
#include "encoder/motion/motion_kernels.h"

namespace qorv::encoder {

void BuildPhasesPlain(const std::uint8_t* interpolated, int w, int h, std::uint8_t* const phases[4]) {
  for (int a = 0; a < 2; ++a) {
    for (int b = 0; b < 2; ++b) {
      for (int y = 0; y < h; ++y) {
        const std::uint8_t* line = interpolated + static_cast<std::size_t>(2 * y + a) * 2 * w + b;
        std::uint8_t* out = phases[2 * a + b] + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) out[x] = line[2 * x];
      }
    }
  }
}

// Entries whose block would leave the picture stay 0; they lie beyond every window but keep
// the vector loads of the scan inside the array.
void BuildSums4x4Plain(const std::uint8_t* reference, int w, int h, std::uint16_t* sums) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int sum = 0;
      if (x + 4 <= w && y + 4 <= h)
        for (int r = 0; r < 4; ++r)
          for (int k = 0; k < 4; ++k) sum += reference[(y + r) * w + x + k];
      sums[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint16_t>(sum);
    }
  }
}

void PrepareReferenceViews(const CoderSettings& settings, MotionSearchState& search, const std::uint8_t* reference,
                           const std::uint8_t* interpolated) {
  ReferenceViews& views = search.views;
  views.reference = reference;
  views.interpolated = interpolated;
  views.pels = settings.pels;
  views.lines = settings.lines;
  try {
    const std::size_t size = static_cast<std::size_t>(views.pels) * views.lines;
    views.luma.resize(size + LUMA_PADDING);
    std::copy(reference, reference + size, views.luma.begin());
    std::fill(views.luma.begin() + static_cast<std::ptrdiff_t>(size), views.luma.end(), 0);
    for (auto& plane : views.phase) plane.resize(size);
    views.sum4x4.resize(size);
    std::uint8_t* const phases[4] = {views.phase[0].data(), views.phase[1].data(), views.phase[2].data(),
                                     views.phase[3].data()};
    search.kernels->build_phases(interpolated, views.pels, views.lines, phases);
    search.kernels->build_sums_4x4(reference, views.pels, views.lines, views.sum4x4.data());
  } catch (const std::bad_alloc&) {
    ReportError("Memory allocation failed: LoadArea().\n");
  }
}

}  // namespace qorv::encoder
