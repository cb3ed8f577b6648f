#include "lab/runner/study_results.h"

#include <cmath>

#include "lab/runner/result_file.h"

namespace qorvlab {
namespace {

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
    results.trials.push_back(std::move(outcome));
  }
  return results;
}

std::size_t ReferenceEncode(const Study& study, const JobList& jobs, std::size_t e) {
  const EncodeJob& encode = jobs.encodes[e];
  const std::size_t last_point = study.modes[0].points.size() - 1;
  const std::size_t point = encode.point < last_point ? encode.point : last_point;
  for (std::size_t i = 0; i < jobs.encodes.size(); ++i) {
    const EncodeJob& other = jobs.encodes[i];
    if (other.sequence == encode.sequence && other.mode == 0 && other.point == point) return i;
  }
  return e;
}

std::vector<SummaryCell> SummaryCells(const Study& study, const JobList& jobs, const StudyResults& results) {
  std::vector<SummaryCell> cells;
  std::size_t t = 0;  // trials come in encode, channel, rate, seed order
  for (std::size_t e = 0; e < jobs.encodes.size(); ++e) {
    const std::optional<EncodeOutcome>& outcome = results.encodes[e];
    const std::optional<EncodeOutcome>& reference = results.encodes[ReferenceEncode(study, jobs, e)];
    SummaryCell clean{e, std::nullopt, std::nullopt};
    if (outcome) {
      const double psnr = outcome->psnr_y, ssim = outcome->ssim_y, coded_psnr = outcome->coded_psnr_y;
      clean.trials = 1;
      clean.psnr = qorv::Summarize(std::span<const double>(&psnr, 1));
      clean.ssim = qorv::Summarize(std::span<const double>(&ssim, 1));
      clean.coded_psnr = qorv::Summarize(std::span<const double>(&coded_psnr, 1));
      clean.coded_frame_rate = outcome->coded_frame_rate;
      clean.bitrate_kbps = outcome->bitrate_kbps;
      clean.overhead_percent = reference ? (outcome->bitrate_kbps / reference->bitrate_kbps - 1) * 100 : NAN;
    } else {
      clean.psnr = clean.ssim = clean.coded_psnr = qorv::Summarize({});
      clean.bitrate_kbps = clean.overhead_percent = clean.coded_frame_rate = NAN;
    }
    cells.push_back(clean);
    for (std::size_t c = 0; c < study.channels.size(); ++c) {
      for (std::size_t r = 0; r < study.channels[c].rates.size(); ++r) {
        std::vector<double> psnr, ssim, coded_psnr;
        for (std::size_t k = 0; k < study.seeds.size(); ++k, ++t) {
          if (!results.trials[t]) continue;
          psnr.push_back(results.trials[t]->psnr_y);
          ssim.push_back(results.trials[t]->ssim_y);
          coded_psnr.push_back(results.trials[t]->coded_psnr_y);
        }
        SummaryCell cell = clean;
        cell.channel = c;
        cell.rate = r;
        cell.trials = psnr.size();
        cell.psnr = qorv::Summarize(psnr);
        cell.ssim = qorv::Summarize(ssim);
        cell.coded_psnr = qorv::Summarize(coded_psnr);
        cells.push_back(cell);
      }
    }
  }
  return cells;
}

}  // namespace qorvlab
