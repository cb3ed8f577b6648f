// The fast path of the motion search. After the biased zero vector and the neighbours' vectors,
// the candidate scan (candidate_scan.h) bounds every position from below and sums only those
// that may still win. The best is the smallest (error, spiral rank) pair, so ties and the
// zero-vector bias resolve exactly as in the reference search.
#include <algorithm>
#include <cstring>

#include "encoder/motion/candidate_scan.h"
#include "encoder/motion/fast_search.h"
#include "encoder/motion/half_pel_directions.h"
#include "encoder/motion/motion_estimation.h"
#include "encoder/motion/motion_kernels.h"
#include "codec/vector_field.h"

namespace qorv::encoder {

void FastIntegerSearch(const CoderSettings& settings, const MotionSearchState& search, const SearchHints& hints,
                       const SearchWindow& w, codec::MotionVector& v, const std::uint8_t* source,
                       const std::uint8_t* reference, int x, int y, std::int32_t* biased_zero_sad) {
  const MotionKernels& kernels = *search.kernels;
  const int pels = settings.pels;
  alignas(16) std::uint8_t block[256];
  for (int r = 0; r < 16; ++r) std::memcpy(block + 16 * r, source + (y + r) * pels + x, 16);

  v.sad = kernels.sad_full(reference + y * pels + x, pels, block) - ZERO_VECTOR_BIAS;
  v.dx = v.dy = 0;
  *biased_zero_sad = v.sad;
  // Sums of absolute differences are never negative, so nothing beats a best of 0 or less.
  if (v.sad <= 0 || w.area_width == 0) return;

  // The spiral keeps the first candidate with the smallest error, so the search may look at
  // candidates in any order as long as it keeps the smallest (error, rank) pair. The vectors of
  // the neighbours already searched are tried first: a good early best makes the bounds bite.
  int best_rank = 0;
  auto rank_of = [](int dx, int dy) {
    return SPIRAL_ORDER.rank[(dy + MAX_SEARCH_WINDOW) * SPIRAL_SIDE + dx + MAX_SEARCH_WINDOW];
  };
  auto consider = [&](int dx, int dy, std::int32_t sad) {
    if (sad > v.sad) return;
    const int rank = rank_of(dx, dy);
    if (sad < v.sad || rank < best_rank) {
      v.dx = dx;
      v.dy = dy;
      v.sad = sad;
      best_rank = rank;
    }
  };
  for (const codec::MotionVector* hint : {hints.left, hints.above}) {
    if (hint == nullptr) continue;
    const int i = x + hint->dx;
    const int j = y + hint->dy;
    if ((hint->dx == 0 && hint->dy == 0) || i < w.x_low || i > w.x_high || j < w.y_low || j > w.y_high)
      continue;
    consider(hint->dx, hint->dy, kernels.sad_full(reference + j * pels + i, pels, block));
  }

  ScanInput in;
  in.reference = search.views.luma.data();
  in.sums = search.views.sum4x4.data();
  in.pels = pels;
  in.block = block;
  kernels.block_sums_4x4(block, in.block_sums);
  in.x = x;
  in.y = y;
  in.window = w;
  in.spiral_rank = SPIRAL_ORDER.rank.data();
  ScanBest best{v.sad, v.dx, v.dy, best_rank};
  kernels.scan_candidates(in, best);
  v.sad = best.sad;
  v.dx = best.dx;
  v.dy = best.dy;
}

int FastChooseMacroblockType(const CoderSettings& settings, const MotionSearchState& search,
                             const std::uint8_t* source, int x, int y, std::int32_t sad) {
  const std::uint8_t* block = source + y * settings.pels + x;
  const MotionKernels& kernels = *search.kernels;
  const int mean = kernels.block_sum(block, settings.pels) / 256;
  const std::int32_t deviation = kernels.deviation(block, settings.pels, mean);
  return deviation < sad - INTRA_BIAS ? codec::INTRA : codec::INTER;
}

void FastRefineHalfPel(const CoderSettings& settings, const ScanState& scan, const MotionSearchState& search, int x,
                       int y, codec::MotionVector& vector, const std::uint8_t* source_block) {
  const ReferenceViews& views = search.views;
  const MotionKernels& kernels = *search.kernels;
  const int i = x + vector.dx;
  const int j = y + vector.dy;
  const HalfPelDirections allowed = AllowedDirections(settings, scan, i, j);
  std::int32_t best = vector.sad + (vector.dx == 0 && vector.dy == 0 ? ZERO_VECTOR_BIAS : 0);
  int best_hx = 0;
  int best_hy = 0;
  for (int c = 0; c < 8; ++c) {
    int hx = 0;
    int hy = 0;
    LimitCandidate(allowed, c, &hx, &hy);
    // Interpolated line 2j + hy, column 2i + hx, as a position in one of the phase planes.
    const int line = 2 * j + hy;
    const int sample = 2 * i + hx;
    const std::uint8_t* plane = views.phase[2 * (line & 1) + (sample & 1)].data();
    const std::int32_t sum = kernels.sad_full(plane + (line >> 1) * views.pels + (sample >> 1), views.pels,
                                              source_block);
    if (sum < best) {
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
