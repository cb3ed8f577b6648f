// A plot described as data, written as a gnuplot data file and a script that a user can
// read, restyle and run again.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qorvlab {

// One curve: y against x. y_low and y_high, when not empty, hold one bound per point and are
// drawn as error bars. A NaN or infinite value is a point gnuplot leaves out.
//
// A curve gets the next colour and point type of the script's lists (an empty one too, so
// that a curve keeps its colour from plot to plot), and two curves on the same points stay
// apart; a dashed one is a level to read the curves against (a clean
// score, zero), drawn without points in the colour of series `colour_of` (an index into the
// figure's series) or in black.
struct PlotSeries {
  std::string title;
  std::vector<double> x, y, y_low, y_high;
  bool dashed = false;
  std::optional<std::size_t> colour_of = std::nullopt;
};

// With log_x, points at x <= 0 cannot be drawn (gnuplot skips them).
struct PlotFigure {
  std::string title, x_label, y_label;
  bool log_x = false;
  std::vector<PlotSeries> series;
};

// The text of name.dat: one block per series that has points, in order, separated by two
// blank lines (gnuplot's `index`); columns x, y and, with error bars, y_low and y_high.
std::string PlotData(const PlotFigure& figure);

// The text of name.gp: draws name.png and name.svg from name.dat, all named relative to the
// script's folder. A curve whose points are those of an earlier one says so in its key entry
// ("dp4 (same points as gob1)"), since it is drawn over it.
std::string PlotScript(const PlotFigure& figure, const std::string& name);

// A gnuplot string literal that holds text as it is: single quotes, inside which gnuplot
// expands nothing (no backquotes, macros or escapes) and a quote is written twice. Line
// breaks and other control characters become spaces, since a command ends at a line break.
std::string GnuplotQuoted(const std::string& text);

// Writes folder/name.dat and folder/name.gp, creating the folder. Throws std::invalid_argument
// when name is not a plain file name, a series' columns differ in length or no series has a
// point; std::runtime_error naming the file when one cannot be written.
void WritePlotFiles(const PlotFigure& figure, const std::filesystem::path& folder, const std::string& name);

}  // namespace qorvlab
