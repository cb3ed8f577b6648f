// The study's tables: trials.csv, summary.csv, bjontegaard.csv and the summary as aligned text.
#pragma once

#include <string>
#include <vector>

#include "lab/bjontegaard.h"
#include "lab/runner/study_results.h"

namespace qorvlab {

std::string TrialsCsv(const Study& study, const JobList& jobs, const StudyResults& results);
std::string SummaryCsv(const Study& study, const JobList& jobs, const std::vector<SummaryCell>& cells);

// Each mode other than the reference against it, per sequence and condition (clean, then each
// channel x rate), over the mode's points. Empty when no mode has more than one point.
struct BjontegaardRow {
  std::size_t sequence, mode;
  const SummaryCell* condition;  // a cell of the sequence's first encode: names the condition
  BjontegaardDelta delta;
};
std::vector<BjontegaardRow> BjontegaardRows(const Study& study, const JobList& jobs,
                                            const std::vector<SummaryCell>& cells);
std::string BjontegaardCsv(const Study& study, const std::vector<BjontegaardRow>& rows);

// The summary for a reader: mean +- half the 95 % interval of PSNR and SSIM, the achieved
// channel with its marks, and the clean stream's bit rate, frame rate and overhead.
std::string SummaryText(const Study& study, const JobList& jobs, const std::vector<SummaryCell>& cells);

// The paired differences against the reference mode: paired.csv and the table for a reader.
std::string PairedCsv(const Study& study, const JobList& jobs, const std::vector<PairedCell>& cells);
// `summary` lends its channel marks to the pairs.
std::string PairedText(const Study& study, const JobList& jobs, const std::vector<PairedCell>& cells,
                       const std::vector<SummaryCell>& summary);
std::string BjontegaardText(const Study& study, const std::vector<BjontegaardRow>& rows);

// The quantizer (or, `quantizer` false, the target bit rate) of a point; "" when not set.
std::string PointField(const CodingPoint& point, bool quantizer);

// "clean" or the channel's name; "" or the rate.
std::string ConditionName(const Study& study, const SummaryCell& cell);
std::string ConditionRate(const Study& study, const SummaryCell& cell);

}  // namespace qorvlab
