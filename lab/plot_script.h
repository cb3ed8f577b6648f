// A plot described as data, written as a gnuplot data file and a script that a user can
// read, restyle and run again.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qorv {

// One curve. y_low and y_high, when not empty, hold one bound per point and are drawn as
// error bars.
struct PlotSeries {
  std::string title;
  std::vector<double> x, y, y_low, y_high;
};

struct PlotSpec {
  std::string title, x_label, y_label;
  bool log_x = false;
  std::vector<PlotSeries> series;
};

// The text of name.gp: draws name.png and name.svg from name.dat, all named relative to the
// script's folder.
std::string PlotScript(const PlotSpec& spec, const std::string& name);

// The text of name.dat: one block per series, separated by two blank lines (gnuplot's index).
std::string PlotData(const PlotSpec& spec);

// A gnuplot string literal holding text as it is: single quotes, in which nothing but a
// doubled quote is special; line breaks become spaces.
std::string GnuplotQuoted(const std::string& text);

// Writes folder/name.dat and folder/name.gp; throws std::runtime_error naming the file when
// one cannot be written.
void WritePlotFiles(const PlotSpec& spec, const std::filesystem::path& folder, const std::string& name);

}  // namespace qorv
