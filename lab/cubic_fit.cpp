/*
 * Fits a cubic by least squares and integrates it in closed form. The constructor rescales x, sums
 * the normal equations and has Solve turn them into coefficients; Integral then only evaluates the
 * antiderivative at both limits.
 */
#include "lab/cubic_fit.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qorvlab {
namespace {

using Matrix4 = std::array<std::array<double, 4>, 4>;
using Vector4 = std::array<double, 4>;

// Gaussian elimination with partial pivoting on the 4x4 normal equations.
Vector4 Solve(Matrix4 a, Vector4 b) {
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    // The largest remaining entry in the column becomes the divisor, which limits rounding growth
    // and avoids a zero pivot when another row can serve.
    for (int row = col + 1; row < 4; ++row)
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
    std::swap(a[col], a[pivot]);
    std::swap(b[col], b[pivot]);
    for (int row = col + 1; row < 4; ++row) {
      const double factor = a[row][col] / a[col][col];
      for (int k = col; k < 4; ++k) a[row][k] -= factor * a[col][k];
      b[row] -= factor * b[col];
    }
  }
  Vector4 solution{};
  for (int row = 3; row >= 0; --row) {
    double sum = b[row];
    for (int k = row + 1; k < 4; ++k) sum -= a[row][k] * solution[k];
    solution[row] = sum / a[row][row];
  }
  return solution;
}

}  // namespace

CubicFit::CubicFit(std::span<const double> x, std::span<const double> y) {
  const auto [low, high] = std::minmax_element(x.begin(), x.end());
  center_ = (*low + *high) / 2;
  scale_ = (*high - *low) / 2;
  Matrix4 normal{};
  Vector4 right{};
  for (std::size_t i = 0; i < x.size(); ++i) {
    // For x from 30 to 40 the center is 35 and the scale 5, so 32 becomes -0.6.
    const double t = (x[i] - center_) / scale_;
    const Vector4 powers = {1, t, t * t, t * t * t};
    for (int r = 0; r < 4; ++r) {
      right[r] += powers[r] * y[i];
      for (int c = 0; c < 4; ++c) normal[r][c] += powers[r] * powers[c];
    }
  }
  coefficient_ = Solve(normal, right);
}

double CubicFit::Antiderivative(double x) const {
  const double t = (x - center_) / scale_;
  double sum = 0;
  // Horner's scheme on c0 t + c1 t^2/2 + c2 t^3/3 + c3 t^4/4: coefficients 1, 2, 0, 0 at t = 3
  // give 3 + 9 = 12. The constant of integration is left out because it cancels in Integral.
  for (int k = 3; k >= 0; --k) sum = (sum + coefficient_[k] / (k + 1)) * t;
  return sum * scale_;  // dx = scale dt
}

double CubicFit::Integral(double lo, double hi) const { return Antiderivative(hi) - Antiderivative(lo); }

}  // namespace qorvlab
