// The plain candidate scan of the fast integer search against a minimum over every position of
// the window, on real pictures and edge content, with full, narrow and edge windows and with
// starting bests from 0 (nothing can win) to the largest error (every position is summed,
// ties decided by rank). (The SIMD scans are held to the plain one by tests/codec.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "encoder/common/coder_state.h"
#include "encoder/motion/candidate_scan.h"
#include "encoder/motion/motion_estimation.h"
#include "codec/prediction.h"
#include "support/picture_fixture.h"
#include "support/scan_cases.h"

namespace qorv {
namespace {

int Rank(int dx, int dy) {
  return motion_search.spiral_rank[(dy + MAX_SEARCH_WINDOW) * SPIRAL_SIDE + dx + MAX_SEARCH_WINDOW];
}

// The smallest (error, rank) pair of the start and every position but the zero vector.
ScanBest ExhaustiveScan(const ScanInput& in, ScanBest best) {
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

void ExpectScanFindsTheMinimum(const std::string& what, const Image& reference, const Image& source) {
  SCOPED_TRACE(what);
  InitMotionEstimation();
  const std::vector<std::uint8_t> interpolated = InterpolateImage(reference.lum.data(), settings.pels, settings.lines);
  PrepareReferenceViews(reference.lum.data(), interpolated.data());
  qorv_test::ForEachScanCase(reference.lum.data(), source.lum.data(), settings.pels, settings.lines,
                             motion_search.views.luma.data(), motion_search.views.sum4x4.data(),
                             motion_search.spiral_rank.data(), [](const ScanInput& in, ScanBest from) {
                               ScanBest scan = from;
                               ScanCandidatesPlain(in, scan);
                               qorv_test::ExpectSameBest(scan, ExhaustiveScan(in, from));
                             });
}

TEST(CandidateScan, FindsTheMinimumOnSamplePictures) {
  ResetCoderState();
  const Image reference = qorv_test::SamplePicture("vtest.qcif", 150);
  const Image source = qorv_test::SamplePicture("vtest.qcif", 153);
  ASSERT_FALSE(source.lum.empty()) << "samples/vtest.qcif missing";
  ExpectScanFindsTheMinimum("qcif 150/153", reference, source);
  ASSERT_TRUE(SetPictureSize(CIF));
  const Image cif_reference = qorv_test::SamplePicture("vtest.cif", 40);
  const Image cif_source = qorv_test::SamplePicture("vtest.cif", 43);
  ASSERT_FALSE(cif_source.lum.empty()) << "samples/vtest.cif missing";
  ExpectScanFindsTheMinimum("cif 40/43", cif_reference, cif_source);
}

// The largest sums and errors (near the top of the 16-bit lanes), every error equal (ties by
// rank), and noise against bright content.
TEST(CandidateScan, FindsTheMinimumOnEdgeContent) {
  ResetCoderState();
  const Image bright = qorv_test::FlatImage(255);
  const Image dark = qorv_test::FlatImage(0);
  const Image flat = qorv_test::FlatImage(77);
  ExpectScanFindsTheMinimum("bright on dark", dark, bright);
  ExpectScanFindsTheMinimum("dark on bright", bright, dark);
  ExpectScanFindsTheMinimum("flat on flat", flat, flat);
  ExpectScanFindsTheMinimum("noise on bright", bright, qorv_test::NoiseImage(4));
  ExpectScanFindsTheMinimum("noise on noise", qorv_test::NoiseImage(8), qorv_test::NoiseImage(11));
}

}  // namespace
}  // namespace qorv
