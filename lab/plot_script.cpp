#include "lab/plot_script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "lab/plot_x_axis.h"

namespace qorvlab {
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

// Point types that differ in shape and fill (cairo and svg numbering), so that a curve drawn
// over another leaves the other's points visible.
constexpr int kPointTypes[] = {7, 4, 9, 12, 5, 6, 11, 8, 13, 10};
constexpr std::size_t kDensePoints = 60;

// Two series on the same drawable points.
bool SamePoints(const PlotSeries& a, const PlotSeries& b) {
  if (a.x != b.x || a.y.size() != b.y.size()) return false;
  for (std::size_t i = 0; i < a.y.size(); ++i) {
    if (!(a.y[i] == b.y[i] || (std::isnan(a.y[i]) && std::isnan(b.y[i])))) return false;
  }
  return true;
}

// The style and key entry of each drawn series: curves by turn through the colours and point
// types; dashed levels in their curve's colour.
std::vector<std::string> SeriesStyles(const PlotFigure& figure, const std::vector<const PlotSeries*>& drawn) {
  std::vector<int> linetype(figure.series.size(), 0);
  int curves = 0;
  for (std::size_t i = 0; i < figure.series.size(); ++i) {
    if (!figure.series[i].dashed) linetype[i] = ++curves;  // an empty curve keeps its colour unused
  }
  std::vector<std::string> styles;
  for (std::size_t d = 0; d < drawn.size(); ++d) {
    const PlotSeries& s = *drawn[d];
    const std::size_t i = static_cast<std::size_t>(&s - figure.series.data());
    std::string title = s.title;
    for (std::size_t e = 0; e < d; ++e) {
      if (drawn[e]->dashed == s.dashed && SamePoints(*drawn[e], s)) {
        title += " (same points as " + drawn[e]->title + ")";
        break;
      }
    }
    if (s.dashed) {
      const int of = s.colour_of && *s.colour_of < linetype.size() ? linetype[*s.colour_of] : 0;
      styles.push_back(" with lines linetype " + std::to_string(of ? of : -1) + " dashtype 2 title " +
                       GnuplotQuoted(title));
    } else {
      const int type = kPointTypes[(linetype[i] - 1) % std::size(kPointTypes)];
      // Markers on a long curve (a picture per point) would bury the line: every tenth.
      const std::string every = s.x.size() > kDensePoints ? " pointinterval 10" : "";
      styles.push_back((HasErrorBars(s) ? " with yerrorlines" : " with linespoints") + std::string(" linetype ") +
                       std::to_string(linetype[i]) + " pointtype " + std::to_string(type) + every + " title " +
                       GnuplotQuoted(title));
    }
  }
  return styles;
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
  const std::vector<std::string> styles = SeriesStyles(figure, drawn);
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    gp += i == 0 ? "plot " : ", \\\n     ";
    gp += data + " index " + std::to_string(i) + " using " + x_axis.columns[i] +
          (HasErrorBars(*drawn[i]) && !drawn[i]->dashed ? ":2:3:4" : ":2") + styles[i];
  }
  gp += "\n\n";
  gp += "set terminal svg " + std::string(kTerminalOptions) + "\n";
  gp += "set output " + GnuplotQuoted(name + ".svg") + "\n";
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

}  // namespace qorvlab
