/*
 * Turns the pending jobs of a study into lists that a cluster can run, and later tells which jobs
 * still lack a current result. WriteJobLists gathers the pending trials under their encode, cuts
 * these groups into array tasks, and writes the lists, tasks.txt and a filled-in Slurm script.
 * ReportMissing reads the lists and tasks.txt back and finds the jobs by their command text. Both
 * rest on one layout: the job's command stands last on its line, and tasks.txt holds 1-based line
 * numbers of the two lists.
 */
#include "lab/runner/cluster_lists.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "lab/runner/output_folder.h"
#include "lab/runner/result_file.h"
#include "lab/runner/shell_words.h"

namespace qorvlab {
namespace {

namespace fs = std::filesystem;

// A Slurm array task should run for some seconds at least: a few trials are well under one.
constexpr std::size_t kLeastTrialsPerTask = 10;

// Capital words such as TASKS and LIMIT are filled in by WriteJobLists. A tasks.txt range of "3 7"
// gives first=3 and last=7; an empty one such as "5 4" ends with status 0. Commands read
// /dev/null, or they could swallow the lines still waiting in the loop's pipe. The braces keep the
// loop and its exit in one subshell, so that `failed` becomes the script's status, which aftercorr
// goes by.
constexpr const char* kSlurmScript =
    "#!/bin/sh\n"
    "# Array task N runs its lines of encodes.txt or trials.txt, as line N of tasks.txt gives\n"
    "# them (first and last encode line, first and last trial line). The trials of task N wait\n"
    "# for the encodes of task N only, so a failed encode holds back its own trials alone (they\n"
    "# are cancelled, and collect lists them):\n"
    "#   first=$(sbatch --parsable --array=TASKS FOLDER/slurm.sh encodes)\n"
    "#   sbatch --dependency=aftercorr:$first --array=TASKS FOLDER/slurm.sh trials\n"
    "# A line whose result is already made ends at once; each job is ended after LIMIT s.\n"
    "#SBATCH --job-name=qorvlab\n"
    "#SBATCH --ntasks=1\n"
    "#SBATCH --kill-on-invalid-dep=yes\n"
    "#SBATCH --cpus-per-task=CPUS\n"
    "#SBATCH --mem=MEMORY\n"
    "#SBATCH --time=TIME\n"
    "OUTPUT"
    "set -u\n"
    "folder=QUOTED\n"
    "case \"${1:-}\" in\n"
    "  encodes) columns=1,2 ;;\n"
    "  trials) columns=3,4 ;;\n"
    "  *) echo \"usage: slurm.sh encodes|trials\" >&2; exit 2 ;;\n"
    "esac\n"
    "range=$(sed -n \"${SLURM_ARRAY_TASK_ID}p\" \"$folder/tasks.txt\" | cut -d ' ' -f $columns)\n"
    "[ -n \"$range\" ] || { echo \"no task $SLURM_ARRAY_TASK_ID in $folder/tasks.txt\" >&2; exit 1; }\n"
    "first=${range% *} last=${range#* }\n"
    "cd \"$folder\" || exit 1\n"
    "[ \"$first\" -le \"$last\" ] || exit 0\n"
    "sed -n \"${first},${last}p\" \"$1.txt\" | {\n"
    "  failed=0 number=$first\n"
    "  while IFS= read -r line; do\n"
    "    # The command is the last tab-separated column (the only one in the shared form).\n"
    "    timeout -k 2 LIMIT sh -c \"${line##*\t}\" < /dev/null || {\n"
    "      echo \"qorvlab: line $number of $1.txt failed\" >&2\n"
    "      failed=1\n"
    "    }\n"
    "    number=$((number + 1))\n"
    "  done\n"
    "  exit $failed\n"
    "}\n";

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again and the loop ends. `from` must not be empty.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Paths that #SBATCH lines take as they are.
bool PlainPath(const std::string& path) {
  // A space or a '%' makes the path fail: the first would split the #SBATCH line, the second
  // starts a pattern in Slurm's file names. The cast is needed because isalnum is undefined for
  // negative char values.
  return std::all_of(path.begin(), path.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("/._+-@").find(c) != std::string_view::npos;
  });
}

// "1-3,7" from sorted numbers.
std::string Ranges(const std::vector<std::size_t>& numbers) {
  std::string text;
  // From i, j runs to the end of the consecutive numbers: for 1,2,3,7 it stops at index 2 and
  // gives "1-3", then i=3 gives "7". Unsorted input would break the runs apart; no numbers give
  // "".
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!text.empty()) text += ',';
    text += std::to_string(numbers[i]);
    if (j > i) text += "-" + std::to_string(numbers[j]);
    i = j + 1;
  }
  return text;
}

