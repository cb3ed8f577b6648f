#include "lab/bjontegaard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace qorvlab {
namespace {

// Five points of a real-looking rate-distortion curve (QCIF, quantizers 4..20): not a cubic,
// so the fit is a least-squares one and not an interpolation.
const std::vector<RatePoint> kReference = {
    {412.0, 38.9}, {236.5, 36.1}, {148.2, 33.8}, {101.7, 31.9}, {74.3, 30.2}};

std::vector<RatePoint> Transformed(const std::vector<RatePoint>& curve, double rate_factor, double psnr_offset) {
  std::vector<RatePoint> out;
  for (const RatePoint& p : curve) out.push_back({p.kbps * rate_factor, p.psnr + psnr_offset});
  return out;
}

TEST(Bjontegaard, CurveAgainstItselfGivesZero) {
  const BjontegaardDelta d = Bjontegaard(kReference, kReference);
  ASSERT_TRUE(d.valid) << d.reason;
  EXPECT_NEAR(d.rate_percent, 0.0, 1e-9);
  EXPECT_NEAR(d.psnr_db, 0.0, 1e-9);
}

TEST(Bjontegaard, EveryRateTenPercentLower) {
  const BjontegaardDelta d = Bjontegaard(kReference, Transformed(kReference, 0.9, 0.0));
  ASSERT_TRUE(d.valid) << d.reason;
  EXPECT_NEAR(d.rate_percent, -10.0, 1e-9 * 10.0);
  EXPECT_GT(d.psnr_db, 0.0);
}

TEST(Bjontegaard, OneDecibelHigher) {
  const BjontegaardDelta d = Bjontegaard(kReference, Transformed(kReference, 1.0, 1.0));
  ASSERT_TRUE(d.valid) << d.reason;
  EXPECT_NEAR(d.psnr_db, 1.0, 1e-9);
  EXPECT_LT(d.rate_percent, 0.0);
}

TEST(Bjontegaard, PointOrderDoesNotMatter) {
  const std::vector<RatePoint> test = Transformed(kReference, 0.8, 0.3);
  const std::vector<RatePoint> reversed(test.rbegin(), test.rend());
  const BjontegaardDelta a = Bjontegaard(kReference, test);
  const BjontegaardDelta b = Bjontegaard(kReference, reversed);
  ASSERT_TRUE(a.valid && b.valid);
  EXPECT_NEAR(a.rate_percent, b.rate_percent, 1e-9);
  EXPECT_NEAR(a.psnr_db, b.psnr_db, 1e-9);
}

// Curves that are exact polynomials of degree <= 3 are fitted exactly, so the figures can be
// integrated by hand; the curves overlap only in part, which checks the integration bounds
// (a constant shift gives the same mean over any interval).
TEST(Bjontegaard, PartialOverlapOfExactPolynomials) {
  // Delta PSNR. Reference: psnr = 20 + 8 x at x = log10(kbps) = 1, 1.5, .., 3. Test: the same
  // plus (x - 1)^2 at x = 1.5 .. 3.5. Shared log rate [1.5, 3]: the mean of (x - 1)^2 there.
  std::vector<RatePoint> ref, test;
  for (double x = 1.0; x <= 3.0 + 1e-12; x += 0.5) ref.push_back({std::pow(10.0, x), 20 + 8 * x});
  for (double x = 1.5; x <= 3.5 + 1e-12; x += 0.5) test.push_back({std::pow(10.0, x), 20 + 8 * x + (x - 1) * (x - 1)});
  const double mean_gain = (std::pow(2.0, 3) - std::pow(0.5, 3)) / 3 / 1.5;
  const BjontegaardDelta d = Bjontegaard(ref, test);
  ASSERT_TRUE(d.valid) << d.reason;
  EXPECT_NEAR(d.psnr_db, mean_gain, 1e-9);

  // Delta rate. Reference: log10(kbps) = (p - 20) / 8 at p = 28 .. 44. Test: the same plus
  // -0.05 + 0.002 (p - 36) at p = 30 .. 46. Shared PSNR [30, 44]: the mean log gain is -0.048.
  ref.clear();
  test.clear();
  for (double p = 28; p <= 44; p += 4) ref.push_back({std::pow(10.0, (p - 20) / 8), p});
  for (double p = 30; p <= 46; p += 4) test.push_back({std::pow(10.0, (p - 20) / 8 - 0.05 + 0.002 * (p - 36)), p});
  const BjontegaardDelta r = Bjontegaard(ref, test);
  ASSERT_TRUE(r.valid) << r.reason;
  EXPECT_NEAR(r.rate_percent, (std::pow(10.0, -0.048) - 1) * 100, 1e-9);
}

TEST(Bjontegaard, RefusesWhatCannotBeFitted) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<RatePoint> far_above = Transformed(kReference, 1.0, 20.0);  // no shared PSNR
  const std::vector<RatePoint> far_right = {{1e5, 30.2}, {2e5, 33.8}, {3e5, 36.1}, {4e5, 38.9}};  // no shared rate
  const struct {
    const char* what;
    std::vector<RatePoint> test;
    const char* reason;
  } cases[] = {
      {"three points", {{100, 30}, {200, 33}, {400, 36}}, "test curve: 3 points, 4 or more are needed"},
      {"no points", {}, "test curve: 0 points"},
      {"zero rate", {{0, 28}, {100, 30}, {200, 33}, {400, 36}}, "is not a positive rate"},
      {"NaN PSNR", {{50, nan}, {100, 30}, {200, 33}, {400, 36}}, "is not a positive rate and a finite PSNR"},
      {"PSNR falls", {{100, 30}, {200, 33}, {300, 32}, {400, 36}}, "the PSNR does not rise with the rate (33 dB at 200 kbps, 32 dB at 300 kbps)"},
      {"same rate twice", {{100, 30}, {200, 33}, {200, 34}, {400, 36}}, "two points at 200 kbps"},
      {"no shared PSNR", far_above, "share no PSNR range"},
      {"no shared rate", far_right, "share no bit-rate range"},
  };
  for (const auto& c : cases) {
    const BjontegaardDelta d = Bjontegaard(kReference, c.test);
    EXPECT_FALSE(d.valid) << c.what;
    EXPECT_NE(d.reason.find(c.reason), std::string::npos) << c.what << ": " << d.reason;
    EXPECT_TRUE(std::isnan(d.rate_percent) && std::isnan(d.psnr_db)) << c.what;
  }
  const BjontegaardDelta swapped = Bjontegaard(std::vector<RatePoint>{{1, 1}}, kReference);
  EXPECT_EQ(swapped.reason.rfind("reference curve:", 0), 0u) << swapped.reason;
}

}  // namespace
}  // namespace qorvlab
