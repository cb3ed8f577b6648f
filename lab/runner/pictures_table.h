// pictures.csv: one long table of every picture of every trial and clean run, at display
// time, for pandas or R. A row holds the run's keys (sequence, mode, quantizer, target bit
// rate, channel, rate, seed; channel "clean" and no rate or seed for the clean run), then the
// input picture, the slot that showed it, its state, whether it was coded (the coded-pictures
// score averages those rows), type, bits, PSNR Y/Cb/Cr and SSIM Y of the picture shown, and
// the concealed macroblocks, in all and by method.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "lab/runner/job_list.h"
#include "lab/runner/study.h"
#include "lab/runner/study_results.h"

namespace qorvlab {

struct PicturesTableTally {
  std::size_t runs = 0, rows = 0;
  std::size_t unread = 0;     // runs with a result whose picture lines could not be read
  std::string first_unread;   // the first one's file
};

// Writes `path` under a temporary name and renames it, so it is whole or absent. A run whose
// picture lines are missing or malformed is left out and counted. False with the reason in
// `error` when the table cannot be written.
bool WritePicturesTable(const Study& study, const JobList& jobs, const StudyResults& results,
                        const std::filesystem::path& path, PicturesTableTally& tally, std::string& error);

}  // namespace qorvlab
