/*
 * Reads the result file of each encode and trial into slots parallel to the job list, then
 * condenses the slots into cells for the tables. Encodes are read before trials, because a trial
 * whose encode has no current result is dropped. An absent job keeps an empty slot, so a position
 * in the job list is also a position in the results; SummaryCells and PairedCells rely on this and
 * on trials being ordered by encode, channel, rate and seed. The former summarizes each cell's
 * scores over the seeds, the latter the seed-by-seed differences from the reference mode.
 */
#include "lab/runner/study_results.h"

#include <cmath>

#include "lab/runner/channel_model.h"
#include "lab/runner/result_file.h"

namespace qorvlab {
namespace {

// The command stored in the file decides whether the result is current, so a file left by a job
// with other arguments counts as absent. Absent jobs are counted in results, and the command of
// the first is kept.
std::optional<ResultFile> CurrentResult(const std::filesystem::path& path, const std::string& command,
                                        StudyResults& results) {
  std::optional<ResultFile> file = ReadResultFile(path);
  const std::string* made_by = file ? file->Find("command") : nullptr;
  if (made_by && *made_by == command) return file;
  if (results.absent++ == 0) results.first_absent = command;
  return std::nullopt;
}

long Count(const ResultFile& file, const std::string& key) {
  const double value = file.Number(key);
  // NaN stands for no figure and becomes 0, since casting NaN to an integer is undefined.
  return std::isnan(value) ? 0 : static_cast<long>(value);
}

// The scores every decode step writes, into an encode's or a trial's outcome.
template <typename Outcome>
void ReadDecodeFields(const ResultFile& file, Outcome& outcome) {
  outcome.psnr_y = file.Number("psnr_y");
  outcome.psnr_cb = file.Number("psnr_cb");
  outcome.psnr_cr = file.Number("psnr_cr");
  outcome.ssim_y = file.Number("ssim_y");
  const std::string* pictures = file.Find("picture_psnr_y");
  outcome.picture_psnr_y = pictures ? SplitNumbers(*pictures) : std::vector<double>{};
  outcome.coded_psnr_y = file.Number("coded_psnr_y");
  outcome.coded_ssim_y = file.Number("coded_ssim_y");
  outcome.coded_pictures = Count(file, "coded_pictures");
  outcome.displayed_pictures = Count(file, "displayed_pictures");
  const std::string* pictures_csv = file.Find("pictures_csv");
  outcome.pictures_csv = pictures_csv ? *pictures_csv : std::string();
}

// The share, events and marks of one cell's trials.
AchievedChannel Achieved(const ChannelEntry& channel, double rate, const std::vector<const TrialOutcome*>& trials) {
  AchievedChannel achieved;
  if (trials.empty()) return achieved;
  double shares = 0;
  // The fields start as NaN, and a sum begun there would stay NaN.
  achieved.events = achieved.units = 0;
  for (const TrialOutcome* trial : trials) {
    shares += trial->achieved_rate;
    achieved.events += trial->channel_events;
    achieved.units += trial->channel_units;
  }
  achieved.share = shares / static_cast<double>(trials.size());
  // One trial without an event count makes the whole sum NaN; the cell then keeps its mean share
  // but gets no nominal range and no marks.
  if (std::isnan(achieved.events)) return achieved;
  const ChannelModel model = ModelOf(channel);
  // Events that come in bursts are worth fewer independent ones: 60 events with a dispersion of 4
  // count as 15, below kFewEvents, and mark the cell.
  achieved.few_events = achieved.events / EventDispersion(model, rate) < kFewEvents;
  achieved.nominal = NominalShareRange(model, rate, achieved.units);
  // The range is tested against all events over all units, not against the mean share. With 10 of
  // 1000 and 90 of 3000 the mean share is 0.02, the pooled one 0.025. Without units pooled is NaN,
  // both comparisons are false and the cell stays unmarked.
  const double pooled = achieved.units > 0 ? achieved.events / achieved.units : NAN;
  achieved.off_nominal = pooled < achieved.nominal.low || pooled > achieved.nominal.high;
  return achieved;
}

std::size_t Conditions(const Study& study) {
  std::size_t conditions = 0;
  for (const ChannelEntry& channel : study.channels) conditions += channel.rates.size();
  return conditions;
}

}  // namespace

StudyResults ReadStudyResults(const JobList& jobs) {
  StudyResults results;
  for (const EncodeJob& encode : jobs.encodes) {
    std::optional<ResultFile> file = CurrentResult(encode.result, encode.command, results);
    if (!file) {
      results.encodes.emplace_back();
      continue;
    }
    EncodeOutcome outcome{};
    outcome.bitrate_kbps = file->Number("bitrate_kbps");
    ReadDecodeFields(*file, outcome);
    outcome.coded_frame_rate = file->Number("coded_frame_rate");
    results.encodes.push_back(std::move(outcome));
  }
  for (const TrialJob& trial : jobs.trials) {
    std::optional<ResultFile> file = CurrentResult(trial.result, trial.command, results);
    // A trial counts only with its encode, so that every table holds the same trials.
    if (!file || !results.encodes[trial.encode]) {
      // A trial dropped for want of its encode keeps its slot but does not add to absent, which
      // counts jobs whose own file is not current.
      results.trials.emplace_back();
      continue;
    }
    TrialOutcome outcome{};
    outcome.achieved_rate = file->Number("achieved_rate");
    outcome.missing = Count(*file, "pictures_missing");
    outcome.unusable = Count(*file, "pictures_unusable");
    outcome.concealed = Count(*file, "macroblocks_concealed");
    ReadDecodeFields(*file, outcome);
    const std::optional<EncodeOutcome>& encode = results.encodes[trial.encode];
    outcome.coded_frame_rate = encode ? encode->coded_frame_rate : NAN;
    outcome.channel_events = file->Number("channel_events");
    outcome.channel_units = file->Number("channel_units");
    results.trials.push_back(std::move(outcome));
  }
  return results;
}

std::size_t ReferenceEncode(const Study& study, const JobList& jobs, std::size_t e) {
  const EncodeJob& encode = jobs.encodes[e];
  // Needs at least one point in the reference mode, or the unsigned subtraction wraps. An encode
  // at point 3 against a reference with 2 points is compared with point 1.
  const std::size_t last_point = study.modes[study.reference].points.size() - 1;
  const std::size_t point = encode.point < last_point ? encode.point : last_point;
  for (std::size_t i = 0; i < jobs.encodes.size(); ++i) {
    const EncodeJob& other = jobs.encodes[i];
    if (other.sequence == encode.sequence && other.mode == study.reference && other.point == point) return i;
  }
  // No reference encode matches, so the encode is compared with itself.
  return e;
}

std::vector<SummaryCell> SummaryCells(const Study& study, const JobList& jobs, const StudyResults& results) {
  std::vector<SummaryCell> cells;
  std::size_t t = 0;  // trials come in encode, channel, rate, seed order
  for (std::size_t e = 0; e < jobs.encodes.size(); ++e) {
    const std::optional<EncodeOutcome>& outcome = results.encodes[e];
    const std::optional<EncodeOutcome>& reference = results.encodes[ReferenceEncode(study, jobs, e)];
    SummaryCell clean{};
    clean.encode = e;
    if (outcome) {
      const double psnr = outcome->psnr_y, ssim = outcome->ssim_y, coded_psnr = outcome->coded_psnr_y;
      clean.trials = 1;
      clean.psnr = qorv::base::Summarize(std::span<const double>(&psnr, 1));
      clean.ssim = qorv::base::Summarize(std::span<const double>(&ssim, 1));
      clean.coded_psnr = qorv::base::Summarize(std::span<const double>(&coded_psnr, 1));
      clean.bitrate_kbps = outcome->bitrate_kbps;
      clean.coded_frame_rate = outcome->coded_frame_rate;
      // 550 kbit/s against a reference of 500 gives 10.
      clean.overhead_percent = reference ? (outcome->bitrate_kbps / reference->bitrate_kbps - 1) * 100 : NAN;
    } else {
      clean.psnr = clean.ssim = clean.coded_psnr = qorv::base::Summarize({});
      clean.bitrate_kbps = clean.overhead_percent = clean.coded_frame_rate = NAN;
    }
    cells.push_back(clean);
    for (std::size_t c = 0; c < study.channels.size(); ++c) {
      for (std::size_t r = 0; r < study.channels[c].rates.size(); ++r) {
        std::vector<double> psnr, ssim, coded_psnr;
        std::vector<const TrialOutcome*> trials;
        // t advances for skipped trials too; keeping it in the loop header holds it in step with
        // the job order across all cells.
        for (std::size_t k = 0; k < study.seeds.size(); ++k, ++t) {
          if (!results.trials[t]) continue;
          const TrialOutcome& trial = *results.trials[t];
          trials.push_back(&trial);
          psnr.push_back(trial.psnr_y);
          ssim.push_back(trial.ssim_y);
          coded_psnr.push_back(trial.coded_psnr_y);
        }
        // Starts from the clean cell, so that encode, bit rate, frame rate and overhead carry
        // over; the trial figures are then replaced.
        SummaryCell cell = clean;
        cell.channel = c;
        cell.rate = r;
        cell.trials = psnr.size();
        cell.psnr = qorv::base::Summarize(psnr);
        cell.ssim = qorv::base::Summarize(ssim);
        cell.coded_psnr = qorv::base::Summarize(coded_psnr);
        cell.achieved = Achieved(study.channels[c], study.channels[c].rates[r], trials);
        cells.push_back(cell);
      }
    }
  }
  return cells;
}

PairedFigure PairedSummary(const std::vector<double>& differences) {
  return {qorv::base::Summarize(differences), qorv::base::BootstrapMeanInterval(differences),
          qorv::base::Spread(differences)};
}

std::vector<PairedCell> PairedCells(const Study& study, const JobList& jobs, const StudyResults& results) {
  std::vector<PairedCell> cells;
  // With 6 channel x rate pairs and 10 seeds each encode owns 60 trials: encode 2, pair 1, seed 4
  // lies at 2 * 60 + 14 = 134.
  const std::size_t per_encode = Conditions(study) * study.seeds.size();
  for (std::size_t e = 0; e < jobs.encodes.size(); ++e) {
    if (jobs.encodes[e].mode == study.reference) continue;
    const std::size_t reference = ReferenceEncode(study, jobs, e);
    PairedCell clean{};
    clean.encode = e;
    clean.reference = reference;
    const std::optional<EncodeOutcome>& test = results.encodes[e];
    const std::optional<EncodeOutcome>& base = results.encodes[reference];
    std::vector<double> psnr, ssim;
    // The vectors stay empty when either clean run is absent, which leaves the cell with 0 pairs.
    if (test && base) {
      psnr.push_back(test->psnr_y - base->psnr_y);
      ssim.push_back(test->ssim_y - base->ssim_y);
    }
    clean.pairs = psnr.size();
    clean.psnr = PairedSummary(psnr);
    clean.ssim = PairedSummary(ssim);
    cells.push_back(clean);
    std::size_t condition = 0;
    for (std::size_t c = 0; c < study.channels.size(); ++c) {
      for (std::size_t r = 0; r < study.channels[c].rates.size(); ++r, ++condition) {
        psnr.clear();
        ssim.clear();
        for (std::size_t k = 0; k < study.seeds.size(); ++k) {
          const std::size_t at = condition * study.seeds.size() + k;
          const std::optional<TrialOutcome>& a = results.trials[e * per_encode + at];
          const std::optional<TrialOutcome>& b = results.trials[reference * per_encode + at];
          // Both sides use the same seed index, so a seed missing on either side drops out of both
          // and the rest stay matched.
          if (!a || !b) continue;
          psnr.push_back(a->psnr_y - b->psnr_y);
          ssim.push_back(a->ssim_y - b->ssim_y);
        }
        PairedCell cell = clean;
        cell.channel = c;
        cell.rate = r;
        cell.pairs = psnr.size();
        cell.psnr = PairedSummary(psnr);
        cell.ssim = PairedSummary(ssim);
        cells.push_back(cell);
      }
    }
  }
  return cells;
}

}  // namespace qorvlab
