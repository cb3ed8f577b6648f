#include "lab/runner/lab_command.h"

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>

#include "lab/runner/job_list.h"
#include "lab/runner/job_runner.h"
#include "lab/runner/pictures_table.h"
#include "lab/runner/steps.h"
#include "lab/runner/study_plots.h"
#include "lab/runner/study_reader.h"
#include "lab/runner/study_tables.h"

namespace qorvlab {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: qorvlab run STUDY [-j N] [-o FOLDER]   encode, damage, decode, then collect\n"
    "       qorvlab jobs STUDY [-o FOLDER]         write the job lists for GNU Parallel and Slurm\n"
    "       qorvlab collect STUDY [-o FOLDER]      tables and plots from the result files\n"
    "  -j N       parallel jobs (default: all cores)\n"
    "  -o FOLDER  the output folder instead of the study's `output`\n";

struct Options {
  std::string command;
  fs::path study;
  int parallel = 0;
  fs::path output;
};

bool ParseOptions(int argc, char* argv[], Options& options, std::ostream& err) {
  if (argc < 3) return false;
  options.command = argv[1];
  options.study = argv[2];
  for (int i = 3; i < argc; ++i) {
    const std::string word = argv[i];
    if ((word == "-j" || word == "-o") && i + 1 < argc) {
      const std::string value = argv[++i];
      if (word == "-o") {
        options.output = value;
        continue;
      }
      char* end = nullptr;
      const long parallel = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end || parallel < 1 || parallel > 4096) {
        err << "qorvlab: -j wants a number of jobs from 1 to 4096, not `" << value << "`\n";
        return false;
      }
      options.parallel = static_cast<int>(parallel);
    } else {
      err << "qorvlab: unknown or incomplete option `" << word << "`\n";
      return false;
    }
  }
  return true;
}

std::vector<JobLine> EncodeLines(const JobList& jobs) {
  std::vector<JobLine> lines;
  for (const EncodeJob& encode : jobs.encodes) lines.push_back({encode.command, encode.result});
  return lines;
}

bool WriteText(const fs::path& path, const std::string& text, std::ostream& err) {
  const fs::path temporary = path.string() + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    file.flush();
    if (!file) {
      err << "qorvlab: cannot write " << temporary.string() << "\n";
      return false;
    }
  }
  std::error_code failed;
  fs::rename(temporary, path, failed);
  if (failed) err << "qorvlab: cannot write " << path.string() << ": " << failed.message() << "\n";
  return !failed;
}

// trials.csv, summary.csv (and bjontegaard.csv), the plots; the summary on standard output.
int Collect(const Study& study, const JobList& jobs, LabContext& context) {
  const StudyResults results = ReadStudyResults(jobs);
  const std::vector<SummaryCell> cells = SummaryCells(study, jobs, results);
  const std::vector<BjontegaardRow> rows = BjontegaardRows(study, jobs, cells);
  bool written = WriteText(study.output / "trials.csv", TrialsCsv(study, jobs, results), context.err) &&
                 WriteText(study.output / "summary.csv", SummaryCsv(study, jobs, cells), context.err);
  if (!rows.empty()) written = written && WriteText(study.output / "bjontegaard.csv", BjontegaardCsv(study, rows), context.err);
  if (!written) return 1;
  PicturesTableTally pictures;
  std::string error;
  if (!WritePicturesTable(study, jobs, results, study.output / "pictures.csv", pictures, error)) {
    context.err << "qorvlab: " << error << "\n";
    return 1;
  }
  context.out << SummaryText(study, jobs, cells);
  if (!rows.empty()) context.out << "\nBjontegaard delta of each mode against " << study.modes[0].name << ":\n"
                                 << BjontegaardText(study, rows);
  const fs::path plots = study.output / "plots";
  PlotOutcome outcome;
  try {
    outcome = WriteStudyPlots(study, jobs, results, cells, plots);
  } catch (const std::exception& failed) {
    context.err << "qorvlab: " << failed.what() << "\n";
    return 1;
  }
  context.out << "\nTables: " << (study.output / "summary.csv").string() << ", "
              << (study.output / "trials.csv").string() << ", " << (study.output / "pictures.csv").string() << "\n";
  if (pictures.unread) {
    context.err << "qorvlab: pictures.csv leaves out " << pictures.unread << " runs whose picture lines cannot be read, the first: "
                << pictures.first_unread << "\n";
  }
  if (outcome.drawn) {
    context.out << "Plots (PNG, SVG and their gnuplot scripts): " << plots.string() << "/\n";
  } else {
    context.out << "Plot scripts and data (not drawn): " << plots.string() << "/\n";
    context.err << "qorvlab: " << outcome.message << "\n";
  }
  if (results.absent) {
    context.err << "qorvlab: " << results.absent << " of " << jobs.encodes.size() + jobs.trials.size()
                << " jobs have no result made by their command line, the first:\n    " << results.first_absent << "\n";
    return 1;
  }
  return pictures.unread ? 1 : 0;
}

