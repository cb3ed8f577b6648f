// The fast path of the motion search. The integer search bounds every candidate from below by
// the differences of its four 8x8 block sums from the source's (a sum of absolute differences
// is never smaller); a candidate whose bound is above the current best cannot win and is
// skipped. The rest are visited row by row, and the best is the smallest (error, spiral rank)
// pair, so ties and the zero-vector bias resolve exactly as in the reference search.
#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "encoder/common/coder_state.h"
#include "encoder/macroblock/fast_search.h"
#include "encoder/macroblock/half_pel_directions.h"
#include "encoder/macroblock/motion_estimation.h"
#include "encoder/macroblock/sad_kernels.h"
#include "encoder/macroblock/vector_field.h"

namespace qorv {

namespace {

struct SourceSums {
  int top_left, top_right, bottom_left, bottom_right;
};

SourceSums SumsOfSource(const std::uint8_t* block) {
  auto sum8 = [&](int x, int y) {
    int sum = 0;
    for (int r = 0; r < 8; ++r)
      for (int k = 0; k < 8; ++k) sum += block[(y + r) * 16 + x + k];
    return sum;
  };
  return {sum8(0, 0), sum8(8, 0), sum8(0, 8), sum8(8, 8)};
}

inline __m128i AbsoluteDifference16(__m128i a, __m128i b) {
  return _mm_or_si128(_mm_subs_epu16(a, b), _mm_subs_epu16(b, a));
}

inline __m128i Load8(const std::uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

}  // namespace

void FastFullSearch(const std::uint8_t* source, const std::uint8_t* reference, int x, int y,
                    std::int32_t* biased_zero_sad) {
  SetSearchWindow(x, y);
  const SearchWindow& w = motion_search.window;
  MotionVector& v = *motion_search.current;
  const int pels = settings.pels;
  alignas(16) std::uint8_t block[256];
  for (int r = 0; r < 16; ++r) std::memcpy(block + 16 * r, source + (y + r) * pels + x, 16);

  v.sad = SadFullSse2(reference + y * pels + x, pels, block) - zero_vector_bias;
  v.dx = v.dy = 0;
  *biased_zero_sad = v.sad;
  // Sums of absolute differences are never negative, so nothing beats a best of 0 or less.
  if (v.sad <= 0 || w.area_width == 0) return;

  // The spiral keeps the first candidate with the smallest error, so the search may look at
  // candidates in any order as long as it keeps the smallest (error, rank) pair. The vectors of
  // the neighbours already searched are tried first: a good early best makes the bounds bite.
  int best_rank = 0;
  auto rank_of = [](int dx, int dy) {
    return motion_search.spiral_rank[(dy + MAX_SEARCH_WINDOW) * SPIRAL_SIDE + dx + MAX_SEARCH_WINDOW];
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
  const MotionVector* hints[2] = {&vector_field.At(y / 16 + 1, x / 16), &vector_field.At(y / 16, x / 16 + 1)};
  for (const MotionVector* hint : hints) {
    const int i = x + hint->dx;
    const int j = y + hint->dy;
    if ((hint->dx == 0 && hint->dy == 0) || i < w.x_low || i > w.x_high || j < w.y_low || j > w.y_high)
      continue;
    consider(hint->dx, hint->dy, SadFullSse2(reference + j * pels + i, pels, block));
  }

  // Row by row, eight positions at a time: the lower bound from the four 8x8 block sums, and
  // the sums of absolute differences of the positions it does not rule out. A bound equal to
  // the best may still tie it at an earlier rank, so the limit is best + 1.
  const SourceSums sums = SumsOfSource(block);
  const ReferenceViews& views = motion_search.views;
  const __m128i s00 = _mm_set1_epi16(static_cast<short>(sums.top_left));
  const __m128i s10 = _mm_set1_epi16(static_cast<short>(sums.top_right));
  const __m128i s01 = _mm_set1_epi16(static_cast<short>(sums.bottom_left));
  const __m128i s11 = _mm_set1_epi16(static_cast<short>(sums.bottom_right));
  const __m128i zero = _mm_setzero_si128();
  for (int j = w.y_low; j <= w.y_high; ++j) {
    const std::uint16_t* top = views.sum8.data() + static_cast<std::size_t>(j) * views.pels;
    const std::uint16_t* bottom = top + 8 * views.pels;
    const std::uint8_t* line = reference + j * pels;
    for (int i = w.x_low; i <= w.x_high; i += 8) {
      const __m128i upper = _mm_adds_epu16(AbsoluteDifference16(Load8(top + i), s00),
                                           AbsoluteDifference16(Load8(top + i + 8), s10));
      const __m128i lower = _mm_adds_epu16(AbsoluteDifference16(Load8(bottom + i), s01),
                                           AbsoluteDifference16(Load8(bottom + i + 8), s11));
      const __m128i bound = _mm_adds_epu16(upper, lower);
      // Lanes where best + 1 - bound saturates to 0 cannot win.
      const __m128i limit = _mm_set1_epi16(static_cast<short>(v.sad + 1));
      const __m128i hopeless = _mm_cmpeq_epi16(_mm_subs_epu16(limit, bound), zero);
      unsigned lanes = ~static_cast<unsigned>(_mm_movemask_epi8(hopeless)) & 0xAAAAu;
      lanes &= (2u << (2 * std::min(7, w.x_high - i) + 1)) - 1;
      if (lanes == 0) continue;
      alignas(16) std::uint16_t bottoms[8];
      _mm_store_si128(reinterpret_cast<__m128i*>(bottoms), lower);
      while (lanes != 0) {
        const int lane = __builtin_ctz(lanes) >> 1;
        lanes &= lanes - 1;
        const int at = i + lane;
        if (at == x && j == y) continue;  // the zero vector is already counted
        const std::int32_t sad = SadBoundedSse2(line + at, pels, block, v.sad + 1, bottoms[lane]);
        if (sad != SAD_GIVE_UP) consider(at - x, j - y, sad);
      }
    }
  }
}

int FastChooseMacroblockType(const std::uint8_t* source, int x, int y, std::int32_t sad) {
  const std::uint8_t* block = source + y * settings.pels + x;
  const int mean = BlockSumSse2(block, settings.pels) / 256;
  const std::int32_t deviation = DeviationSse2(block, settings.pels, mean);
  return deviation < sad - intra_bias ? INTRA : INTER;
}

void FastRefineHalfPel(int x, int y, MotionVector& vector, const std::uint8_t* source_block) {
  const ReferenceViews& views = motion_search.views;
  const int i = x + vector.dx;
  const int j = y + vector.dy;
  const HalfPelDirections allowed = AllowedDirections(i, j);
  std::int32_t best = vector.sad + (vector.dx == 0 && vector.dy == 0 ? zero_vector_bias : 0);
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
    const std::int32_t sum = SadFullSse2(plane + (line >> 1) * views.pels + (sample >> 1), views.pels,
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

}  // namespace qorv
