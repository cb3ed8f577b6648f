/*
 * Turns a command line into an exit status for the study commands. RunLab sends the encode and
 * trial steps straight to their handlers; the other commands read the study, build its job list
 * and take the folder lock, which is held until RunLab returns. Run starts the encodes, then the
 * trials of those that did not fail, and ends in Collect, which the collect command calls
 * directly; the jobs command only writes lists. Collect reads the results through the job list and
 * takes nothing from the runs' tallies, so it works the same whoever ran the jobs.
 */
#include "lab/runner/lab_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>

#include "lab/runner/cluster_lists.h"
#include "lab/runner/job_list.h"
#include "lab/runner/job_runner.h"
#include "lab/runner/output_folder.h"
#include "lab/runner/pictures_table.h"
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
    "       qorvlab jobs STUDY [-o FOLDER] [--array-limit N] [--transfer]\n"
    "                                              write the job lists for GNU Parallel and Slurm\n"
    "       qorvlab collect STUDY [-o FOLDER]      tables and plots from the result files\n"
    "  -j N       parallel jobs (default: all cores)\n"
    "  -o FOLDER  the output folder instead of the study's `output`\n"
    "  -t SECONDS the time a job may take before it is ended (default: the study's time_limit,\n"
    "             or a minute and a fifth of a second per QCIF-sized picture)\n"
    "  --array-limit N  the highest Slurm array index (default: the study's cluster.max_array, 1000)\n"
    "  --transfer       lists in GNU Parallel's form for nodes without the shared folder\n";

// In the three numbers 0 means that the option was not given; ParseCount refuses 0, so a given
// value cannot be mistaken for that. RunLab and EncodeLines then fall back to the number of cores
// or the study's values.
struct Options {
  std::string command;
  fs::path study;
  int parallel = 0;
  int time_limit = 0;
  int array_limit = 0;
  bool transfer = false;
  fs::path output;
};

// A whole number from 1 to `high`, or a message naming the option.
bool ParseCount(const std::string& option, const std::string& value, long high, int& count, std::ostream& err) {
  char* end = nullptr;
  const long number = std::strtol(value.c_str(), &end, 10);
  // `*end` refuses trailing text such as `8x`. A number too large for long comes back as LONG_MAX
  // and fails the range. The limits in use, 4096 and 100000000, fit an int, so the cast below
  // loses nothing.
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
    const bool for_jobs = options.command == "jobs", for_run = options.command == "run";
    if (word == "--transfer" && for_jobs) {
      options.transfer = true;
    } else if (word == "-o" && i + 1 < argc) {
      // An -o without a folder after it does not get here and ends in the last branch as
      // incomplete.
      options.output = argv[++i];
    } else if (((word == "-j" || word == "-t") && for_run) || (word == "--array-limit" && for_jobs)) {
      int& count = word == "-j" ? options.parallel : word == "-t" ? options.time_limit : options.array_limit;
      // The test for a missing value comes first, so argv[++i] is read only when there is one.
      if (i + 1 == argc || !ParseCount(word, argv[++i], word == "-j" ? 4096 : 100000000, count, err)) return false;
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
    // A folder that does not exist sets `failed` and counts as empty; an error midway ends the
    // scan of that folder with what was counted so far.
    for (fs::recursive_directory_iterator entry(output / folder, failed), end; !failed && entry != end;
         entry.increment(failed)) {
      count += entry->path().extension() == ".result";
    }
  }
  return count;
}

void ReportAbsent(const Study& study, const JobList& jobs, const StudyResults& results, std::ostream& err) {
  const std::size_t all = jobs.encodes.size() + jobs.trials.size();
  // With every result absent a list of missing jobs would only repeat the whole study, so the
  // message sets the files present against the lines expected. A partial gap goes to
  // ReportMissing.
  if (results.absent == all) {
    err << "qorvlab: no result of this study in " << study.output.string() << ": of the "
        << ResultFilesIn(study.output) << " result files in its streams/ and trials/ none was made by "
        << "one of the study's " << all << " job lines (a changed study, sequence or program makes new "
        << "lines), the first:\n    " << results.first_absent << "\n";
    return;
  }
  ReportMissing(study, jobs, err);
}

