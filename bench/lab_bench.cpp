// qorvlab's trials per second against the number of parallel jobs, and the runner's own CPU
// time per trial against the trial's (its children's). 400 QCIF trials of 10 coded pictures:
// two modes x two bit error rates x 100 seeds.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "lab/runner/job_list.h"
#include "lab/runner/job_runner.h"
#include "lab/runner/output_folder.h"
#include "lab/runner/study_reader.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

// Joins the two integer parts of a timeval: 2 s and 500000 us give 2.5.
double Seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

// Both readings are running totals since the process began, so callers subtract two of them.
// RUSAGE_CHILDREN counts a child once it has ended and been waited for, which is why the second
// reading comes after RunJobLines returns.
double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// Turns one half of the job list, encodes or trials, into lines for RunJobLines. The shell lines
// are built from study.output, so that must already name the folder of the width being measured.
std::vector<qorvlab::JobLine> Lines(const qorvlab::Study& study, const qorvlab::JobList& jobs, bool encodes) {
  std::vector<qorvlab::JobLine> lines;
  auto add = [&](const std::string& command, const fs::path& result) {
    lines.push_back({qorvlab::JobShellLine(command, study.output, QORV_BIN_DIR), command, result, 600});
  };
  if (encodes) {
    for (const qorvlab::EncodeJob& job : jobs.encodes) add(job.command, job.result);
  } else {
    for (const qorvlab::TrialJob& job : jobs.trials) add(job.command, job.result);
  }
  return lines;
}

}  // namespace

int main() {
  qorv_test::ScratchDir scratch;
  const fs::path study_file = scratch / "bench.toml";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before ReadStudy opens it.
  std::ofstream(study_file) << "seeds = { first = 1, last = 100 }\n"
                               "[[sequence]]\nname = \"qcif\"\nfile = \"" QORV_SOURCE_DIR "/samples/vtest.qcif\"\n"
                               "last = 27\n"
                               "[[mode]]\nname = \"defaults\"\n"
                               "[[mode]]\nname = \"dp5\"\nqorv = \"-9 5\"\n"
                               "[[channel]]\nname = \"ber\"\ngenerator = \"zekra\"\nrates = [1e-4, 1e-3]\n";
  qorvlab::Study study = qorvlab::ReadStudy(study_file);
  // hardware_concurrency may return 0 when the count is unknown; that is taken as one core.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<int> widths = {1, 2, 4};
  if (cores > 4) widths.push_back(static_cast<int>(cores));
  // The 4 is two modes times two rates in the study text above, so 100 seeds give 400; change it
  // together with that text.
  std::printf("%zu trials (QCIF, 10 pictures each), %u cores\n", study.seeds.size() * 4, cores);
  std::printf("%6s %9s %10s %8s %16s %16s %8s\n", "jobs", "seconds", "trials/s", "speedup", "qorvlab ms/trial",
              "trial ms/trial", "share");
  double single = 0;
  for (int width : widths) {
    // Each width gets its own output folder, so results from an earlier width are not found there.
    study.output = scratch / ("out" + std::to_string(width));
    const qorvlab::JobList jobs = qorvlab::BuildJobList(study, qorvlab::ProgramsStamp(QORV_BIN_DIR));
    qorvlab::RunSettings settings;
    settings.parallel = width;
    std::ostringstream errors;
    if (!qorvlab::PlaceSequences(study, false, errors)) {
      std::fprintf(stderr, "lab_bench: %s", errors.str().c_str());
      return 1;
    }
    // The encodes run before the CPU and clock readings, which keeps their cost out of the trial
    // figures.
    qorvlab::RunJobLines(Lines(study, jobs, true), settings, errors);
    const double self = CpuSeconds(RUSAGE_SELF), children = CpuSeconds(RUSAGE_CHILDREN);
    const auto start = std::chrono::steady_clock::now();
    const qorvlab::RunTally tally = qorvlab::RunJobLines(Lines(study, jobs, false), settings, errors);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double own = CpuSeconds(RUSAGE_SELF) - self, trial = CpuSeconds(RUSAGE_CHILDREN) - children;
    // The figures below are divided by the trials run, so a failed or skipped trial ends the bench
    // instead of distorting a row.
    if (!tally.failed.empty() || tally.run != jobs.trials.size()) {
      std::fprintf(stderr, "lab_bench: %zu trials failed\n%s", tally.failed.size(), errors.str().c_str());
      return 1;
    }
    // Width 1 must stay first in the list: later rows divide its wall time by their own, so 8 s
    // against 2 s prints 4.00.
    if (width == 1) single = wall;
    const double n = static_cast<double>(tally.run);
    // With 400 trials, 0.4 s of own CPU and 40 s in children print as 1 ms, 100 ms and a share of
    // 1.00%.
    std::printf("%6d %9.2f %10.1f %8.2f %16.3f %16.3f %7.2f%%\n", width, wall, n / wall, single / wall,
                own / n * 1000, trial / n * 1000, own / trial * 100);
  }
  return 0;
}
