#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "lab/plot_script.h"
#include "support/program_run.h"

namespace qorvlab {
namespace {

// One curve with error bars, one without points and one without bars. The empty curve sits in the
// middle on purpose of the numbering: "clean" is the third series but must become data block 1.
PlotFigure SmallFigure() {
  PlotFigure figure;
  figure.title = "foreman: PSNR against bit error rate";
  figure.x_label = "bit error rate";
  figure.y_label = "PSNR Y (dB)";
  figure.log_x = true;
  // The lists are x, y, y_low and y_high; the first point comes out as the row "1e-04 31.25 30.5
  // 32".
  figure.series.push_back({"-g 1", {1e-4, 1e-3}, {31.25, 24.5}, {30.5, 22.75}, {32, 26.25}});
  figure.series.push_back({"empty", {}, {}, {}, {}});
  // A NAN is kept as a row reading NaN, so the point is not dropped from the data.
  figure.series.push_back({"clean", {1e-4, 1e-3}, {35.5, NAN}, {}, {}});
  return figure;
}

// Two blank lines part the blocks because gnuplot's `index` counts blocks by them. A series
// without points gets no block at all, and one without bounds gets two columns in place of four.
TEST(PlotFiles, DataHasOneBlockPerSeriesWithPoints) {
  EXPECT_EQ(PlotData(SmallFigure()),
            "# -g 1\n"
            "# x y y_low y_high\n"
            "1e-04 31.25 30.5 32\n"
            "0.001 24.5 22.75 26.25\n"
            "\n\n"
            "# clean\n"
            "# x y\n"
            "1e-04 35.5\n"
            "0.001 NaN\n");
}

TEST(PlotFiles, ScriptDrawsPngAndSvgFromTheDataBesideIt) {
  EXPECT_EQ(PlotScript(SmallFigure(), "psnr_rate"),
            "# foreman: PSNR against bit error rate\n"
            "# Draws psnr_rate.png and psnr_rate.svg from psnr_rate.dat (one block per curve).\n"
            "# Restyle it here, then run `gnuplot psnr_rate.gp` in this folder.\n"
            "\n"
            "set title 'foreman: PSNR against bit error rate'\n"
            "set xlabel 'bit error rate'\n"
            "set ylabel 'PSNR Y (dB)'\n"
            "set logscale x\n"
            "set format x '%g'\n"
            "set grid\n"
            "set key outside below\n"
            "set pointsize 1.2\n"
            "set autoscale fix\n"
            "set offsets graph 0.04, graph 0.04, graph 0.05, graph 0.05\n"
            "\n"
            "set terminal pngcairo size 960,640 noenhanced font 'Sans,11' linewidth 1.5\n"
            "set output 'psnr_rate.png'\n"
            "plot 'psnr_rate.dat' index 0 using 1:2:3:4 with yerrorlines linetype 1 pointtype 7 title '-g 1', \\\n"
            "     'psnr_rate.dat' index 1 using 1:2 with linespoints linetype 3 pointtype 9 title 'clean'\n"
            "\n"
            "set terminal svg size 960,640 noenhanced font 'Sans,11' linewidth 1.5\n"
            "set output 'psnr_rate.svg'\n"
            "replot\n"
            "unset output\n");
}

// Curves with error bars at one x are set apart symmetrically (by a factor on a log axis, a
// share of the x span on a linear one); a curve without bars stays where it is, and a plot of
// one x value gets a range around it.
TEST(PlotFiles, CurvesWithErrorBarsAreSetApart) {
  // The expected offsets come from a step of 0.008 of the x span. On the log axis that is 0.008 *
  // 2 decades = 0.016. On the linear one it is 0.008 * 0.0099 = 7.92e-05, so two curves move
  // 3.96e-05 each way. A lone x of 5 gets the range 2.5 to 7.5, span 5, step 0.04 and so 0.02 each
  // way.
  const PlotSeries a = {"a", {1e-4, 1e-2}, {30, 25}, {29, 24}, {31, 26}};
  const PlotSeries b = {"b", {1e-4, 1e-2}, {31, 27}, {30, 26}, {32, 28}};
  const PlotSeries c = {"c", {1e-4, 1e-2}, {33, 29}, {32, 28}, {34, 30}};
  const PlotSeries plain = {"clean", {1e-4, 1e-2}, {35, 35}, {}, {}};
  const PlotSeries one_x = {"a", {5}, {30}, {29}, {31}};
  const PlotSeries one_x_too = {"b", {5}, {31}, {30}, {32}};
  const struct {
    const char* what;
    bool log_x;
    std::vector<PlotSeries> series;
    std::vector<const char*> using_x;  // the x column of each series in the plot command
    const char* range;                 // a set xrange line, or "" for none
  } cases[] = {
      // Two decades: a step of 0.016 decade, a factor of 10^0.016 either side of the middle.
      {"log, three with bars", true, {a, plain, b, c}, {"($1*0.9638)", "1", "1", "($1*1.038)"}, ""},
      {"log, one with bars", true, {a, plain}, {"1", "1"}, ""},
      {"linear", false, {a, b}, {"($1-3.96e-05)", "($1+3.96e-05)"}, ""},
      {"one x value", false, {one_x, one_x_too}, {"($1-0.02)", "($1+0.02)"}, "set xrange [2.5:7.5]\n"},
  };
  // The loop variable hides the series c declared above, which is only used to fill the table.
  for (const auto& c : cases) {
    PlotFigure figure{"t", "x", "y", c.log_x, c.series};
    const std::string script = PlotScript(figure, "p");
    // Series position and block index agree here because each series in these cases has points.
    for (std::size_t i = 0; i < c.using_x.size(); ++i)
      EXPECT_NE(script.find("index " + std::to_string(i) + " using " + c.using_x[i] + ":2"), std::string::npos)
          << c.what << ", series " << i << "\n" << script;
    // Checked in both directions: a range line where none is expected fails too.
    EXPECT_EQ(script.find("set xrange") != std::string::npos, *c.range != 0) << c.what;
    if (*c.range) {
      EXPECT_NE(script.find(c.range), std::string::npos) << c.what << "\n" << script;
    }
  }
}

// Curves take the colours and point types by turn (an empty one keeps its turn); a dashed
// level takes its curve's colour, or black; a curve on the points of an earlier one says so;
// a long curve has markers on every tenth point only.
TEST(PlotFiles, DashedLevelsColoursAndCurvesOnTheSamePoints) {
  PlotFigure figure{"t", "x", "y", false, {}};
  figure.series.push_back({"zero", {1, 2}, {0, 0}, {}, {}, true});
  figure.series.push_back({"a", {1, 2}, {30, 25}, {29, 24}, {31, 26}});
  figure.series.push_back({"none", {}, {}, {}, {}});
  figure.series.push_back({"b", {1, 2}, {30, 25}, {28, 23}, {32, 27}});
  figure.series.push_back({"a clean", {1, 2}, {35, 35}, {}, {}, true, 1});
  figure.series.push_back({"c", {1, 2}, {30, 25.5}, {}, {}});
  PlotSeries pictures{"pictures", {}, {}, {}, {}};  // a point per picture: markers on every tenth
  for (int i = 0; i < 61; ++i) {
    pictures.x.push_back(i);
    pictures.y.push_back(30);
  }
  figure.series.push_back(pictures);
  const std::string script = PlotScript(figure, "p");
  for (const char* entry : {
           " using 1:2 with lines linetype -1 dashtype 2 title 'zero', ",
           ":2:3:4 with yerrorlines linetype 1 pointtype 7 title 'a', ",
           ":2:3:4 with yerrorlines linetype 3 pointtype 9 title 'b (same points as a)', ",
           " using 1:2 with lines linetype 1 dashtype 2 title 'a clean', ",
           " using 1:2 with linespoints linetype 4 pointtype 12 title 'c', ",
           " using 1:2 with linespoints linetype 5 pointtype 5 pointinterval 10 title 'pictures'\n",
       }) {
    EXPECT_NE(script.find(entry), std::string::npos) << entry << "\n" << script;
  }
}

// Gnuplot expands backquotes, macros and backslash escapes outside single quotes and runs
// system(); inside them only a doubled quote means anything, and a line break would end the
// command.
TEST(PlotFiles, QuotingKeepsTextAsItIs) {
  // A backslash stays single even just before the closing quote, since single quotes give it no
  // meaning. Line breaks and tabs turn into one space each, so "\r\t" leaves two spaces.
  const struct {
    const char* text;
    const char* quoted;
  } cases[] = {
      {"plain", "'plain'"},
      {"", "''"},
      {"it's", "'it''s'"},
      {"a\\b\\", "'a\\b\\'"},
      {"x' . system('rm -rf ~') . '", "'x'' . system(''rm -rf ~'') . '''"},
      {"`id` @GPVAL_TERM \"q\"", "'`id` @GPVAL_TERM \"q\"'"},
      {"two\nlines\r\tend", "'two lines  end'"},
  };
  for (const auto& c : cases) EXPECT_EQ(GnuplotQuoted(c.text), c.quoted) << c.text;
}

// Names that are empty, mean a folder or contain a slash are refused, as are figures whose lists
// do not fit together.
TEST(PlotFiles, RefusesBadNamesAndShapes) {
  qorv_test::ScratchDir dir;
  for (const char* name : {"", ".", "..", "sub/plot"})
    EXPECT_THROW(WritePlotFiles(SmallFigure(), dir.path(), name), std::invalid_argument) << name;

  PlotFigure uneven = SmallFigure();
  // Leaves one upper bound for two points.
  uneven.series[0].y_high.pop_back();
  EXPECT_THROW(WritePlotFiles(uneven, dir.path(), "p"), std::invalid_argument);
  PlotFigure short_y = SmallFigure();
  // The "clean" curve has no bounds, so here it is y against x alone that differs, one value to
  // two.
  short_y.series[2].y.pop_back();
  EXPECT_THROW(WritePlotFiles(short_y, dir.path(), "p"), std::invalid_argument);
  PlotFigure nothing = SmallFigure();
  // A single empty series is fine beside others, but a figure with no point anywhere has nothing
  // to plot.
  nothing.series = {{"empty", {}, {}, {}, {}}};
  EXPECT_THROW(WritePlotFiles(nothing, dir.path(), "p"), std::invalid_argument);
  // The folder is still empty after all the refusals, so the checks must come before the first
  // write; a half-written pair would show up here.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(PlotFiles, WritesBothFilesIntoANewFolder) {
  qorv_test::ScratchDir dir;
  // Neither `plots` nor `foreman` exists yet, so both levels have to be created.
  const std::filesystem::path folder = dir / "plots/foreman";
  WritePlotFiles(SmallFigure(), folder, "psnr_rate");
  EXPECT_EQ(qorv_test::ReadWholeFile(folder / "psnr_rate.dat"), PlotData(SmallFigure()));
  EXPECT_EQ(qorv_test::ReadWholeFile(folder / "psnr_rate.gp"), PlotScript(SmallFigure(), "psnr_rate"));
}

TEST(PlotFiles, UnwritableFolderNamesTheFile) {
  qorv_test::ScratchDir dir;
  // A regular file in the folder's place makes the write fail whatever rights the user has, root
  // included.
  const std::filesystem::path blocker = dir / "file";
  { std::ofstream(blocker) << "x"; }
  try {
    WritePlotFiles(SmallFigure(), blocker, "p");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    // The handler also takes std::filesystem::filesystem_error, which derives from
    // std::runtime_error; either way the text must name the path.
    EXPECT_NE(std::string(e.what()).find(blocker.string()), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace qorvlab
