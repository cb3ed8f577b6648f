// SSE2 builders of the reference views; the same planes as the plain builders.
#include <emmintrin.h>

#include <algorithm>

#include <vector>

#include "encoder/motion/motion_kernels.h"

namespace qorv::encoder {

namespace {

// Splits the interpolated plane into phases and builds the 4x4 sums 16 or 8 samples at a time,
// with scalar loops for the rest of a line. Loads and stores are unaligned, so neither planes nor
// widths need a multiple of 16. The sums rest on a row of running column totals that is updated
// from line to line, so lines must be handled from top to bottom.
inline __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void Store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

}  // namespace

void BuildPhasesSse2(const std::uint8_t* interpolated, int w, int h, std::uint8_t* const phases[4]) {
  // Selects the low byte of each 16-bit lane, which on little-endian x86 is the sample at the even
  // position.
  const __m128i low_bytes = _mm_set1_epi16(0xFF);
  for (int a = 0; a < 2; ++a) {
    std::uint8_t* even_plane = phases[2 * a];
    std::uint8_t* odd_plane = phases[2 * a + 1];
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* line = interpolated + static_cast<std::size_t>(2 * y + a) * 2 * w;
      std::uint8_t* even = even_plane + static_cast<std::size_t>(y) * w;
      std::uint8_t* odd = odd_plane + static_cast<std::size_t>(y) * w;
      int x = 0;
      for (; x + 16 <= w; x += 16) {
        const __m128i p = Load(line + 2 * x);
        const __m128i q = Load(line + 2 * x + 16);
        // Masked lanes are at most 255, so the saturating pack only narrows them; p fills the
        // lower eight outputs and q the upper eight.
        Store(even + x, _mm_packus_epi16(_mm_and_si128(p, low_bytes), _mm_and_si128(q, low_bytes)));
        Store(odd + x, _mm_packus_epi16(_mm_srli_epi16(p, 8), _mm_srli_epi16(q, 8)));
      }
      for (; x < w; ++x) {
        even[x] = line[2 * x];
        odd[x] = line[2 * x + 1];
      }
    }
  }
}

// Column sums of four lines slide down the picture; four of them side by side make a sum.
// Every entry is written once, so the plane is not cleared first.
void BuildSums4x4Sse2(const std::uint8_t* reference, int w, int h, std::uint16_t* plane) {
  // No 4x4 block fits here, and the code below would read four lines and clear three that may not
  // exist.
  if (w < 4 || h < 4) {
    std::fill(plane, plane + static_cast<std::size_t>(w) * h, 0);
    return;
  }
  // 16 bits are enough: a column total reaches at most 4 * 255 = 1020 and a block sum 4080.
  std::vector<std::uint16_t> columns(static_cast<std::size_t>(w), 0);
  const __m128i zero = _mm_setzero_si128();
  for (int x = 0; x < w; ++x)
    columns[x] = static_cast<std::uint16_t>(reference[x] + reference[w + x] + reference[2 * w + x] +
                                            reference[3 * w + x]);
  for (int y = 0; y + 4 <= h; ++y) {
    if (y > 0) {
      // Line y + 3 enters, line y - 1 leaves.
      const std::uint8_t* enter = reference + static_cast<std::size_t>(y + 3) * w;
      const std::uint8_t* leave = reference + static_cast<std::size_t>(y - 1) * w;
      int x = 0;
      for (; x + 16 <= w; x += 16) {
        const __m128i in = Load(enter + x);
        const __m128i out = Load(leave + x);
        __m128i low = Load(&columns[x]);
        __m128i high = Load(&columns[x + 8]);
        // Adding before subtracting peaks at 5 * 255 = 1275, well inside a lane.
        low = _mm_sub_epi16(_mm_add_epi16(low, _mm_unpacklo_epi8(in, zero)), _mm_unpacklo_epi8(out, zero));
        high = _mm_sub_epi16(_mm_add_epi16(high, _mm_unpackhi_epi8(in, zero)), _mm_unpackhi_epi8(out, zero));
        Store(&columns[x], low);
        Store(&columns[x + 8], high);
      }
      for (; x < w; ++x) columns[x] = static_cast<std::uint16_t>(columns[x] + enter[x] - leave[x]);
    }
    std::uint16_t* sums = plane + static_cast<std::size_t>(y) * w;
    int x = 0;
    // Load(c + 3) reads up to columns[x + 10], hence the 3 held back. With w = 16 only x = 0 runs
    // here, the scalar loop does 8 to 12, and 13 to 15 become 0.
    for (; x + 8 <= w - 3; x += 8) {
      const std::uint16_t* c = &columns[x];
      Store(sums + x, _mm_add_epi16(_mm_add_epi16(Load(c), Load(c + 1)), _mm_add_epi16(Load(c + 2), Load(c + 3))));
    }
    for (; x + 4 <= w; ++x)
      sums[x] = static_cast<std::uint16_t>(columns[x] + columns[x + 1] + columns[x + 2] + columns[x + 3]);
    std::fill(sums + x, sums + w, 0);
  }
  // The loop ends at y = h - 4, so the last three lines are still unwritten.
  std::fill(plane + static_cast<std::size_t>(h - 3) * w, plane + static_cast<std::size_t>(h) * w, 0);
}

}  // namespace qorv::encoder
