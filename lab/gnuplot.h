// Runs gnuplot on a script written by WritePlotFiles.
#pragma once

#include <filesystem>
#include <string>

namespace qorv {

// ran: gnuplot ran and exited 0. available: gnuplot was found on PATH. message: what went
// wrong (empty on success).
struct GnuplotResult {
  bool ran;
  bool available;
  std::string message;
};

// Runs `gnuplot NAME.gp` in the script's folder, without a shell, and waits for it.
GnuplotResult RenderPlot(const std::filesystem::path& script);

}  // namespace qorv
