// The study's tables: trials.csv, summary.csv, bjontegaard.csv and the summary as aligned text.
#pragma once

#include <string>
#include <vector>

#include "lab/bjontegaard.h"
#include "lab/runner/study_results.h"

namespace qorvlab {

std::string TrialsCsv(const Study& study, const JobList& jobs, const StudyResults& results);
std::string SummaryCsv(const Study& study, const JobList& jobs, const std::vector<SummaryCell>& cells);

// Each mode after the first against the first, per sequence and condition (clean, then each
// channel x rate), over the mode's points. Empty when no mode has more than one point.
struct BjontegaardRow {
  std::size_t sequence, mode;
  const SummaryCell* condition;  // a cell of the first mode's first point: names the condition
  qorv::BjontegaardDelta delta;
};
std::vector<BjontegaardRow> BjontegaardRows(const Study& study, const JobList& jobs,
                                            const std::vector<SummaryCell>& cells);
std::string BjontegaardCsv(const Study& study, const std::vector<BjontegaardRow>& rows);

// The summary for a reader: mean +- half the 95 % interval, SSIM, bit rate and overhead.
std::string SummaryText(const Study& study, const JobList& jobs, const std::vector<SummaryCell>& cells);
std::string BjontegaardText(const Study& study, const std::vector<BjontegaardRow>& rows);

// The quantizer (or, `quantizer` false, the target bit rate) of a point; "" when not set.
std::string PointField(const CodingPoint& point, bool quantizer);

// "clean" or the channel's name; "" or the rate.
std::string ConditionName(const Study& study, const SummaryCell& cell);
std::string ConditionRate(const Study& study, const SummaryCell& cell);

}  // namespace qorvlab
