// The result files of a study read back, and the cells of its summary: one per encode (the
// clean run) and one per encode x channel x rate (over the seeds).
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/sample_statistics.h"
#include "lab/runner/job_list.h"
#include "lab/runner/study.h"

namespace qorvlab {

// psnr_y .. ssim_y score every source picture at display time; the coded_ fields score the
// coded pictures alone.
struct EncodeOutcome {
  double bitrate_kbps, psnr_y, psnr_cb, psnr_cr, ssim_y;
  std::vector<double> picture_psnr_y;
  double coded_psnr_y = NAN, coded_ssim_y = NAN;
  long coded_pictures = 0, displayed_pictures = 0;
  double coded_frame_rate = NAN;  // coded pictures per second of the input's time
  std::string pictures_csv;        // qorvdec's per-picture lines, relative to the output folder
};

// channel_events among channel_units: bits inverted among the stream's bits, packets lost
// among its packets (NaN in results written before they were counted).
struct TrialOutcome {
  double achieved_rate, psnr_y, psnr_cb, psnr_cr, ssim_y;
  long missing, unusable, concealed;
  std::vector<double> picture_psnr_y;
  double coded_psnr_y = NAN, coded_ssim_y = NAN;
  long coded_pictures = 0, displayed_pictures = 0;
  double coded_frame_rate = NAN;  // its encode's
  std::string pictures_csv;
  double channel_events = NAN, channel_units = NAN;
};

struct StudyResults {
  std::vector<std::optional<EncodeOutcome>> encodes;  // by job index
  std::vector<std::optional<TrialOutcome>> trials;
  std::size_t absent = 0;      // jobs without a current result file
  std::string first_absent;    // the first one's command
};

// A result counts only when its file was made by the job's command line.
StudyResults ReadStudyResults(const JobList& jobs);

// What the channel of a cell did over its trials. The share is the mean of the trials'
// achieved rates; events and units are summed over them. A cell is marked when the events
// are too few to carry an interval (fewer than kFewEvents, bursts counted by the dispersion
// of their count), or when the share lies outside the 95 % range the nominal rate gives over
// the same units (a channel that did not do what the rate says).
inline constexpr double kFewEvents = 20;
struct AchievedChannel {
  double share = NAN, events = NAN, units = NAN;
  qorv::base::Interval nominal{NAN, NAN};
  bool few_events = false, off_nominal = false;
};

struct SummaryCell {
  std::size_t encode;
  std::optional<std::size_t> channel, rate;  // none: the clean run
  std::size_t trials = 0;
  qorv::base::SampleSummary psnr{}, ssim{};
  double bitrate_kbps = 0, overhead_percent = 0, coded_frame_rate = NAN;
  AchievedChannel achieved;
  qorv::base::SampleSummary coded_psnr{};  // over the coded pictures only
};

// In study order: per encode its clean cell, then its channel x rate cells.
std::vector<SummaryCell> SummaryCells(const Study& study, const JobList& jobs, const StudyResults& results);

// The encode that encode `e` is compared with: the same sequence, the reference mode, the
// point at the same place in its list (or its last).
std::size_t ReferenceEncode(const Study& study, const JobList& jobs, std::size_t e);

// A figure of one mode against the reference, seed by seed: the difference of each seed's
// trial with the same seed's trial of the reference (seeds that either lacks are left out),
// summarized by Student t, the seeded bootstrap and the spread.
struct PairedFigure {
  qorv::base::SampleSummary mean{};
  qorv::base::Interval bootstrap{NAN, NAN};
  qorv::base::SampleSpread spread{NAN, NAN, NAN};
};

// One per cell of a mode other than the reference: the clean run's difference (one pair,
// no interval) and each channel x rate's.
struct PairedCell {
  std::size_t encode, reference;
  std::optional<std::size_t> channel, rate;
  std::size_t pairs = 0;
  PairedFigure psnr, ssim;
};

PairedFigure PairedSummary(const std::vector<double>& differences);

// In study order, as SummaryCells.
std::vector<PairedCell> PairedCells(const Study& study, const JobList& jobs, const StudyResults& results);

}  // namespace qorvlab
