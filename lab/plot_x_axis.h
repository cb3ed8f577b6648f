// Where the curves of a plot sit along x: curves with error bars at the same x are set a
// little apart so that their bars do not hide each other, and a plot of one x value gets a
// range around it.
#pragma once

#include <string>
#include <vector>

#include "lab/plot_script.h"

namespace qorvlab {

inline bool HasErrorBars(const PlotSeries& s) { return !s.y_low.empty(); }

struct XAxisLayout {
  std::vector<std::string> columns;  // per series: the gnuplot `using` x column, "1" or an expression
  std::string range;                 // a `set xrange` line, or empty for gnuplot's own range
};

XAxisLayout LayOutXAxis(const std::vector<const PlotSeries*>& drawn, bool log_x);

}  // namespace qorvlab