// Works on the path text alone, so the file need not exist yet.
std::string Relative(const fs::path& path, const Study& study) { return path.lexically_relative(study.output).string(); }

// The command of a job line: from its qorvlab step to the end.
std::string CommandOf(const std::string& line) {
  // What stands before the command differs with the form of the list (cd and PATH, or
  // tab-separated file names), so it is cut off to compare lines with EncodeJob::command and
  // TrialJob::command. This relies on CommandLine putting single quotes round the words. A line
  // with neither step gives "", which matches no job.
  for (const char* step : {"'qorvlab' 'encode' ", "'qorvlab' 'trial' "}) {
    const std::size_t at = line.find(step);
    if (at != std::string::npos) return line.substr(at);
  }
  return "";
}

// A list being written, with a count of its lines. After an Add, lines() is the 1-based number of
// the line just added, which is what the task ranges are made from.
class ListFile {
 public:
  explicit ListFile(fs::path path) : path_(path), file_(std::move(path)) {}
  void Add(const std::string& line) {
    file_.stream() << line << '\n';
    ++lines_;
  }
  std::size_t lines() const { return lines_; }
  // Reports a failure itself, so the caller must not print a second message for it.
  bool Close(std::ostream& err) {
    std::string ignored;
    if (file_.Close(ignored)) return true;
    err << "qorvlab: cannot write " << path_.string() << "\n";
    return false;
  }

 private:
  // Declared before file_ because members are initialized in this order: the path has to be copied
  // here before the constructor moves it into file_.
  fs::path path_;
  StreamedTextFile file_;
  std::size_t lines_ = 0;
};

// One line of tasks.txt. The script cuts columns 1,2 for encodes and 3,4 for trials, and
// ReportMissing reads the fields in the same order, so the order must stay the same in all three
// places.
struct Task {
  std::size_t encode_first, encode_last, trial_first, trial_last;  // 1-based lines; last < first: none
};

}  // namespace

