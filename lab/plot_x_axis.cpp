#include "lab/plot_x_axis.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qorvlab {
namespace {

// How far apart curves with error bars are set, as a share of the visible x span.
constexpr double kDodgeShare = 0.008;

// Four significant digits: enough for a shift that only sets curves apart.
std::string Short(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 4).ptr;
  return std::string(text, end);
}

// The lowest and highest x on the axis' own scale (log10 x on a log axis), drawable points only.
struct Extent {
  double low = INFINITY;
  double high = -INFINITY;
};

Extent XExtent(const std::vector<const PlotSeries*>& drawn, bool log_x) {
  Extent extent;
  for (const PlotSeries* s : drawn) {
    for (double x : s->x) {
      if (!std::isfinite(x) || (log_x && x <= 0)) continue;
      const double at = log_x ? std::log10(x) : x;
      extent.low = std::min(extent.low, at);
      extent.high = std::max(extent.high, at);
    }
  }
  return extent;
}

std::string Position(double at, bool log_x) { return Short(log_x ? std::pow(10.0, at) : at); }

}  // namespace

XAxisLayout LayOutXAxis(const std::vector<const PlotSeries*>& drawn, bool log_x) {
  XAxisLayout layout{std::vector<std::string>(drawn.size(), "1"), ""};
  const Extent extent = XExtent(drawn, log_x);
  if (!(extent.high >= extent.low)) return layout;  // nothing drawable: gnuplot says so
  double span = extent.high - extent.low;
  if (span == 0) {
    // One x value: a decade around it on a log axis, its own size on a linear one.
    span = log_x ? 1.0 : std::max(std::fabs(extent.low), 1.0);
    layout.range = "set xrange [" + Position(extent.low - span / 2, log_x) + ":" +
                   Position(extent.low + span / 2, log_x) + "]\n";
  }
  const auto with_bars = std::count_if(drawn.begin(), drawn.end(), [](const PlotSeries* s) { return HasErrorBars(*s); });
  if (with_bars < 2) return layout;
  double slot = -(static_cast<double>(with_bars) - 1) / 2;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    if (!HasErrorBars(*drawn[i])) continue;
    const double shift = slot++ * span * kDodgeShare;
    if (shift == 0) continue;
    layout.columns[i] = log_x ? "($1*" + Short(std::pow(10.0, shift)) + ")"
                              : "($1" + std::string(shift > 0 ? "+" : "") + Short(shift) + ")";
  }
  return layout;
}

}  // namespace qorvlab
