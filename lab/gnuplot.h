// Runs gnuplot on a script written by WritePlotFiles.
#pragma once

#include <filesystem>
#include <string>

namespace qorvlab {

// The message given when gnuplot is not on PATH.
inline constexpr const char* kGnuplotMissing =
    "gnuplot not found: install it (Debian: apt-get install gnuplot-nox) to draw the plots; the tables are written";

// ran: gnuplot ran the script and exited 0. available: false only when gnuplot is not on
// PATH. message: why it did not run, or what gnuplot printed (its warnings) when it did;
// empty after a quiet run.
struct GnuplotResult {
  bool ran;
  bool available;
  std::string message;
};

// Runs gnuplot on the script in the script's folder, so its relative file names hold; no
// shell is involved (the program and its one argument go to the system as they are).
// Standard input is /dev/null, so a `pause` in a restyled script cannot wait for ever.
GnuplotResult RenderPlot(const std::filesystem::path& script);

}  // namespace qorvlab
