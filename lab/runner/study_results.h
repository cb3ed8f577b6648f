// The result files of a study read back, and the cells of its summary: one per encode (the
// clean run) and one per encode x channel x rate (over the seeds).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/sample_statistics.h"
#include "lab/runner/job_list.h"
#include "lab/runner/study.h"

namespace qorvlab {

// The scores are at display time: every input picture from the first coded to the last, one
// the encoder skipped or the channel lost counting as the picture shown. The coded_ scores
// count the coded pictures only (a lost one as the picture shown).
struct EncodeOutcome {
  double bitrate_kbps, psnr_y, psnr_cb, psnr_cr, ssim_y;
  std::vector<double> picture_psnr_y;  // per input picture, at display time
  double coded_psnr_y = 0, coded_ssim_y = 0;
  long coded_pictures = 0, displayed_pictures = 0;
  double coded_frame_rate = 0;         // coded pictures per second of the input's time
  std::string pictures_csv;            // qorvdec's per-picture lines, relative to the output folder
};

struct TrialOutcome {
  double achieved_rate, psnr_y, psnr_cb, psnr_cr, ssim_y;
  long missing, unusable, concealed;
  std::vector<double> picture_psnr_y;  // per input picture, at display time
  double coded_psnr_y = 0, coded_ssim_y = 0;
  long coded_pictures = 0, displayed_pictures = 0;
  double coded_frame_rate = 0;         // its encode's
  std::string pictures_csv;
};

struct StudyResults {
  std::vector<std::optional<EncodeOutcome>> encodes;  // by job index
  std::vector<std::optional<TrialOutcome>> trials;
  std::size_t absent = 0;      // jobs without a current result file
  std::string first_absent;    // the first one's command
};

// A result counts only when its file was made by the job's command line.
StudyResults ReadStudyResults(const JobList& jobs);

struct SummaryCell {
  std::size_t encode;
  std::optional<std::size_t> channel, rate;  // none: the clean run
  std::size_t trials = 0;
  qorv::SampleSummary psnr{}, ssim{};
  double bitrate_kbps = 0, overhead_percent = 0;
  qorv::SampleSummary coded_psnr{};  // over the coded pictures only
  double coded_frame_rate = 0;       // the encode's coded pictures per second
};

// In study order: per encode its clean cell, then its channel x rate cells.
std::vector<SummaryCell> SummaryCells(const Study& study, const JobList& jobs, const StudyResults& results);

// The encode that encode `e` is compared with: the same sequence, the first mode, the point
// at the same place in its list (or its last).
std::size_t ReferenceEncode(const Study& study, const JobList& jobs, std::size_t e);

}  // namespace qorvlab