// Under the table: the cells that lack some of their trials, and how many.
std::string MissingTrials(const Study& study, const JobList& jobs, const std::vector<SummaryCell>& cells) {
  std::string text;
  std::size_t short_cells = 0;
  for (const SummaryCell& cell : cells) {
    // A cell with a channel expects one trial per seed, a clean one a single run. With 10 seeds
    // and 7 trials read, the line says 3 of 10 trials missing.
    const std::size_t expected = cell.channel ? study.seeds.size() : 1;
    if (cell.trials == expected) continue;
    const EncodeJob& encode = jobs.encodes[cell.encode];
    const std::string point = PointName(study.modes[encode.mode].points[encode.point]);
    text += "  " + study.sequences[encode.sequence].name + " " + study.modes[encode.mode].name +
            (point.empty() ? "" : " " + point) + " " + ConditionName(study, cell) +
            (cell.channel ? " " + ConditionRate(study, cell) : "") + ": " + std::to_string(expected - cell.trials) +
            " of " + std::to_string(expected) + (cell.channel ? " trials missing\n" : " (the clean run) missing\n");
    ++short_cells;
  }
  if (!short_cells) return "";
  return "\n" + std::to_string(short_cells) + " of " + std::to_string(cells.size()) +
         " cells lack results (a trial counts only with its encode's result):\n" + text;
}

// trials.csv, summary.csv, paired.csv (and bjontegaard.csv), the plots; the summary and the
// pairs on standard output.
int Collect(const Study& study, const JobList& jobs, LabContext& context) {
  const StudyResults results = ReadStudyResults(jobs);
  const std::vector<SummaryCell> cells = SummaryCells(study, jobs, results);
  const std::vector<PairedCell> pairs = PairedCells(study, jobs, results);
  const std::vector<BjontegaardRow> rows = BjontegaardRows(study, jobs, cells);
  // The && chain stops at the first write that fails, and Collect then returns 1 before printing a
  // table.
  bool written = WriteText(study.output / "trials.csv", TrialsCsv(study, jobs, results), context.err) &&
                 WriteText(study.output / "summary.csv", SummaryCsv(study, jobs, cells), context.err) &&
                 WriteText(study.output / "paired.csv", PairedCsv(study, jobs, pairs), context.err);
  if (!rows.empty()) written = written && WriteText(study.output / "bjontegaard.csv", BjontegaardCsv(study, rows), context.err);
  if (!written) return 1;
  PicturesTableTally pictures;
  std::string error;
  if (!WritePicturesTable(study, jobs, results, study.output / "pictures.csv", pictures, error)) {
    context.err << "qorvlab: " << error << "\n";
    return 1;
  }
  context.out << SummaryText(study, jobs, cells) << MissingTrials(study, jobs, cells);
  if (!pairs.empty()) context.out << "\n" << PairedText(study, jobs, pairs, cells);
  if (!rows.empty()) context.out << "\nBjontegaard delta of each mode against " << study.modes[study.reference].name
                                 << ":\n" << BjontegaardText(study, rows);
  context.out << "\nTables: " << (study.output / "summary.csv").string() << ", "
              << (study.output / "trials.csv").string() << ", " << (study.output / "paired.csv").string() << ", "
              << (study.output / "pictures.csv").string() << "\n";
  if (pictures.unread) {
    context.err << "qorvlab: pictures.csv leaves out " << pictures.unread << " runs whose picture lines cannot be read, the first: "
                << pictures.first_unread << "\n";
  }
  const fs::path plots = study.output / "plots";
  bool plotted = true;
  // By now the tables are on disk, so a failure here only costs the plots and the exit status.
  // Scripts written but not drawn are no failure: `plotted` stays true.
  try {
    const PlotOutcome outcome = WriteStudyPlots(study, jobs, results, cells, pairs, plots);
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
  // Checked this late so that partial results still get their tables and plots before the status
  // 1.
  if (results.absent) {
    ReportAbsent(study, jobs, results, context.err);
    return 1;
  }
  std::error_code ignored;
  fs::remove(study.output / "missing.txt", ignored);  // nothing is missing any more
  return plotted && !pictures.unread ? 0 : 1;
}

std::vector<JobLine> EncodeLines(const Study& study, const JobList& jobs, const fs::path& programs, int time_limit) {
  std::vector<JobLine> lines;
  // One line per encode in the same order, because Run uses the runner's failed indices and
  // trial.encode as indices into both lists. A given time_limit holds for all; 0 takes the limit
  // from each encode's sequence.
  for (const EncodeJob& encode : jobs.encodes) {
    const int limit = time_limit ? time_limit : JobTimeLimit(study, study.sequences[encode.sequence]);
    lines.push_back({JobShellLine(encode.command, study.output, programs), encode.command, encode.result, limit});
  }
  return lines;
}

int Run(const Study& study, const JobList& jobs, int parallel, int time_limit, LabContext& context) {
  if (!PlaceSequences(study, false, context.err)) return 1;
  RunSettings settings;
  settings.parallel = parallel;
  settings.progress = context.progress;
  settings.what = "encodes";
  const std::vector<JobLine> encode_lines = EncodeLines(study, jobs, context.programs, time_limit);
  const RunTally encodes = RunJobLines(encode_lines, settings, context.err);
  std::vector<JobLine> lines;
  // Starts as true because an encode skipped for its current result is not in `failed`, and its
  // trials can run.
  std::vector<bool> encoded(jobs.encodes.size(), true);
  for (std::size_t failed : encodes.failed) encoded[failed] = false;
  std::size_t not_run = 0;
  for (const TrialJob& trial : jobs.trials) {
    if (!encoded[trial.encode]) {
      ++not_run;
      continue;
    }
    // trial.encode also indexes the encode lines, so a trial takes over its encode's time limit.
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
    // The shell's convention for a death by signal: SIGINT (2) gives 130, SIGTERM (15) gives 143.
    // Nothing is collected after a stop.
    return 128 + stop;
  }
  // Collects even after failures, so that the finished jobs show in the tables; the failures then
  // decide the status.
  const int collected = Collect(study, jobs, context);
  if (!encodes.failed.empty() || !trials.failed.empty()) {
    // The trial total counts only those handed to the runner: with 100 trials, 20 of them from a
    // failed encode, it reads `of 80` and the 20 are named apart.
    context.err << "qorvlab: " << encodes.failed.size() << " of " << encodes.total << " encodes and "
                << trials.failed.size() << " of " << trials.total << " trials failed";
    if (not_run) context.err << "; " << not_run << " trials of the failed encodes were not run";
    context.err << " (their commands and messages are above)\n";
    return 1;
  }
  return collected;
}

// The output folder is spelled out because -o may have replaced the study's own; without it the
// printed command could collect from another folder.
std::string CollectCommand(const Study& study, const LabContext& context) {
  return CommandLine({(context.programs / "qorvlab").string()}) + " collect " + CommandLine({study.file.string()}) +
         " -o " + CommandLine({study.output.string()});
}

}  // namespace

