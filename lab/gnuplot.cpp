#include "lab/gnuplot.h"

namespace qorv {

GnuplotResult RenderPlot(const std::filesystem::path&) { return {false, false, "not implemented yet"}; }

}  // namespace qorv