// `jobs` must have been built from this same study, as its indices are used to look up the study's
// sequences. Files of an earlier call are replaced, so line and task numbers noted from them no
// longer hold.
int WriteJobLists(const Study& study, const JobList& jobs, const ListSettings& settings, std::ostream& out,
                  std::ostream& err) {
  if (!PlaceSequences(study, settings.transfer, err)) return 1;
  std::error_code ignored;
  // Both Slurm's --output and Parallel's --joblog name files in logs, so the folder has to be
  // there before the jobs start.
  fs::create_directories(study.output / "logs", ignored);
  // The study's own cluster folder wins. Without it, transfer mode leaves the PATH of the node as
  // it is, since this machine's program folder need not exist there.
  const std::string bin = !study.cluster.bin.empty() ? study.cluster.bin : settings.transfer ? "" : settings.programs.string();
  // In transfer mode the files come first, each followed by a tab, and the command is the last
  // column: sequence, stream, command for an encode, and sequence, stream, result, command for a
  // trial. The {1} to {4} of the printed parallel lines and the script's cut at the last tab
  // depend on this.
  auto line_of = [&](const std::string& command, const std::vector<std::string>& files) {
    if (!settings.transfer) return JobShellLine(command, study.output, bin);
    std::string line;
    for (const std::string& file : files) line += file + '\t';
    if (!bin.empty()) line += "PATH=" + CommandLine({bin}) + ":\"$PATH\" && export PATH && ";
    return line + command;
  };
  // The pending lines of each encode, in the study's order (trials come encode by encode).
  std::vector<bool> encode_pending(jobs.encodes.size());
  std::vector<std::vector<std::size_t>> trials_of(jobs.encodes.size());
  std::size_t encodes_left_out = 0, trials_left_out = 0;
  for (std::size_t e = 0; e < jobs.encodes.size(); ++e) {
    encode_pending[e] = !ResultIsCurrent(jobs.encodes[e].result, jobs.encodes[e].command);
    encodes_left_out += !encode_pending[e];
  }
  for (std::size_t t = 0; t < jobs.trials.size(); ++t) {
    // A trial is listed even with a current result when its encode is pending, because the stream
    // it reads is about to be made again.
    if (encode_pending[jobs.trials[t].encode] || !ResultIsCurrent(jobs.trials[t].result, jobs.trials[t].command)) {
      trials_of[jobs.trials[t].encode].push_back(t);
    } else {
      ++trials_left_out;
    }
  }
  std::vector<std::size_t> groups;  // the encodes with anything to do
  std::size_t pending_trials = 0;
  for (std::size_t e = 0; e < jobs.encodes.size(); ++e) {
    if (encode_pending[e] || !trials_of[e].empty()) groups.push_back(e);
    pending_trials += trials_of[e].size();
  }
  const std::size_t most = static_cast<std::size_t>(std::max(1, settings.max_array));
  // Rounded up, so that the number of tasks stays within the highest array index: 2500 groups with
  // at most 1000 tasks give 3 per task, which makes 834 tasks.
  std::size_t per_task = groups.empty() ? 1 : (groups.size() + most - 1) / most;
  if (!groups.empty()) {
    // At least 1, so that the division below holds when only encodes are pending.
    const std::size_t trials_per_group = std::max<std::size_t>(1, pending_trials / groups.size());
    // Raises the groups per task until a task has about kLeastTrialsPerTask trials: 40 groups with
    // 120 trials have 3 each, (10+3-1)/3 = 4 groups per task, 10 tasks. It never asks for more
    // groups than there are.
    per_task = std::max(per_task, std::min(groups.size(), (kLeastTrialsPerTask + trials_per_group - 1) / trials_per_group));
  }
  ListFile encodes(study.output / "encodes.txt"), trials(study.output / "trials.txt");
  std::vector<Task> tasks;
  int limit = 0;
  // The script has a single LIMIT for its lines, so it takes that of the slowest sequence.
  for (const SequenceEntry& sequence : study.sequences) limit = std::max(limit, JobTimeLimit(study, sequence));
  std::size_t longest = 0;
  for (std::size_t g = 0; g < groups.size(); g += per_task) {
    // Starts as two empty ranges, first being one past last. A range stays so when nothing is
    // added to it, as for an encode that is current while some of its trials are not.
    Task task{encodes.lines() + 1, encodes.lines(), trials.lines() + 1, trials.lines()};
    for (std::size_t i = g; i < std::min(groups.size(), g + per_task); ++i) {
      const EncodeJob& encode = jobs.encodes[groups[i]];
      const std::string sequence = SequenceLink(study.sequences[encode.sequence]).string();
      const std::string stream = Relative(encode.stream, study);
      if (encode_pending[groups[i]]) encodes.Add(line_of(encode.command, {sequence, stream}));
      for (std::size_t t : trials_of[groups[i]]) {
        trials.Add(line_of(jobs.trials[t].command, {sequence, stream, Relative(jobs.trials[t].result, study)}));
      }
    }
    task.encode_last = encodes.lines();
    task.trial_last = trials.lines();
    // The 1 is added before subtracting because the numbers are unsigned: the empty range 5 to 4
    // gives 4+1-5 = 0 without passing below zero.
    longest = std::max({longest, task.encode_last + 1 - task.encode_first, task.trial_last + 1 - task.trial_first});
    tasks.push_back(task);
  }
  std::string task_text;
  for (const Task& task : tasks) {
    task_text += std::to_string(task.encode_first) + " " + std::to_string(task.encode_last) + " " +
                 std::to_string(task.trial_first) + " " + std::to_string(task.trial_last) + "\n";
  }
  const std::string folder = study.output.string();
  const std::string task_range = tasks.empty() ? "" : "1-" + std::to_string(tasks.size());
  std::string slurm = kSlurmScript;
  Replace(slurm, "TASKS", task_range);
  Replace(slurm, "FOLDER", folder);
  // This one goes into a shell assignment and is quoted; FOLDER stands in the script's comments
  // only and goes in as it is.
  Replace(slurm, "QUOTED", CommandLine({folder}));
  Replace(slurm, "LIMIT", std::to_string(limit));
  Replace(slurm, "CPUS", std::to_string(study.cluster.cpus));
  Replace(slurm, "MEMORY", study.cluster.memory);
  // Minutes: every job of the longest task at its time limit, and a minute to spare.
  const std::size_t minutes = (longest * static_cast<std::size_t>(limit) + 60 + 59) / 60;
  // The study's own time wins. Otherwise 12 lines at a limit of 80 s are 960 s, and (960+60+59)/60
  // gives 17 minutes: 16 for the jobs and one to spare.
  Replace(slurm, "TIME", study.cluster.time.empty() ? std::to_string(minutes) : study.cluster.time);
  Replace(slurm, "OUTPUT", PlainPath(folder) ? "#SBATCH --output=" + folder + "/logs/%x-%A_%a.out\n"
                                             : "# (give sbatch --output=FOLDER/logs/%x-%A_%a.out: the folder's name "
                                               "does not go into an #SBATCH line)\n");
  std::string error;
  // The first failure stops the chain, so tasks.txt is not written unless both lists were closed
  // well.
  if (!encodes.Close(err) || !trials.Close(err) || !WriteTextFile(study.output / "tasks.txt", task_text, error) ||
      !WriteTextFile(study.output / "slurm.sh", slurm, error)) {
    // Empty when a list failed to close, as ListFile::Close has already said so.
    if (!error.empty()) err << "qorvlab: " << error << "\n";
    return 1;
  }
  fs::permissions(study.output / "slurm.sh", fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add, ignored);
  out << encodes.lines() << " encodes in " << folder << "/encodes.txt, " << trials.lines() << " trials in " << folder
      << "/trials.txt";
  if (encodes_left_out || trials_left_out) {
    out << " (" << encodes_left_out << " encodes and " << trials_left_out
        << " trials left out: their results are made and current)";
  }
  out << ".\n";
  // The text stops in mid-sentence here, as it does after "then" below; the command for collecting
  // has to follow it.
  if (tasks.empty()) {
    out << "Nothing to run. Collect with\n";
    return 0;
  }
  const std::string quoted = CommandLine({folder});
  if (settings.transfer) {
    // Parallel quotes what it puts in for {3} and {4}, so eval is needed to read the column as a
    // command line again. {3.} is the result's name without its extension: s1.result gives
    // s1.pictures.csv.
    out << "Run the encodes first, then the trials, from the output folder; each node needs the programs on its "
           "PATH, and gets and returns its files:\n"
        << "  cd " << quoted << "\n"
        << "  parallel --sshloginfile hosts --retries 3 --joblog logs/encodes.log --colsep '\\t' --workdir ... "
           "--cleanup --transferfile {1} --return {2} --return {2}.psnr --return {2}.report --return {2}.result --return {2}.pictures.csv "
           "'eval {3}' < encodes.txt\n"
        << "  parallel --sshloginfile hosts --retries 3 --joblog logs/trials.log --colsep '\\t' --workdir ... "
           "--cleanup --transferfile {1} --transferfile {2} --transferfile {2}.psnr --return {3} --return {3.}.pictures.csv 'eval {4}' < "
           "trials.txt\n";
  } else {
    auto in_folder = [&](const std::string& name) { return CommandLine({folder + "/" + name}); };
    out << "Run the encodes first, then the trials, e.g. with GNU Parallel (hosts: lines such as 4/node1)\n"
        << "  parallel --sshloginfile hosts --retries 3 --joblog " << in_folder("logs/encodes.log") << " < "
        << in_folder("encodes.txt") << "\n"
        << "  parallel --sshloginfile hosts --retries 3 --joblog " << in_folder("logs/trials.log") << " < "
        << in_folder("trials.txt") << "\n"
        << "or with Slurm, in " << tasks.size() << " array tasks of whole encodes:\n"
        << "  first=$(sbatch --parsable --array=" << task_range << " " << in_folder("slurm.sh") << " encodes)\n"
        << "  sbatch --dependency=aftercorr:$first --array=" << task_range << " " << in_folder("slurm.sh")
        << " trials\n";
  }
  out << "then\n";
  return 0;
}

