// The plain candidate scan of the fast integer search against a minimum over every position of
// the window, on real pictures and edge content, with full, narrow and edge windows and with
// starting bests from 0 (nothing can win) to the largest error (every position is summed,
// ties decided by rank). (The SIMD scans are held to the plain one by tests/codec.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/encoder_context.h"
#include "encoder/motion/candidate_scan.h"
#include "encoder/motion/motion_estimation.h"
#include "codec/prediction.h"
#include "support/picture_fixture.h"
#include "support/scan_cases.h"

namespace qorv::encoder {
namespace {

int Rank(int dx, int dy) {
  return SPIRAL_ORDER.rank[(dy + MAX_SEARCH_WINDOW) * SPIRAL_SIDE + dx + MAX_SEARCH_WINDOW];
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

// On fresh views of the given format.
void ExpectScanFindsTheMinimum(int format, const std::string& what, const codec::Image& reference,
                               const codec::Image& source) {
  SCOPED_TRACE(what);
  const CoderSettings settings = qorv_test::SettingsFor(format);
  MotionSearchState search;
  InitMotionEstimation(search);
  const std::vector<std::uint8_t> interpolated =
      codec::InterpolateImage(reference.lum.data(), settings.pels, settings.lines);
  PrepareReferenceViews(settings, search, reference.lum.data(), interpolated.data());
  qorv_test::ForEachScanCase(reference.lum.data(), source.lum.data(), settings.pels, settings.lines,
                             search.views.luma.data(), search.views.sum4x4.data(),
                             SPIRAL_ORDER.rank.data(), [](const ScanInput& in, ScanBest from) {
                               ScanBest scan = from;
                               ScanCandidatesPlain(in, scan);
                               qorv_test::ExpectSameBest(scan, ExhaustiveScan(in, from));
                             });
}

TEST(CandidateScan, FindsTheMinimumOnSamplePictures) {
  const codec::Image reference = qorv_test::SamplePicture(GeometryOf(codec::QCIF), "vtest.qcif", 150);
  const codec::Image source = qorv_test::SamplePicture(GeometryOf(codec::QCIF), "vtest.qcif", 153);
  ASSERT_FALSE(source.lum.empty()) << "samples/vtest.qcif missing";
  ExpectScanFindsTheMinimum(codec::QCIF, "qcif 150/153", reference, source);
  const codec::Image cif_reference = qorv_test::SamplePicture(GeometryOf(codec::CIF), "vtest.cif", 40);
  const codec::Image cif_source = qorv_test::SamplePicture(GeometryOf(codec::CIF), "vtest.cif", 43);
  ASSERT_FALSE(cif_source.lum.empty()) << "samples/vtest.cif missing";
  ExpectScanFindsTheMinimum(codec::CIF, "cif 40/43", cif_reference, cif_source);
}

// The largest sums and errors (near the top of the 16-bit lanes), every error equal (ties by
// rank), and noise against bright content.
TEST(CandidateScan, FindsTheMinimumOnEdgeContent) {
  const codec::PictureGeometry qcif = GeometryOf(codec::QCIF);
  const codec::Image bright = qorv_test::FlatImage(qcif, 255);
  const codec::Image dark = qorv_test::FlatImage(qcif, 0);
  const codec::Image flat = qorv_test::FlatImage(qcif, 77);
  ExpectScanFindsTheMinimum(codec::QCIF, "bright on dark", dark, bright);
  ExpectScanFindsTheMinimum(codec::QCIF, "dark on bright", bright, dark);
  ExpectScanFindsTheMinimum(codec::QCIF, "flat on flat", flat, flat);
  ExpectScanFindsTheMinimum(codec::QCIF, "noise on bright", bright, qorv_test::NoiseImage(qcif, 4));
  ExpectScanFindsTheMinimum(codec::QCIF, "noise on noise", qorv_test::NoiseImage(qcif, 8),
                            qorv_test::NoiseImage(qcif, 11));
}

}  // namespace
}  // namespace qorv::encoder
