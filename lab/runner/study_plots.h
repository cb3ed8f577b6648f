// The study's plots, as gnuplot scripts and data files in OUTPUT/plots, drawn when gnuplot is
// there: per sequence and channel PSNR and SSIM against the rate with the clean scores as
// dashed levels, and each mode's paired difference to the reference; the pictures of one
// trial against the clean run; with rate-distortion points PSNR against bit rate.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "lab/runner/study_results.h"

namespace qorvlab {

struct PlotOutcome {
  std::vector<std::string> names;  // written, without extension
  bool drawn = false;              // gnuplot drew them all
  std::string message;             // why not, when not
};

PlotOutcome WriteStudyPlots(const Study& study, const JobList& jobs, const StudyResults& results,
                            const std::vector<SummaryCell>& cells, const std::vector<PairedCell>& pairs,
                            const std::filesystem::path& folder);

}  // namespace qorvlab
