// Bjontegaard delta figures: how much bit rate one rate-distortion curve saves against
// another at equal quality, and how much quality it gains at equal rate.
#pragma once

#include <span>
#include <string>

namespace qorvlab {

struct RatePoint {
  double kbps;
  double psnr;  // dB
};

// rate_percent: the mean bit-rate difference of test against reference over the shared PSNR
// range, in percent (negative: test needs less). psnr_db: the mean PSNR difference over the
// shared log-rate range (positive: test is better). When valid is false, reason says why and
// both figures are NaN.
struct BjontegaardDelta {
  bool valid;
  std::string reason;
  double rate_percent;
  double psnr_db;
};

// Each curve needs at least four points with positive, finite rates, strictly increasing in
// both rate and PSNR once sorted by rate; a third-degree polynomial is fitted by least
// squares and integrated over the overlap of the two curves. Three points are refused: one
// cubic through them is not determined.
BjontegaardDelta Bjontegaard(std::span<const RatePoint> reference, std::span<const RatePoint> test);

}  // namespace qorvlab