int Run(const Study& study, const JobList& jobs, int parallel, LabContext& context) {
  RunSettings settings;
  settings.parallel = parallel;
  settings.progress = context.progress;
  settings.scratch = study.output / "logs";
  settings.what = "encodes";
  const RunTally encodes = RunJobLines(EncodeLines(jobs), settings, context.err);
  std::vector<JobLine> lines;
  std::size_t not_run = 0;
  for (const TrialJob& trial : jobs.trials) {
    bool encoded = true;
    for (std::size_t failed : encodes.failed) encoded = encoded && failed != trial.encode;
    if (encoded) {
      lines.push_back({trial.command, trial.result});
    } else {
      ++not_run;
    }
  }
  settings.what = "trials";
  const RunTally trials = RunJobLines(lines, settings, context.err);
  const int collected = Collect(study, jobs, context);
  if (!encodes.failed.empty() || !trials.failed.empty()) {
    context.err << "qorvlab: " << encodes.failed.size() << " of " << encodes.total << " encodes and "
                << trials.failed.size() << " of " << trials.total << " trials failed";
    if (not_run) context.err << "; " << not_run << " trials of the failed encodes were not run";
    context.err << " (their commands and messages are above)\n";
    return 1;
  }
  return collected;
}

constexpr const char* kSlurmScript =
    "#!/bin/sh\n"
    "# Runs line $SLURM_ARRAY_TASK_ID of a job list. The encodes go first, the trials after them:\n"
    "#   first=$(sbatch --parsable --array=1-ENCODES slurm.sh encodes.txt)\n"
    "#   sbatch --dependency=afterok:$first --array=1-TRIALS slurm.sh trials.txt\n"
    "#SBATCH --job-name=qorvlab\n"
    "#SBATCH --ntasks=1\n"
    "set -eu\n"
    "line=$(sed -n \"${SLURM_ARRAY_TASK_ID}p\" \"$1\")\n"
    "[ -n \"$line\" ] || { echo \"no line $SLURM_ARRAY_TASK_ID in $1\" >&2; exit 1; }\n"
    "exec sh -c \"$line\"\n";

int WriteJobs(const Study& study, const JobList& jobs, LabContext& context) {
  std::string encodes, trials;
  for (const EncodeJob& encode : jobs.encodes) encodes += encode.command + "\n";
  for (const TrialJob& trial : jobs.trials) trials += trial.command + "\n";
  std::string slurm = kSlurmScript;
  slurm.replace(slurm.find("ENCODES"), 7, std::to_string(jobs.encodes.size()));
  slurm.replace(slurm.find("TRIALS"), 6, std::to_string(jobs.trials.size()));
  std::error_code ignored;
  fs::create_directories(study.output, ignored);
  if (!WriteText(study.output / "encodes.txt", encodes, context.err) ||
      !WriteText(study.output / "trials.txt", trials, context.err) ||
      !WriteText(study.output / "slurm.sh", slurm, context.err)) {
    return 1;
  }
  const std::string folder = study.output.string();
  context.out << jobs.encodes.size() << " encodes in " << folder << "/encodes.txt, " << jobs.trials.size()
              << " trials in " << folder << "/trials.txt. Run the encodes first, then the trials, e.g.\n"
              << "  parallel --sshloginfile hosts < " << folder << "/encodes.txt && parallel --sshloginfile hosts < "
              << folder << "/trials.txt\n"
              << "or with Slurm as " << folder << "/slurm.sh says; then qorvlab collect "
              << study.file.string() << "\n";
  return 0;
}

}  // namespace

int RunLab(int argc, char* argv[], LabContext& context) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "encode") return RunEncodeStep(argc, argv, context.err);
  if (command == "trial") return RunTrialStep(argc, argv, context.err);
  Options options;
  if (command == "-h" || command == "--help") {
    context.out << kUsage;
    return 0;
  }
  if ((command != "run" && command != "jobs" && command != "collect") || !ParseOptions(argc, argv, options, context.err) ||
      (options.parallel && command != "run")) {
    context.err << kUsage;
    return 2;
  }
  Study study;
  try {
    study = ReadStudy(options.study);
  } catch (const StudyError& error) {
    context.err << "qorvlab: " << error.what() << "\n";
    return 2;
  }
  if (!options.output.empty()) study.output = fs::absolute(options.output).lexically_normal();
  const JobList jobs = BuildJobList(study, ProgramsIn(context.programs));
  if (command == "jobs") return WriteJobs(study, jobs, context);
  if (command == "collect") return Collect(study, jobs, context);
  const unsigned cores = std::thread::hardware_concurrency();
  return Run(study, jobs, options.parallel ? options.parallel : static_cast<int>(cores ? cores : 1), context);
}

}  // namespace qorvlab