// Goes by the results as they are now, while the lists date from an earlier WriteJobLists. Lines
// are therefore matched by command, not by position.
void ReportMissing(const Study& study, const JobList& jobs, std::ostream& err) {
  std::map<std::string, std::pair<int, std::size_t>> job_of;  // command: list (0 encodes, 1 trials), index
  std::vector<std::vector<bool>> missing(2);
  for (std::size_t e = 0; e < jobs.encodes.size(); ++e) {
    missing[0].push_back(!ResultIsCurrent(jobs.encodes[e].result, jobs.encodes[e].command));
    job_of[jobs.encodes[e].command] = {0, e};
  }
  for (std::size_t t = 0; t < jobs.trials.size(); ++t) {
    missing[1].push_back(!ResultIsCurrent(jobs.trials[t].result, jobs.trials[t].command));
    job_of[jobs.trials[t].command] = {1, t};
  }
  std::error_code ignored;
  const fs::path report = study.output / "missing.txt";
  std::size_t count[2] = {0, 0};
  for (int list = 0; list < 2; ++list) count[list] = static_cast<std::size_t>(std::count(missing[list].begin(), missing[list].end(), true));
  if (!count[0] && !count[1]) {
    // A report left from an earlier call would name jobs that are done by now.
    fs::remove(report, ignored);
    return;
  }
  const char* names[2] = {"encodes.txt", "trials.txt"};
  std::vector<std::size_t> lines[2];
  std::vector<bool> listed[2] = {std::vector<bool>(jobs.encodes.size()), std::vector<bool>(jobs.trials.size())};
  for (int list = 0; list < 2; ++list) {
    std::ifstream file(study.output / names[list]);
    std::string line;
    // Unknown lines are skipped but still counted, so that the numbers agree with sed and
    // tasks.txt. They are found in rising order, as Ranges needs.
    for (std::size_t number = 1; std::getline(file, line); ++number) {
      const auto found = job_of.find(CommandOf(line));
      if (found == job_of.end() || found->second.first != list) continue;
      listed[list][found->second.second] = true;
      if (missing[list][found->second.second]) lines[list].push_back(number);
    }
  }
  std::vector<std::size_t> tasks;
  std::ifstream task_file(study.output / "tasks.txt");
  Task task{};
  // Reading ends at the first line without four numbers. Without a tasks.txt no task is found, and
  // the report leaves the Slurm line out.
  for (std::size_t number = 1; task_file >> task.encode_first >> task.encode_last >> task.trial_first >> task.trial_last;
       ++number) {
    auto within = [](const std::vector<std::size_t>& found, std::size_t first, std::size_t last) {
      return std::any_of(found.begin(), found.end(), [&](std::size_t n) { return n >= first && n <= last; });
    };
    if (within(lines[0], task.encode_first, task.encode_last) || within(lines[1], task.trial_first, task.trial_last)) {
      tasks.push_back(number);
    }
  }
  std::ostringstream text;
  for (int list = 0; list < 2; ++list) {
    if (!lines[list].empty()) text << names[list] << " lines " << Ranges(lines[list]) << "\n";
  }
  if (!tasks.empty()) text << "slurm.sh tasks " << Ranges(tasks) << "\n";
  std::size_t unlisted = 0;
  for (int list = 0; list < 2; ++list) {
    // Missing jobs without a line to point to, as when the study or the programs changed after the
    // lists were written and the commands with them.
    for (std::size_t i = 0; i < missing[list].size(); ++i) unlisted += missing[list][i] && !listed[list][i];
  }
  if (unlisted) text << unlisted << " jobs in no list of the folder (qorvlab jobs writes them)\n";
  err << "qorvlab: " << count[0] << " of " << jobs.encodes.size() << " encodes and " << count[1] << " of "
      << jobs.trials.size() << " trials have no current result; to run again (also in " << report.string() << "):\n"
      << text.str();
  std::string error;
  // Not being able to write the report is no more than a message, as its text is already on `err`.
  if (!WriteTextFile(report, text.str(), error)) err << "qorvlab: " << error << "\n";
}

}  // namespace qorvlab