int RunLab(int argc, char* argv[], LabContext& context) {
  const std::string command = argc > 1 ? argv[1] : "";
  // These must stay ahead of the lock: a job of `run` calls them while its parent holds the
  // folder, so waiting for the lock here would never end.
  if (command == "encode") return RunEncodeStep(argc, argv, context.err);
  if (command == "trial") return RunTrialStep(argc, argv, context.err);
  Options options;
  if (command == "-h" || command == "--help") {
    context.out << kUsage;
    return 0;
  }
  if ((command != "run" && command != "jobs" && command != "collect") || !ParseOptions(argc, argv, options, context.err)) {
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
  if (!options.output.empty()) {
    // The job lists and result files hold one command a line.
    const std::string output = options.output.string();
    // Where char is signed, bytes from 0x80 up, as in UTF-8 names, are negative; without the cast
    // they would count as control characters.
    if (std::any_of(output.begin(), output.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
      context.err << "qorvlab: -o: the folder's name holds a control character\n";
      return 2;
    }
    // Made absolute so that the folder does not depend on the current directory of whoever uses it
    // later; `a/../b` loses its `a/..` without a look at the disk.
    study.output = fs::absolute(options.output).lexically_normal();
  }
  const JobList jobs = BuildJobList(study, ProgramsStamp(context.programs));
  std::vector<std::string> words(argv, argv + argc);
  // The whole command line goes into the lock as the holder's description. The lock covers the
  // jobs, collect and run branches alike, as it lives until the return.
  const FolderLock lock(study.output, CommandLine(words), context.err);
  if (!lock.held()) return 1;
  if (command == "jobs") {
    ListSettings settings{context.programs, options.array_limit ? options.array_limit : study.cluster.max_array,
                          options.transfer};
    const int written = WriteJobLists(study, jobs, settings, context.out, context.err);
    // Printed only when the lists were written, as the step to run after them.
    if (written == 0) context.out << "  " << CollectCommand(study, context) << "\n";
    return written;
  }
  if (command == "collect") return Collect(study, jobs, context);
  // hardware_concurrency may return 0 when it cannot tell, which becomes one job.
  const unsigned cores = std::thread::hardware_concurrency();
  return Run(study, jobs, options.parallel ? options.parallel : static_cast<int>(cores ? cores : 1),
             options.time_limit, context);
}

}  // namespace qorvlab
