/*
 * Compares two rate-distortion curves by fitting cubics and averaging the gap between them.
 * Bjontegaard first passes each point list through PrepareCurve, which either fills a Curve with
 * log rates and PSNR values in rising order or returns the reason it cannot. Shared then finds the
 * overlap on each axis, and the fits are integrated only inside that overlap, so no cubic is
 * evaluated beyond its measured points. A refusal leaves through Invalid, with NaN for both
 * figures.
 */
#include "lab/bjontegaard.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

#include "lab/cubic_fit.h"

namespace qorvlab {
namespace {

constexpr std::size_t kMinimumPoints = 4;

struct Curve {
  std::vector<double> log_rate;
  std::vector<double> psnr;
};

// The curve sorted by rate, or why it cannot be fitted.
std::optional<std::string> PrepareCurve(std::span<const RatePoint> points, const char* name, Curve& curve) {
  std::ostringstream reason;
  reason << name << " curve: ";
  if (points.size() < kMinimumPoints) {
    reason << points.size() << " points, " << kMinimumPoints << " or more are needed for a cubic fit";
    return reason.str();
  }
  std::vector<RatePoint> sorted(points.begin(), points.end());
  // Checked before sorting: a NaN rate would break the ordering std::sort relies on, and a rate of
  // zero or less has no finite logarithm.
  for (const RatePoint& p : sorted) {
    if (!std::isfinite(p.kbps) || !std::isfinite(p.psnr) || p.kbps <= 0) {
      reason << "the point (" << p.kbps << " kbps, " << p.psnr << " dB) is not a positive rate and a finite PSNR";
      return reason.str();
    }
  }
  std::sort(sorted.begin(), sorted.end(), [](const RatePoint& a, const RatePoint& b) { return a.kbps < b.kbps; });
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (sorted[i].kbps == sorted[i - 1].kbps) {
      reason << "two points at " << sorted[i].kbps << " kbps";
      return reason.str();
    }
    // PSNR also serves as the x of a fit, so equal or falling values would leave the rate
    // ambiguous as a function of it.
    if (sorted[i].psnr <= sorted[i - 1].psnr) {
      reason << "the PSNR does not rise with the rate (" << sorted[i - 1].psnr << " dB at " << sorted[i - 1].kbps
             << " kbps, " << sorted[i].psnr << " dB at " << sorted[i].kbps << " kbps)";
      return reason.str();
    }
  }
  for (const RatePoint& p : sorted) {
    curve.log_rate.push_back(std::log10(p.kbps));
    curve.psnr.push_back(p.psnr);
  }
  return std::nullopt;
}

struct Overlap {
  double lo;
  double hi;
};

// Both curves are sorted and rising, so their ranges are their first and last values.
std::optional<Overlap> Shared(const std::vector<double>& a, const std::vector<double>& b) {
  const Overlap shared = {std::max(a.front(), b.front()), std::min(a.back(), b.back())};
  // Curves that only touch are refused too, since the width is a divisor later: 30 to 36 dB
  // against 36 to 40 dB gives lo = hi = 36.
  if (!(shared.hi > shared.lo)) return std::nullopt;
  return shared;
}

BjontegaardDelta Invalid(std::string reason) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return {false, std::move(reason), nan, nan};
}

}  // namespace

BjontegaardDelta Bjontegaard(std::span<const RatePoint> reference, std::span<const RatePoint> test) {
  Curve ref, tst;
  if (auto reason = PrepareCurve(reference, "reference", ref)) return Invalid(*reason);
  if (auto reason = PrepareCurve(test, "test", tst)) return Invalid(*reason);
  const auto psnr_range = Shared(ref.psnr, tst.psnr);
  const auto rate_range = Shared(ref.log_rate, tst.log_rate);
  if (!psnr_range) return Invalid("the curves share no PSNR range");
  if (!rate_range) return Invalid("the curves share no bit-rate range");

  // Delta rate: log10(rate) as a function of PSNR, the mean difference over the shared PSNR.
  const double psnr_width = psnr_range->hi - psnr_range->lo;
  // Both cubics are integrated between the same limits; dividing by the width turns the area
  // between them into a mean gap in log10 rate.
  const double log_rate_gain = (CubicFit(tst.psnr, tst.log_rate).Integral(psnr_range->lo, psnr_range->hi) -
                                CubicFit(ref.psnr, ref.log_rate).Integral(psnr_range->lo, psnr_range->hi)) /
                               psnr_width;
  // Delta PSNR: PSNR as a function of log10(rate), over the shared log rate.
  const double rate_width = rate_range->hi - rate_range->lo;
  const double psnr_gain = (CubicFit(tst.log_rate, tst.psnr).Integral(rate_range->lo, rate_range->hi) -
                            CubicFit(ref.log_rate, ref.psnr).Integral(rate_range->lo, rate_range->hi)) /
                           rate_width;
  // The mean log gap becomes a ratio, then a percentage: -0.1 gives 10^-0.1 = 0.794, so -20.6 %.
  return {true, "", (std::pow(10.0, log_rate_gain) - 1) * 100, psnr_gain};
}

}  // namespace qorvlab
