// The job lists of `qorvlab jobs` for GNU Parallel and Slurm, and what `collect` says is
// missing from them. The lists hold only the jobs whose results are missing or stale;
// tasks.txt cuts them into Slurm array tasks of whole encodes (task N: the encode lines and the
// trial lines of the same encodes), so that the trials of task N wait for encode task N only.
#pragma once

#include <filesystem>
#include <iosfwd>

#include "lab/runner/job_list.h"
#include "lab/runner/study.h"

namespace qorvlab {

struct ListSettings {
  std::filesystem::path programs;  // qorvlab's own folder
  int max_array = 1000;            // the highest array index
  bool transfer = false;           // GNU Parallel's form for nodes without the shared folder
};

// encodes.txt, trials.txt, tasks.txt and slurm.sh in the output folder, and what to run on
// `out`. Exit status 0, or 1 with the reason on `err`.
int WriteJobLists(const Study& study, const JobList& jobs, const ListSettings& settings, std::ostream& out,
                  std::ostream& err);

// The jobs without a current result by their line numbers in the lists of the folder and by
// Slurm task, on `err` and in missing.txt.
void ReportMissing(const Study& study, const JobList& jobs, std::ostream& err);

}  // namespace qorvlab
