// The candidate scans of the fast integer search against a plain minimum over every position
// of the window: the SSE2 scan and, where the processor has it, the AVX2 one, on real pictures
// and edge content, with full, narrow and edge windows and with starting bests from 0 (nothing
// can win) to the largest error (every position is summed, ties decided by rank).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "encoder/common/coder_state.h"
#include "encoder/motion/candidate_scan.h"
#include "encoder/motion/motion_estimation.h"
#include "codec/prediction.h"
#include "support/encoder_context.h"
#include "support/picture_fixture.h"

namespace qorv {
namespace {

int Rank(int dx, int dy) {
  return SPIRAL_ORDER.rank[(dy + MAX_SEARCH_WINDOW) * SPIRAL_SIDE + dx + MAX_SEARCH_WINDOW];
}

// The smallest (error, rank) pair of the start and every position but the zero vector.
ScanBest PlainScan(const ScanInput& in, ScanBest best) {
  for (int j = in.window.y_low; j <= in.window.y_high; ++j) {
    for (int i = in.window.x_low; i <= in.window.x_high; ++i) {
      if (i == in.x && j == in.y) continue;
      std::int32_t sad = 0;
      for (int r = 0; r < 16; ++r)
        for (int k = 0; k < 16; ++k) sad += std::abs(in.reference[(j + r) * in.pels + i + k] - in.block[16 * r + k]);
      const int rank = Rank(i - in.x, j - in.y);
      if (sad < best.sad || (sad == best.sad && rank < best.rank)) best = {sad, i - in.x, j - in.y, rank};
    }
  }
  return best;
}

// On a fresh context of the given format.
void ExpectScansEqualPlain(int format, const std::string& what, const Image& reference, const Image& source) {
  EncoderContext e = qorv_test::ContextFor(format);
  InitMotionEstimation(e.motion_search);
  const std::vector<std::uint8_t> interpolated = InterpolateImage(reference.lum.data(), e.settings.pels, e.settings.lines);
  PrepareReferenceViews(e, reference.lum.data(), interpolated.data());
  const int w = e.settings.pels;
  const int h = e.settings.lines;
  alignas(16) std::uint8_t block[256];
  ScanInput in;
  in.reference = e.motion_search.views.luma.data();
  in.sums = e.motion_search.views.sum4x4.data();
  in.pels = w;
  in.block = block;
  // Macroblock positions, and blocks off the grid next to the right and bottom edges.
  std::vector<std::pair<int, int>> places;
  for (int y = 0; y + 16 <= h; y += 16)
    for (int x = 0; x + 16 <= w; x += 16) places.emplace_back(x, y);
  places.emplace_back(w - 17, h - 16);
  places.emplace_back(w - 16, h - 19);
  for (const auto& [x, y] : places) {
    for (int r = 0; r < 16; ++r)
      for (int k = 0; k < 16; ++k) block[16 * r + k] = source.lum[(y + r) * w + x + k];
    BlockSums4x4(block, in.block_sums);
    in.x = x;
    in.y = y;
    // The full window, windows narrower than a vector of positions, and a single position.
    for (int s : {15, 7, 3, 1}) {
      in.window.x_low = std::max(0, x - s);
      in.window.x_high = std::min(w - 16, x + s);
      in.window.y_low = std::max(0, y - s);
      in.window.y_high = std::min(h - 16, y + s);
      std::int32_t zero = 0;
      for (int r = 0; r < 16; ++r)
        for (int k = 0; k < 16; ++k) zero += std::abs(reference.lum[(y + r) * w + x + k] - block[16 * r + k]);
      for (std::int32_t start : {0, 1, zero - zero_vector_bias, zero, 2000, 16 * 16 * 255}) {
        const ScanBest from{start, 0, 0, 0};
        const ScanBest plain = PlainScan(in, from);
        std::vector<bool> wide = {false};
        if (__builtin_cpu_supports("avx2")) wide.push_back(true);
        for (bool avx2 : wide) {
          ScanBest fast = from;
          if (avx2)
            ScanCandidatesAvx2(in, fast);
          else
            ScanCandidatesSse2(in, fast);
          SCOPED_TRACE(::testing::Message() << what << (avx2 ? " avx2" : " sse2") << " at " << x << "," << y
                                            << " window " << s << " start " << start);
          ASSERT_EQ(fast.sad, plain.sad);
          ASSERT_EQ(fast.dx, plain.dx);
          ASSERT_EQ(fast.dy, plain.dy);
          ASSERT_EQ(fast.rank, plain.rank);
        }
      }
    }
  }
}

TEST(CandidateScan, EqualsPlainMinimumOnSamplePictures) {
  const Image reference = qorv_test::SamplePicture(GeometryOf(QCIF), "vtest.qcif", 150);
  const Image source = qorv_test::SamplePicture(GeometryOf(QCIF), "vtest.qcif", 153);
  ASSERT_FALSE(source.lum.empty()) << "samples/vtest.qcif missing";
  ExpectScansEqualPlain(QCIF, "qcif 150/153", reference, source);
  const Image cif_reference = qorv_test::SamplePicture(GeometryOf(CIF), "vtest.cif", 40);
  const Image cif_source = qorv_test::SamplePicture(GeometryOf(CIF), "vtest.cif", 43);
  ASSERT_FALSE(cif_source.lum.empty()) << "samples/vtest.cif missing";
  ExpectScansEqualPlain(CIF, "cif 40/43", cif_reference, cif_source);
}

// The largest sums and errors (near the top of the 16-bit lanes), every error equal (ties by
// rank), and noise against bright content.
TEST(CandidateScan, EqualsPlainMinimumOnEdgeContent) {
  const PictureGeometry qcif = GeometryOf(QCIF);
  const Image bright = qorv_test::FlatImage(qcif, 255);
  const Image dark = qorv_test::FlatImage(qcif, 0);
  const Image flat = qorv_test::FlatImage(qcif, 77);
  ExpectScansEqualPlain(QCIF, "bright on dark", dark, bright);
  ExpectScansEqualPlain(QCIF, "dark on bright", bright, dark);
  ExpectScansEqualPlain(QCIF, "flat on flat", flat, flat);
  ExpectScansEqualPlain(QCIF, "noise on bright", bright, qorv_test::NoiseImage(qcif, 4));
  ExpectScansEqualPlain(QCIF, "noise on noise", qorv_test::NoiseImage(qcif, 8), qorv_test::NoiseImage(qcif, 11));
}

}  // namespace
}  // namespace qorv
