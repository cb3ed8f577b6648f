#include "lab/runner/study_plots.h"

#include <cmath>

#include "lab/gnuplot.h"
#include "lab/plot_script.h"
#include "lab/runner/shell_words.h"
#include "lab/runner/study_tables.h"

namespace qorvlab {
namespace {

std::string SeriesTitle(const Study& study, const EncodeJob& encode) {
  const std::string point = PointName(study.modes[encode.mode].points[encode.point]);
  return study.modes[encode.mode].name + (point.empty() ? "" : " " + point);
}

const char* RateLabel(Generator generator) {
  switch (generator) {
    case Generator::kZekra: return "bit error rate";
    case Generator::kVolmar: return "rate (volmar)";
    case Generator::kCustom: return "error probability (qorv -1)";
  }
  return "rate";
}

void AddPoint(qorv::PlotSeries& series, double x, const qorv::SampleSummary& summary) {
  series.x.push_back(x);
  series.y.push_back(summary.mean);
  series.y_low.push_back(std::isnan(summary.ci95_low) ? summary.mean : summary.ci95_low);
  series.y_high.push_back(std::isnan(summary.ci95_high) ? summary.mean : summary.ci95_high);
}

// PSNR against rate: one series per encode of the sequence.
qorv::PlotFigure RatePlot(const Study& study, const JobList& jobs, const std::vector<SummaryCell>& cells,
                        std::size_t sequence, std::size_t channel) {
  const ChannelEntry& entry = study.channels[channel];
  qorv::PlotFigure figure{study.sequences[sequence].name + ": PSNR over channel " + entry.name + " (mean, 95 % interval)",
                      RateLabel(entry.generator), "PSNR-Y (dB)", entry.generator == Generator::kZekra, {}};
  for (std::size_t e = 0; e < jobs.encodes.size(); ++e) {
    if (jobs.encodes[e].sequence != sequence) continue;
    qorv::PlotSeries series{SeriesTitle(study, jobs.encodes[e]), {}, {}, {}, {}};
    for (const SummaryCell& cell : cells) {
      if (cell.encode == e && cell.channel == channel && cell.trials) {
        AddPoint(series, entry.rates[*cell.rate], cell.psnr);
      }
    }
    figure.series.push_back(series);
  }
  return figure;
}

// PSNR against bit rate per mode under one condition (the index of a cell within its encode).
qorv::PlotFigure RatePsnrPlot(const Study& study, const JobList& jobs, const std::vector<SummaryCell>& cells,
                            std::size_t sequence, std::size_t condition, const std::string& condition_name) {
  qorv::PlotFigure figure{study.sequences[sequence].name + ": PSNR against bit rate, " + condition_name, "kbit/s",
                      "PSNR-Y (dB)", false, {}};
  const std::size_t per_encode = cells.size() / jobs.encodes.size();
  for (std::size_t m = 0; m < study.modes.size(); ++m) {
    qorv::PlotSeries series{study.modes[m].name, {}, {}, {}, {}};
    for (std::size_t e = 0; e < jobs.encodes.size(); ++e) {
      const SummaryCell& cell = cells[e * per_encode + condition];
      if (jobs.encodes[e].sequence == sequence && jobs.encodes[e].mode == m && cell.trials) {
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
    std::size_t highest = 0;
    for (std::size_t r = 1; r < channel.rates.size(); ++r) {
      if (channel.rates[r] > channel.rates[highest]) highest = r;
    }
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
                            const std::vector<SummaryCell>& cells, const std::filesystem::path& folder) {
  std::vector<std::pair<std::string, qorv::PlotFigure>> plots;
  for (std::size_t s = 0; s < study.sequences.size(); ++s) {
    for (std::size_t c = 0; c < study.channels.size(); ++c) {
      plots.emplace_back("psnr-" + study.sequences[s].name + "-" + study.channels[c].name,
                         RatePlot(study, jobs, cells, s, c));
    }
  }
  PlotOutcome outcome;
  if (const std::optional<std::size_t> chosen = ChosenTrial(study, jobs)) {
    const TrialJob& trial = jobs.trials[*chosen];
    const std::optional<TrialOutcome>& damaged = results.trials[*chosen];
    const std::optional<EncodeOutcome>& clean = results.encodes[trial.encode];
    if (damaged && clean) {
      const EncodeJob& encode = jobs.encodes[trial.encode];
      const ChannelEntry& channel = study.channels[trial.channel];
      const std::string rate = NumberText(channel.rates[trial.rate]);
      const std::string seed = std::to_string(study.seeds[trial.seed]);
      const std::string trial_name = study.sequences[encode.sequence].name + " " + SeriesTitle(study, encode) +
                                     ", " + channel.name + " " + rate + ", seed " + seed;
      qorv::PlotFigure figure{"PSNR per picture: " + trial_name, "picture", "PSNR-Y (dB)", false, {}};
      qorv::PlotSeries clean_series{"clean", {}, clean->picture_psnr_y, {}, {}};
      qorv::PlotSeries damaged_series{channel.name + " " + rate + " seed " + seed, {}, damaged->picture_psnr_y, {}, {}};
      for (std::size_t i = 0; i < clean_series.y.size(); ++i) clean_series.x.push_back(static_cast<double>(i));
      for (std::size_t i = 0; i < damaged_series.y.size(); ++i) damaged_series.x.push_back(static_cast<double>(i));
      figure.series = {clean_series, damaged_series};
      plots.emplace_back("pictures-" + EncodeName(study, encode) + "-" + channel.name + "-" + rate + "-s" + seed,
                         figure);
    }
  } else {
    outcome.message = "the study has no trial that plot.trial names: no picture plot. ";
  }
  bool curves = false;
  for (const ModeEntry& mode : study.modes) curves = curves || mode.points.size() > 1;
  if (curves) {
    const std::size_t per_encode = cells.size() / jobs.encodes.size();
    for (std::size_t s = 0; s < study.sequences.size(); ++s) {
      for (std::size_t condition = 0; condition < per_encode; ++condition) {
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
    qorv::WritePlotFiles(figure, folder, name);
    outcome.names.push_back(name);
    if (!outcome.drawn) continue;
    const qorv::GnuplotResult drawn = qorv::RenderPlot(folder / (name + ".gp"));
    if (!drawn.ran) {
      outcome.drawn = false;
      outcome.message += drawn.message;
    }
  }
  return outcome;
}

}  // namespace qorvlab
