/*
 * Calls RenderPlot on scripts in scratch folders and checks the result's flags and message, plus
 * the images themselves where drawing succeeds. Two tests use WritePlotFiles for the script, one
 * writes a faulty script by hand and one names a script that does not exist. Tests that need a
 * real gnuplot look for it on PATH first and skip without it, while the missing-gnuplot test swaps
 * PATH for its own scope.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>

#include "lab/gnuplot.h"
#include "lab/plot_script.h"
#include "support/program_run.h"

namespace qorvlab {
namespace {

bool GnuplotOnPath() {
  const char* path = getenv("PATH");
  if (!path) return false;
  std::string list = path;
  // For "/a:/b" the entries end at 2 and 5: the second find gives npos, which min cuts to the
  // size, and start becomes 6, past the size, which ends the loop.
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    if (access((list.substr(start, end - start) + "/gnuplot").c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// PATH set for one scope; the test's own value comes back after it.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& value) {
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    if (const char* outer = getenv("PATH")) kept_ = outer;
    setenv("PATH", value.c_str(), 1);
  }
  ~ScopedPath() {
    if (kept_)
      setenv("PATH", kept_->c_str(), 1);
    else
      unsetenv("PATH");
  }
  ScopedPath(const ScopedPath&) = delete;
  ScopedPath& operator=(const ScopedPath&) = delete;

 private:
  // Empty when PATH was not set at all, so that the destructor unsets it instead of leaving an
  // empty value.
  std::optional<std::string> kept_;
};

// A study's plot with titles written to break out of their quotes: it renders, and none of
// the commands in them runs.
TEST(RenderPlot, DrawsPngAndSvgAndRunsNothingFromTitles) {
  if (!GnuplotOnPath()) GTEST_SKIP() << "gnuplot is not installed";
  qorv_test::ScratchDir dir;
  PlotFigure figure;
  figure.title = "qcif' . system('touch injected_title') . '";
  figure.x_label = "bit error rate `touch injected_label`";
  figure.y_label = "PSNR Y (dB)\nsystem('touch injected_line')";
  figure.log_x = true;
  figure.series.push_back({"defaults", {1e-5, 1e-4, 1e-3}, {34.1, 30.2, 22.4}, {33.5, 28.9, 20.1}, {34.7, 31.5, 24.7}});
  figure.series.push_back({"-9 4 '\\", {1e-5, 1e-4, 1e-3}, {34.0, 32.4, 27.9}, {33.6, 31.6, 26.2}, {34.4, 33.2, 29.6}});
  WritePlotFiles(figure, dir.path(), "rate");

  const GnuplotResult result = RenderPlot(dir / "rate.gp");
  EXPECT_TRUE(result.ran) << result.message;
  EXPECT_TRUE(result.available);
  EXPECT_EQ(qorv_test::ReadWholeFile(dir / "rate.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_NE(qorv_test::ReadWholeFile(dir / "rate.svg").find("<svg"), std::string::npos);
  // The script names its outputs without a folder and they were found in dir, so a file touched by
  // an injected command would land there too.
  for (const char* name : {"injected_title", "injected_label", "injected_line"})
    EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
}

TEST(RenderPlot, MissingGnuplotSaysWhatToInstall) {
  qorv_test::ScratchDir dir;
  WritePlotFiles({"t", "x", "y", false, {{"a", {1}, {2}, {}, {}}}}, dir.path(), "p");
  const std::filesystem::path empty_bin = dir / "bin";
  std::filesystem::create_directory(empty_bin);
  // The folder exists but holds no program, so the lookup fails even on a machine with gnuplot
  // installed.
  const ScopedPath path(empty_bin.string());
  const GnuplotResult result = RenderPlot(dir / "p.gp");
  EXPECT_FALSE(result.ran);
  EXPECT_FALSE(result.available);
  EXPECT_EQ(result.message,
            "gnuplot not found: install it (Debian: apt-get install gnuplot-nox) to draw the plots; the tables are written");
}

TEST(RenderPlot, FailingScriptReportsGnuplotsError) {
  if (!GnuplotOnPath()) GTEST_SKIP() << "gnuplot is not installed";
  qorv_test::ScratchDir dir;
  { std::ofstream(dir / "broken.gp") << "set terminal pngcairo\nset output 'b.png'\nplot 'no_such.dat'\n"; }
  const GnuplotResult result = RenderPlot(dir / "broken.gp");
  EXPECT_FALSE(result.ran);
  EXPECT_TRUE(result.available);
  EXPECT_NE(result.message.find("gnuplot failed on " + (dir / "broken.gp").string() + " (exit status 1)"),
            std::string::npos)
      << result.message;
  EXPECT_NE(result.message.find("no_such.dat"), std::string::npos) << result.message;
}

// There is no skip here: the message has to name the script whether or not gnuplot is installed.
TEST(RenderPlot, MissingScriptIsNamed) {
  qorv_test::ScratchDir dir;
  const GnuplotResult result = RenderPlot(dir / "none.gp");
  EXPECT_FALSE(result.ran);
  EXPECT_EQ(result.message, "no plot script " + (dir / "none.gp").string());
}

}  // namespace
}  // namespace qorvlab
