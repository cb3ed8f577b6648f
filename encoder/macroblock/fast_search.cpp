// The fast path of the motion search. The integer search first bounds every candidate from
// below by the differences of its four 8x8 block sums from the source's (a sum of absolute
// differences is never smaller); a candidate whose bound is not below the current best cannot
// win the strict comparison and is skipped. The rest are visited in spiral order, so ties and
// the zero-vector bias resolve exactly as in the reference search.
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

constexpr int kBoundPitch = SPIRAL_SIDE + 9;  // room for the last 8-wide store of a row
constexpr int kRankWords = (SPIRAL_POSITIONS + 63) / 64;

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

// Lower bounds of all window positions into `bounds`, and the spiral ranks of those whose
// bound is below `best` into the bit set `ranks`.
// (`bottoms` gets the part of each bound from the lower two blocks.)
void BoundCandidates(int x, int y, const SourceSums& s, std::int32_t best,
                     std::uint16_t bounds[SPIRAL_SIDE * kBoundPitch],
                     std::uint16_t bottoms[SPIRAL_SIDE * kBoundPitch], std::uint64_t ranks[kRankWords]) {
  const ReferenceViews& views = motion_search.views;
  const SearchWindow& w = motion_search.window;
  const int pels = views.pels;
  const __m128i s00 = _mm_set1_epi16(static_cast<short>(s.top_left));
  const __m128i s10 = _mm_set1_epi16(static_cast<short>(s.top_right));
  const __m128i s01 = _mm_set1_epi16(static_cast<short>(s.bottom_left));
  const __m128i s11 = _mm_set1_epi16(static_cast<short>(s.bottom_right));
  const __m128i limit = _mm_set1_epi16(static_cast<short>(best));
  const __m128i zero = _mm_setzero_si128();
  for (int j = w.y_low; j <= w.y_high; ++j) {
    const std::uint16_t* top = views.sum8.data() + static_cast<std::size_t>(j) * pels;
    const std::uint16_t* bottom = top + 8 * pels;
    const int row = j - y + MAX_SEARCH_WINDOW;
    for (int i = w.x_low; i <= w.x_high; i += 8) {
      const __m128i upper = _mm_adds_epu16(AbsoluteDifference16(Load8(top + i), s00),
                                           AbsoluteDifference16(Load8(top + i + 8), s10));
      const __m128i lower = _mm_adds_epu16(AbsoluteDifference16(Load8(bottom + i), s01),
                                           AbsoluteDifference16(Load8(bottom + i + 8), s11));
      const __m128i bound = _mm_adds_epu16(upper, lower);
      const int column = i - x + MAX_SEARCH_WINDOW;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(bounds + row * kBoundPitch + column), bound);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(bottoms + row * kBoundPitch + column), lower);
      // Lanes where best - bound saturates to 0 cannot win.
      const __m128i hopeless = _mm_cmpeq_epi16(_mm_subs_epu16(limit, bound), zero);
      unsigned lanes = ~static_cast<unsigned>(_mm_movemask_epi8(hopeless)) & 0xAAAAu;
      const int last_lane = std::min(7, w.x_high - i);
      lanes &= (2u << (2 * last_lane + 1)) - 1;
      while (lanes != 0) {
        const int lane = __builtin_ctz(lanes) >> 1;
        lanes &= lanes - 1;
        const int rank = motion_search.spiral_rank[row * SPIRAL_SIDE + column + lane];
        ranks[rank >> 6] |= std::uint64_t{1} << (rank & 63);
      }
    }
  }
}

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
  auto consider = [&](int dx, int dy, std::int32_t sad, int rank) {
    if (sad < v.sad || (sad == v.sad && rank < best_rank)) {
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
    const int rank = motion_search.spiral_rank[(hint->dy + MAX_SEARCH_WINDOW) * SPIRAL_SIDE + hint->dx +
                                               MAX_SEARCH_WINDOW];
    consider(hint->dx, hint->dy, SadFullSse2(reference + j * pels + i, pels, block), rank);
  }

  std::uint16_t bounds[SPIRAL_SIDE * kBoundPitch];
  std::uint16_t bottoms[SPIRAL_SIDE * kBoundPitch];
  std::uint64_t ranks[kRankWords] = {};
  // A bound equal to the best may still tie it at an earlier rank.
  BoundCandidates(x, y, SumsOfSource(block), v.sad + 1, bounds, bottoms, ranks);
  ranks[0] &= ~std::uint64_t{1};  // the zero vector is already counted

  for (int word = 0; word < kRankWords; ++word) {
    std::uint64_t bits = ranks[word];
    while (bits != 0) {
      const int rank = word * 64 + __builtin_ctzll(bits);
      bits &= bits - 1;
      if (rank == best_rank) continue;
      // Before the best's rank an equal error wins, after it only a smaller one.
      const std::int32_t limit = rank < best_rank ? v.sad + 1 : v.sad;
      const int offset = motion_search.spiral_offset[rank];
      const int row = offset / SPIRAL_SIDE;
      const int column = offset % SPIRAL_SIDE;
      const int at = row * kBoundPitch + column;
      if (bounds[at] >= limit) continue;
      const int i = x + column - MAX_SEARCH_WINDOW;
      const int j = y + row - MAX_SEARCH_WINDOW;
      const std::int32_t sad = SadBoundedSse2(reference + j * pels + i, pels, block, limit, bottoms[at]);
      if (sad != SAD_GIVE_UP) consider(i - x, j - y, sad, rank);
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
