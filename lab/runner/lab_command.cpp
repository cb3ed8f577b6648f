#include "lab/runner/lab_command.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>

#include "lab/runner/job_list.h"
#include "lab/runner/job_runner.h"
#include "lab/runner/output_folder.h"
#include "lab/runner/result_file.h"
#include "lab/runner/shell_words.h"
#include "lab/runner/steps.h"
#include "lab/runner/study_plots.h"
#include "lab/runner/study_reader.h"
#include "lab/runner/study_tables.h"

namespace qorvlab {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: qorvlab run STUDY [-j N] [-o FOLDER] [-t SECONDS]   encode, damage, decode, then collect\n"
    "       qorvlab jobs STUDY [-o FOLDER]         write the job lists for GNU Parallel and Slurm\n"
    "       qorvlab collect STUDY [-o FOLDER]      tables and plots from the result files\n"
    "  -j N       parallel jobs (default: all cores)\n"
    "  -o FOLDER  the output folder instead of the study's `output`\n"
    "  -t SECONDS the time a job may take before it is ended (default: the study's time_limit,\n"
    "             or a minute and a fifth of a second per QCIF-sized picture)\n";

struct Options {
  std::string command;
  fs::path study;
  int parallel = 0;
  int time_limit = 0;
  fs::path output;
};

// A whole number from 1 to `high`, or a message naming the option.
bool ParseCount(const std::string& option, const std::string& value, long high, int& count, std::ostream& err) {
  char* end = nullptr;
  const long number = std::strtol(value.c_str(), &end, 10);
  if (value.empty() || *end || number < 1 || number > high) {
    err << "qorvlab: " << option << " wants a whole number from 1 to " << high << ", not `" << value << "`\n";
    return false;
  }
  count = static_cast<int>(number);
  return true;
}

bool ParseOptions(int argc, char* argv[], Options& options, std::ostream& err) {
  if (argc < 3) return false;
  options.command = argv[1];
  options.study = argv[2];
  for (int i = 3; i < argc; ++i) {
    const std::string word = argv[i];
    if ((word == "-j" || word == "-o" || word == "-t") && i + 1 < argc) {
      const std::string value = argv[++i];
      if (word == "-o") {
        options.output = value;
      } else if (!ParseCount(word, value, word == "-j" ? 4096 : 10000000,
                             word == "-j" ? options.parallel : options.time_limit, err)) {
        return false;
      }
    } else {
      err << "qorvlab: unknown or incomplete option `" << word << "`\n";
      return false;
    }
  }
  return true;
}

bool WriteText(const fs::path& path, const std::string& text, std::ostream& err) {
  std::string error;
  if (WriteTextFile(path, text, error)) return true;
  err << "qorvlab: " << error << "\n";
  return false;
}

// Result files present in the folder, current or not.
std::size_t ResultFilesIn(const fs::path& output) {
  std::size_t count = 0;
  for (const char* folder : {"streams", "trials"}) {
    std::error_code failed;
    for (fs::directory_iterator entry(output / folder, failed), end; !failed && entry != end; entry.increment(failed)) {
      count += entry->path().extension() == ".result";
    }
  }
  return count;
}

void ReportAbsent(const Study& study, const JobList& jobs, const StudyResults& results, std::ostream& err) {
  const std::size_t all = jobs.encodes.size() + jobs.trials.size();
  if (results.absent == all) {
    err << "qorvlab: no result of this study in " << study.output.string() << ": of the "
        << ResultFilesIn(study.output) << " result files in its streams/ and trials/ none was made by "
        << "one of the study's " << all << " job lines (a changed study, sequence or program makes new "
        << "lines), the first:\n    " << results.first_absent << "\n";
    return;
  }
  err << "qorvlab: " << results.absent << " of " << all
      << " jobs have no result made by their command line, the first:\n    " << results.first_absent << "\n";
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
  context.out << SummaryText(study, jobs, cells);
  if (!rows.empty()) context.out << "\nBjontegaard delta of each mode against " << study.modes[0].name << ":\n"
                                 << BjontegaardText(study, rows);
  context.out << "\nTables: " << (study.output / "summary.csv").string() << ", "
              << (study.output / "trials.csv").string() << "\n";
  const fs::path plots = study.output / "plots";
  bool plotted = true;
  try {
    const PlotOutcome outcome = WriteStudyPlots(study, jobs, results, cells, plots);
    if (outcome.drawn) {
      context.out << "Plots (PNG, SVG and their gnuplot scripts): " << plots.string() << "/\n";
    } else {
      context.out << "Plot scripts and data (not drawn): " << plots.string() << "/\n";
      context.err << "qorvlab: " << outcome.message << "\n";
    }
  } catch (const std::exception& failed) {
    context.err << "qorvlab: " << failed.what() << "\n";
    plotted = false;
  }
  if (results.absent) {
    ReportAbsent(study, jobs, results, context.err);
    return 1;
  }
  return plotted ? 0 : 1;
}

std::vector<JobLine> EncodeLines(const Study& study, const JobList& jobs, const fs::path& programs, int time_limit) {
  std::vector<JobLine> lines;
  for (const EncodeJob& encode : jobs.encodes) {
    const int limit = time_limit ? time_limit : JobTimeLimit(study, study.sequences[encode.sequence]);
    lines.push_back({JobShellLine(encode.command, study.output, programs), encode.command, encode.result, limit});
  }
  return lines;
}

int Run(const Study& study, const JobList& jobs, int parallel, int time_limit, LabContext& context) {
  if (!LinkSequences(study, context.err)) return 1;
  RunSettings settings;
  settings.parallel = parallel;
  settings.progress = context.progress;
  settings.what = "encodes";
  const std::vector<JobLine> encode_lines = EncodeLines(study, jobs, context.programs, time_limit);
  const RunTally encodes = RunJobLines(encode_lines, settings, context.err);
  std::vector<JobLine> lines;
  std::vector<bool> encoded(jobs.encodes.size(), true);
  for (std::size_t failed : encodes.failed) encoded[failed] = false;
  std::size_t not_run = 0;
  for (const TrialJob& trial : jobs.trials) {
    if (!encoded[trial.encode]) {
      ++not_run;
      continue;
    }
    lines.push_back({JobShellLine(trial.command, study.output, context.programs), trial.command, trial.result,
                     encode_lines[trial.encode].time_limit});
  }
  RunTally trials;
  if (!encodes.stopped_by) {
    settings.what = "trials";
    trials = RunJobLines(lines, settings, context.err);
  }
  if (const int stop = encodes.stopped_by ? encodes.stopped_by : trials.stopped_by) {
    context.err << "qorvlab: stopped by signal " << stop << "; its running jobs were ended, the finished ones are kept\n";
    return 128 + stop;
  }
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

// A job list written line by line as the lines are made, under a temporary name.
class ListFile {
 public:
  explicit ListFile(fs::path path) : path_(std::move(path)), temporary_(path_.string() + ".tmp" + std::to_string(getpid())) {
    file_.open(temporary_, std::ios::binary | std::ios::trunc);
  }
  void Add(const std::string& line) { file_ << line << '\n'; }
  bool Close(std::ostream& err) {
    file_.close();
    std::error_code failed;
    if (file_) fs::rename(temporary_, path_, failed);
    if (!file_ || failed) {
      err << "qorvlab: cannot write " << path_.string() << "\n";
      fs::remove(temporary_, failed);
      return false;
    }
    return true;
  }

 private:
  fs::path path_, temporary_;
  std::ofstream file_;
};

std::string CollectCommand(const Study& study, const LabContext& context) {
  return CommandLine({(context.programs / "qorvlab").string()}) + " collect " + CommandLine({study.file.string()}) +
         " -o " + CommandLine({study.output.string()});
}

int WriteJobs(const Study& study, const JobList& jobs, LabContext& context) {
  if (!LinkSequences(study, context.err)) return 1;
  ListFile encodes(study.output / "encodes.txt"), trials(study.output / "trials.txt");
  for (const EncodeJob& encode : jobs.encodes) encodes.Add(JobShellLine(encode.command, study.output, context.programs));
  for (const TrialJob& trial : jobs.trials) trials.Add(JobShellLine(trial.command, study.output, context.programs));
  std::string slurm = kSlurmScript;
  slurm.replace(slurm.find("ENCODES"), 7, std::to_string(jobs.encodes.size()));
  slurm.replace(slurm.find("TRIALS"), 6, std::to_string(jobs.trials.size()));
  if (!encodes.Close(context.err) || !trials.Close(context.err) ||
      !WriteText(study.output / "slurm.sh", slurm, context.err)) {
    return 1;
  }
  const std::string folder = study.output.string();
  context.out << jobs.encodes.size() << " encodes in " << folder << "/encodes.txt, " << jobs.trials.size()
              << " trials in " << folder << "/trials.txt. Run the encodes first, then the trials, e.g.\n"
              << "  parallel --sshloginfile hosts < " << folder << "/encodes.txt && parallel --sshloginfile hosts < "
              << folder << "/trials.txt\n"
              << "or with Slurm as " << folder << "/slurm.sh says; then\n  " << CollectCommand(study, context) << "\n";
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
      ((options.parallel || options.time_limit) && command != "run")) {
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
  const JobList jobs = BuildJobList(study, ProgramsStamp(context.programs));
  std::vector<std::string> words(argv, argv + argc);
  const FolderLock lock(study.output, CommandLine(words), context.err);
  if (!lock.held()) return 1;
  if (command == "jobs") return WriteJobs(study, jobs, context);
  if (command == "collect") return Collect(study, jobs, context);
  const unsigned cores = std::thread::hardware_concurrency();
  return Run(study, jobs, options.parallel ? options.parallel : static_cast<int>(cores ? cores : 1),
             options.time_limit, context);
}

}  // namespace qorvlab
