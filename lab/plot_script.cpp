#include "lab/plot_script.h"

namespace qorv {

std::string GnuplotQuoted(const std::string& text) { return "'" + text + "'"; }
std::string PlotData(const PlotSpec&) { return {}; }
std::string PlotScript(const PlotSpec&, const std::string&) { return {}; }
void WritePlotFiles(const PlotSpec&, const std::filesystem::path&, const std::string&) {}

}  // namespace qorv
