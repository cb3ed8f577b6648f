/*
 * Turns a study's summary cells into plot figures, writes their files and has them rendered.
 * WriteStudyPlots first collects named figures: scores against channel rate, differences to the
 * reference mode, one trial's pictures beside its clean run, and PSNR against bit rate. Only then
 * does it write and render them in that order. The builders find their data in two ways: RatePlot
 * and PairedPlot search the cells by encode and channel, while RatePsnrPlot computes a cell's
 * index and so depends on the order of `cells`.
 */
#include "lab/runner/study_plots.h"

#include <algorithm>
#include <cmath>

#include "lab/gnuplot.h"
#include "lab/plot_script.h"
#include "lab/runner/channel_model.h"
#include "lab/runner/shell_words.h"
#include "lab/runner/study_tables.h"

namespace qorvlab {
namespace {

std::string SeriesTitle(const Study& study, const EncodeJob& encode) {
  const std::string point = PointName(study.modes[encode.mode].points[encode.point]);
  return study.modes[encode.mode].name + (point.empty() ? "" : " " + point);
}

// An interval bound that is NaN falls back to the mean, so the point keeps its place with an error
// bar of no length on that side. The four vectors grow together and stay equally long.
void AddPoint(PlotSeries& series, double x, const qorv::base::SampleSummary& summary) {
  series.x.push_back(x);
  series.y.push_back(summary.mean);
  series.y_low.push_back(std::isnan(summary.ci95_low) ? summary.mean : summary.ci95_low);
  series.y_high.push_back(std::isnan(summary.ci95_high) ? summary.mean : summary.ci95_high);
}

// A score the plots draw: its axis, its file prefix, and where a cell keeps it.
struct Score {
  const char* name;    // "PSNR-Y"
  const char* axis;    // "PSNR-Y (dB)"
  const char* prefix;  // file names
  // Pointers to members: RatePlot and PairedPlot read the score through them, so one function
  // draws both PSNR and SSIM, and a further score needs only a row in kScores.
  qorv::base::SampleSummary SummaryCell::*cell;
  PairedFigure PairedCell::*pair;
};
constexpr Score kScores[] = {{"PSNR-Y", "PSNR-Y (dB)", "psnr", &SummaryCell::psnr, &PairedCell::psnr},
                             {"SSIM-Y", "SSIM-Y", "ssim", &SummaryCell::ssim, &PairedCell::ssim}};

// Whose clean score a level is: "every mode" (at a point) when all modes share it, else their
// names, so that a key of many curves stays short.
std::string LevelTitle(const Study& study, const JobList& jobs, const std::vector<std::size_t>& encodes) {
  // `encodes` must not be empty; the first one's point is what the others are held against.
  const std::size_t point = jobs.encodes[encodes.front()].point;
  bool every = encodes.size() == study.modes.size();
  for (std::size_t e : encodes) every = every && jobs.encodes[e].point == point;
  // With two modes the names are written out even when both share the level. With three modes,
  // three encodes at the same point give "every mode" and the point's name, while two of them give
  // their two titles joined by a comma.
  if (every && study.modes.size() > 2) {
    const std::string name = PointName(study.modes[jobs.encodes[encodes.front()].mode].points[point]);
    return "every mode" + (name.empty() ? "" : " " + name);
  }
  std::string title;
  for (std::size_t e : encodes) title += (title.empty() ? "" : ", ") + SeriesTitle(study, jobs.encodes[e]);
  return title;
}

// A score against the channel's rate: one curve per encode of the sequence, and each clean
// score as a dashed level in its curve's colour (one line for the modes that share it).
PlotFigure RatePlot(const Study& study, const JobList& jobs, const std::vector<SummaryCell>& cells,
                          std::size_t sequence, std::size_t channel, const Score& score) {
  const ChannelEntry& entry = study.channels[channel];
  PlotFigure figure{study.sequences[sequence].name + ": " + score.name + " over channel " + entry.name +
                              " (mean over the seeds, Student t 95 %; dashed: clean)",
                          ModelOf(entry).rate_title, score.axis, entry.generator == Generator::kZekra, {}};
  struct Level {
    double score;
    std::size_t series;                // the first curve's, whose colour the line takes
    std::vector<std::size_t> encodes;  // the encodes whose clean score it is
  };
  // Clean scores seen so far, each once. Three encodes with clean scores 35.2, 35.2 and 34.8 give
  // two levels: 35.2 with series 0 and the first two encodes, 34.8 with series 2 and the third.
  // Their dashed lines then become series 3 and 4.
  std::vector<Level> levels;
  for (std::size_t e = 0; e < jobs.encodes.size(); ++e) {
    if (jobs.encodes[e].sequence != sequence) continue;
    PlotSeries series{SeriesTitle(study, jobs.encodes[e]), {}, {}, {}, {}};
    double clean = NAN;
    for (const SummaryCell& cell : cells) {
      if (cell.encode != e) continue;
      // A cell without a channel is the encode's clean run; it gives the level, not a point of the
      // curve.
      if (!cell.channel) {
        clean = (cell.*score.cell).mean;
      } else if (cell.channel == channel && cell.trials) {
        AddPoint(series, entry.rates[*cell.rate], cell.*score.cell);
      }
    }
    // Added even when it has no points, so that a curve's position depends only on the encodes of
    // the sequence and not on which results are in.
    figure.series.push_back(series);
    // A NaN equals nothing, itself included, so it would open a level of its own for each encode.
    // An encode without points on this channel has no curve for a level to go with.
    if (std::isnan(clean) || series.x.empty()) continue;
    std::size_t level = 0;
    while (level < levels.size() && levels[level].score != clean) ++level;
    if (level == levels.size()) levels.push_back({clean, figure.series.size() - 1, {}});
    levels[level].encodes.push_back(e);
  }
  // The dashed lines run from the lowest to the highest rate, which need not be the first and last
  // in the list. The channel must have at least one rate, since both iterators are dereferenced.
  const auto [low, high] = std::minmax_element(entry.rates.begin(), entry.rates.end());
  // Appended after the curves, so that the series indexes stored in the levels still point at
  // them.
  for (const Level& level : levels) {
    PlotSeries line{"clean: " + LevelTitle(study, jobs, level.encodes), {*low, *high}, {level.score, level.score},
                          {}, {}};
    line.dashed = true;
    line.colour_of = level.series;
    figure.series.push_back(line);
  }
  return figure;
}

// Each mode's seed-by-seed difference to the reference against the rate, with the bootstrap
// interval, over a dashed zero.
PlotFigure PairedPlot(const Study& study, const JobList& jobs, const std::vector<PairedCell>& pairs,
                            std::size_t sequence, std::size_t channel, const Score& score) {
  const ChannelEntry& entry = study.channels[channel];
  PlotFigure figure{study.sequences[sequence].name + ": " + score.name + " difference to " +
                              study.modes[study.reference].name + ", seed by seed, over channel " + entry.name +
                              " (mean, bootstrap 95 %)",
                          ModelOf(entry).rate_title, std::string("difference in ") + score.axis,
                          entry.generator == Generator::kZekra, {}};
  const auto [low, high] = std::minmax_element(entry.rates.begin(), entry.rates.end());
  PlotSeries zero{"no difference", {*low, *high}, {0, 0}, {}, {}};
  zero.dashed = true;
  figure.series.push_back(zero);
  for (std::size_t e = 0; e < jobs.encodes.size(); ++e) {
    if (jobs.encodes[e].sequence != sequence) continue;
    // The reference's own curve stays empty: each mode keeps the colour of the other plots.
    PlotSeries series{SeriesTitle(study, jobs.encodes[e]), {}, {}, {}, {}};
    for (const PairedCell& pair : pairs) {
      if (pair.encode != e || pair.channel != channel || !pair.pairs) continue;
      // The interval is the bootstrap's, not the one in the summary that AddPoint would take, so
      // the point is put together here, with the same fallback to the mean.
      const PairedFigure& figure_of = pair.*score.pair;
      series.x.push_back(entry.rates[*pair.rate]);
      series.y.push_back(figure_of.mean.mean);
      series.y_low.push_back(std::isnan(figure_of.bootstrap.low) ? figure_of.mean.mean : figure_of.bootstrap.low);
      series.y_high.push_back(std::isnan(figure_of.bootstrap.high) ? figure_of.mean.mean : figure_of.bootstrap.high);
    }
    figure.series.push_back(series);
  }
  return figure;
}

// PSNR against bit rate per mode under one condition (the index of a cell within its encode).
PlotFigure RatePsnrPlot(const Study& study, const JobList& jobs, const std::vector<SummaryCell>& cells,
                            std::size_t sequence, std::size_t condition, const std::string& condition_name) {
  PlotFigure figure{study.sequences[sequence].name + ": PSNR against bit rate, " + condition_name, "kbit/s",
                      "PSNR-Y (dB)", false, {}};
  // Needs at least one encode, and the same number of cells for each, stored encode after encode.
  // With 6 encodes and 30 cells there are 5 per encode, and condition 3 of encode 2 is cell 2 * 5
  // + 3 = 13.
  const std::size_t per_encode = cells.size() / jobs.encodes.size();
  for (std::size_t m = 0; m < study.modes.size(); ++m) {
    PlotSeries series{study.modes[m].name, {}, {}, {}, {}};
    for (std::size_t e = 0; e < jobs.encodes.size(); ++e) {
      const SummaryCell& cell = cells[e * per_encode + condition];
      if (jobs.encodes[e].sequence == sequence && jobs.encodes[e].mode == m && cell.trials) {
        // The x value is the cell's own bit rate, not the target of the coding point. Points
        // follow the order of the encodes and are not sorted by rate.
        AddPoint(series, cell.bitrate_kbps, cell.psnr);
      }
    }
    figure.series.push_back(series);
  }
  return figure;
}

// The chosen trial, or the default: first sequence, mode, point, channel and seed at the
// channel's highest rate.
std::optional<std::size_t> ChosenTrial(const Study& study, const JobList& jobs) {
  const PictureTrialChoice& choice = study.picture_trial;
  for (std::size_t t = 0; t < jobs.trials.size(); ++t) {
    const TrialJob& trial = jobs.trials[t];
    const EncodeJob& encode = jobs.encodes[trial.encode];
    const ChannelEntry& channel = study.channels[trial.channel];
    // The index of the channel's highest rate; of equal ones the first stays, so rates 0.01, 0.05,
    // 0.05 give 1.
    std::size_t highest = 0;
    for (std::size_t r = 1; r < channel.rates.size(); ++r) {
      if (channel.rates[r] > channel.rates[highest]) highest = r;
    }
    // A set field is compared by name or value, an unset one by index. The point is always the
    // mode's first, as the choice has no field for it. A chosen rate must equal the listed one
    // exactly, and a choice that fits no trial ends in nullopt.
    const bool fits =
        (choice.sequence ? study.sequences[encode.sequence].name == *choice.sequence : encode.sequence == 0) &&
        (choice.mode ? study.modes[encode.mode].name == *choice.mode : encode.mode == 0) && encode.point == 0 &&
        (choice.channel ? channel.name == *choice.channel : trial.channel == 0) &&
        (choice.rate ? channel.rates[trial.rate] == *choice.rate : trial.rate == highest) &&
        (choice.seed ? study.seeds[trial.seed] == *choice.seed : trial.seed == 0);
    if (fits) return t;
  }
  return std::nullopt;
}

}  // namespace

PlotOutcome WriteStudyPlots(const Study& study, const JobList& jobs, const StudyResults& results,
                            const std::vector<SummaryCell>& cells, const std::vector<PairedCell>& pairs,
                            const std::filesystem::path& folder) {
  std::vector<std::pair<std::string, PlotFigure>> plots;
  for (std::size_t s = 0; s < study.sequences.size(); ++s) {
    for (std::size_t c = 0; c < study.channels.size(); ++c) {
      const std::string name = study.sequences[s].name + "-" + study.channels[c].name;
      for (const Score& score : kScores) {
        plots.emplace_back(score.prefix + ("-" + name), RatePlot(study, jobs, cells, s, c, score));
      }
      // With a single mode there is nothing to compare with the reference.
      if (study.modes.size() < 2) continue;
      for (const Score& score : kScores) {
        plots.emplace_back("paired-" + (score.prefix + ("-" + name)), PairedPlot(study, jobs, pairs, s, c, score));
      }
    }
  }
  PlotOutcome outcome;
  if (const std::optional<std::size_t> chosen = ChosenTrial(study, jobs)) {
    const TrialJob& trial = jobs.trials[*chosen];
    const std::optional<TrialOutcome>& damaged = results.trials[*chosen];
    const std::optional<EncodeOutcome>& clean = results.encodes[trial.encode];
    // Both runs must have results; otherwise the picture plot is left out and no message is added.
    if (damaged && clean) {
      const EncodeJob& encode = jobs.encodes[trial.encode];
      const ChannelEntry& channel = study.channels[trial.channel];
      const std::string rate = NumberText(channel.rates[trial.rate]);
      const std::string seed = std::to_string(study.seeds[trial.seed]);
      const std::string trial_name = study.sequences[encode.sequence].name + " " + SeriesTitle(study, encode) +
                                     ", " + channel.name + " " + rate + ", seed " + seed;
      PlotFigure figure{"PSNR-Y per picture at display time: " + trial_name,
                              "source picture (a skipped or lost one shows the picture before it)", "PSNR-Y (dB)",
                              false, {}};
      PlotSeries clean_series{"clean", {}, clean->picture_psnr_y, {}, {}};
      PlotSeries damaged_series{channel.name + " " + rate + " seed " + seed, {}, damaged->picture_psnr_y, {}, {}};
      const int first = study.sequences[encode.sequence].first;
      // Numbers the pictures as in the input: with `first` 10 the values stand at 10, 11, 12. This
      // must come before the series are copied into the figure.
      for (PlotSeries* series : {&clean_series, &damaged_series}) {
        for (std::size_t i = 0; i < series->y.size(); ++i) series->x.push_back(first + static_cast<double>(i));
      }
      figure.series = {clean_series, damaged_series};
      plots.emplace_back("pictures-" + EncodeName(study, encode) + "-" + channel.name + "-" + rate + "-s" + seed,
                         figure);
    }
  } else {
    // Ends in a space because a message from RenderPlot may be appended below.
    outcome.message = "the study has no trial that plot.trial names: no picture plot. ";
  }
  // A mode with one point gives a single dot, so these plots are made only when some mode has at
  // least two.
  bool curves = false;
  for (const ModeEntry& mode : study.modes) curves = curves || mode.points.size() > 1;
  if (curves) {
    const std::size_t per_encode = cells.size() / jobs.encodes.size();
    for (std::size_t s = 0; s < study.sequences.size(); ++s) {
      for (std::size_t condition = 0; condition < per_encode; ++condition) {
        // The first encode's cells name the conditions for all encodes, which holds as long as
        // each encode lists its conditions in the same order.
        const SummaryCell& cell = cells[condition];
        const std::string name = ConditionName(study, cell);
        const std::string rate = ConditionRate(study, cell);
        plots.emplace_back("rd-" + study.sequences[s].name + "-" + name + (rate.empty() ? "" : "-" + rate),
                           RatePsnrPlot(study, jobs, cells, s, condition, name + (rate.empty() ? "" : " " + rate)));
      }
    }
  }
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  outcome.drawn = true;
  for (const auto& [name, figure] : plots) {
    // Comes before RenderPlot, which is given the .gp script in this folder, and is done for each
    // plot even after rendering has been given up.
    WritePlotFiles(figure, folder, name);
    outcome.names.push_back(name);
    // After the first plot for which gnuplot did not run, no further one is tried, so its message
    // is added only once.
    if (!outcome.drawn) continue;
    const GnuplotResult drawn = RenderPlot(folder / (name + ".gp"));
    if (!drawn.ran) {
      outcome.drawn = false;
      outcome.message += drawn.message;
    }
  }
  return outcome;
}

}  // namespace qorvlab
