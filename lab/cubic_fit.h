// A least-squares cubic y = p(x) through a handful of points, for the Bjontegaard figures.
#pragma once

#include <array>
#include <span>

namespace qorvlab {

// The fit works in t = (x - center) / scale, t within [-1, 1] over the points, so the
// normal equations stay well conditioned for x such as log10 of a rate or a PSNR in dB.
class CubicFit {
 public:
  // Needs four or more points with at least four distinct x (the caller checks).
  CubicFit(std::span<const double> x, std::span<const double> y);

  // The integral of p(x) dx from lo to hi.
  double Integral(double lo, double hi) const;

 private:
  double Antiderivative(double x) const;

  double center_;
  double scale_;
  std::array<double, 4> coefficient_;  // of t^0 .. t^3
};

}  // namespace qorvlab
