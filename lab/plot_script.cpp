/*
 * Turns a figure into two texts, a gnuplot data file and the script that draws it, and writes
 * both. Data and script take their curves from the same filtered list, so block i of the data is
 * the one the script addresses as index i; a change to the filter or its order must reach both.
 * Writing checks the name and the series first, then builds both texts, and only then opens the
 * files.
 */
#include "lab/plot_script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "lab/plot_x_axis.h"

namespace qorv {
namespace {

// Picture size and font of both terminals; the script names them once so that a restyle
// touches one line.
constexpr const char* kTerminalOptions = "size 960,640 noenhanced font 'Sans,11' linewidth 1.5";

void CheckSeries(const PlotSeries& s) {
  const std::size_t n = s.x.size();
  // Bounds come as a pair or not at all, which is why HasErrorBars can look at y_low alone.
  const bool bars_fit = (s.y_low.empty() && s.y_high.empty()) || (s.y_low.size() == n && s.y_high.size() == n);
  if (s.y.size() != n || !bars_fit)
    throw std::invalid_argument("plot series '" + s.title + "': x, y and the error bounds differ in length");
}

// The series that are drawn: those with points (an empty block would shift gnuplot's index).
std::vector<const PlotSeries*> DrawnSeries(const PlotFigure& figure) {
  std::vector<const PlotSeries*> drawn;
  for (const PlotSeries& s : figure.series) {
    // Checked before the skip, so a series with y values but no x throws instead of vanishing. The
    // list points into figure.series and must not outlive the figure.
    CheckSeries(s);
    if (!s.x.empty()) drawn.push_back(&s);
  }
  return drawn;
}

// Shortest text that reads back as the same double, whatever the C locale says.
std::string Number(double value) {
  if (!std::isfinite(value)) return "NaN";
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// Text for a comment line: no line breaks.
std::string OneLine(std::string text) {
  // The cast keeps UTF-8 bytes from 0x80 up out of the test; as signed chars they would be
  // negative and turn into spaces.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return text;
}

}  // namespace

std::string GnuplotQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : OneLine(text)) {
    if (c == '\'') quoted += '\'';
    quoted += c;
  }
  return quoted + "'";
}

std::string PlotData(const PlotFigure& figure) {
  std::string data;
  bool first = true;
  for (const PlotSeries* s : DrawnSeries(figure)) {
    // The last row already ended its line, so these two breaks leave exactly the two blank lines
    // that start a new index.
    if (!first) data += "\n\n";
    first = false;
    data += "# " + OneLine(s->title) + (HasErrorBars(*s) ? "\n# x y y_low y_high\n" : "\n# x y\n");
    for (std::size_t i = 0; i < s->x.size(); ++i) {
      data += Number(s->x[i]) + " " + Number(s->y[i]);
      if (HasErrorBars(*s)) data += " " + Number(s->y_low[i]) + " " + Number(s->y_high[i]);
      data += "\n";
    }
  }
  return data;
}

std::string PlotScript(const PlotFigure& figure, const std::string& name) {
  const std::string data = GnuplotQuoted(name + ".dat");
  const std::vector<const PlotSeries*> drawn = DrawnSeries(figure);
  const XAxisLayout x_axis = LayOutXAxis(drawn, figure.log_x);
  std::string gp;
  gp += "# " + OneLine(figure.title) + "\n";
  gp += "# Draws " + name + ".png and " + name + ".svg from " + name + ".dat (one block per curve).\n";
  gp += "# Restyle it here, then run `gnuplot " + name + ".gp` in this folder.\n\n";
  gp += "set title " + GnuplotQuoted(figure.title) + "\n";
  gp += "set xlabel " + GnuplotQuoted(figure.x_label) + "\n";
  gp += "set ylabel " + GnuplotQuoted(figure.y_label) + "\n";
  if (figure.log_x) gp += "set logscale x\nset format x '%g'\n";
  gp += "set grid\n";
  gp += "set key outside below\n";
  gp += "set pointsize 1.2\n";
  gp += "set autoscale fix\n";
  gp += "set offsets graph 0.04, graph 0.04, graph 0.05, graph 0.05\n";
  gp += x_axis.range + "\n";
  gp += "set terminal pngcairo " + std::string(kTerminalOptions) + "\n";
  gp += "set output " + GnuplotQuoted(name + ".png") + "\n";
  if (x_axis.columns != std::vector<std::string>(drawn.size(), "1"))
    gp += "# The curves with error bars are set slightly apart in x so that their bars stay visible.\n";
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    // Later curves continue the same plot command over a backslash line break, since a second plot
    // command would start a new picture.
    gp += i == 0 ? "plot " : ", \\\n     ";
    gp += data + " index " + std::to_string(i) +
          " using " + x_axis.columns[i] + (HasErrorBars(*drawn[i]) ? ":2:3:4 with yerrorlines" : ":2 with linespoints");
    gp += " title " + GnuplotQuoted(drawn[i]->title);
  }
  gp += "\n\n";
  gp += "set terminal svg " + std::string(kTerminalOptions) + "\n";
  gp += "set output " + GnuplotQuoted(name + ".svg") + "\n";
  // replot repeats the whole plot command on the SVG terminal; unset output then closes the file
  // so that it is complete.
  gp += "replot\n";
  gp += "unset output\n";
  return gp;
}

void WritePlotFiles(const PlotFigure& figure, const std::filesystem::path& folder, const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
    throw std::invalid_argument("plot name '" + name + "' is not a plain file name");
  if (DrawnSeries(figure).empty()) throw std::invalid_argument("plot '" + name + "' has no point to draw");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw std::runtime_error("cannot create the folder " + folder.string() + ": " + error.message());
  // Both texts exist before a file is opened, so an exception while building them leaves earlier
  // files as they were.
  const struct {
    std::filesystem::path path;
    std::string text;
  } files[] = {{folder / (name + ".dat"), PlotData(figure)}, {folder / (name + ".gp"), PlotScript(figure, name)}};
  for (const auto& file : files) {
    std::ofstream out(file.path, std::ios::binary | std::ios::trunc);
    out << file.text;
    // Closing flushes the buffer, so a full disk shows in the stream state tested next.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.path.string());
  }
}

}  // namespace qorv
