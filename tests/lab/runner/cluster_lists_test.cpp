// The cluster path as a cluster user takes it: slurm.sh's array tasks (run here as Slurm would
// run them, with the trials of a task after its encodes only) with a broken encode among them,
// the resubmission of what collect lists, the lists of jobs still missing, the form for nodes
// without the shared folder through GNU Parallel, and the array limit on the full study.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/lab_run.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using lab_test::Lab;
using lab_test::LabRun;
using qorv_test::ReadWholeFile;
using qorv_test::ScratchDir;

// Two modes, ten seeds on five SQCIF pictures: a task of ten trials per encode.
std::string SmallStudy() {
  return "seeds = { first = 1, last = 10 }\n"
         "[[sequence]]\nname = \"tiny\"\nfile = \"" QORV_SOURCE_DIR "/samples/vtest.sqcif\"\n"
         "format = \"sqcif\"\nlast = 4\n"
         "[[mode]]\nname = \"plain\"\n"
         "[[mode]]\nname = \"dp5\"\nqorv = \"-9 5\"\n"
         "[[channel]]\nname = \"ber\"\ngenerator = \"zekra\"\nrates = [1e-3]\n";
}

int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Installed(const char* program) { return Shell(std::string("command -v ") + program + " > /dev/null") == 0; }

class ClusterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(study_) << SmallStudy();
    const LabRun run = Lab({"run", study_.string(), "-o", (scratch_ / "local").string()});
    ASSERT_EQ(run.status, 0) << run.err;
  }
  void ExpectTablesOfTheRun(const fs::path& folder) const {
    for (const char* table : {"trials.csv", "summary.csv"}) {
      SCOPED_TRACE(table);
      EXPECT_EQ(ReadWholeFile(folder / table), ReadWholeFile(scratch_ / "local" / table));
    }
  }
  // Slurm's part: the encode task, then (aftercorr) the trial task when the encode task ended well.
  // From another folder, as a node would start it.
  void RunTask(const fs::path& folder, int task) const {
    const std::string start = "cd / && SLURM_ARRAY_TASK_ID=" + std::to_string(task) + " sh '" +
                              (folder / "slurm.sh").string() + "' ";
    if (Shell(start + "encodes 2> /dev/null") == 0) Shell(start + "trials 2> /dev/null");
  }

  ScratchDir scratch_;
  fs::path study_ = scratch_ / "small.toml";
};

TEST_F(ClusterTest, ABrokenEncodeHoldsBackItsOwnTrialsAndWhatCollectListsRunsAgain) {
  const fs::path folder = scratch_ / "spread";
  const LabRun jobs = Lab({"jobs", study_.string(), "-o", folder.string()});
  ASSERT_EQ(jobs.status, 0) << jobs.err;
  EXPECT_NE(jobs.out.find("2 encodes in " + folder.string() + "/encodes.txt, 20 trials in"), std::string::npos);
  EXPECT_NE(jobs.out.find("sbatch --dependency=aftercorr:$first --array=1-2 '" + folder.string() + "/slurm.sh' trials"),
            std::string::npos)
      << jobs.out;
  // One task per encode, with its ten trials.
  EXPECT_EQ(ReadWholeFile(folder / "tasks.txt"), "1 1 1 10\n2 2 11 20\n");
  EXPECT_NE(ReadWholeFile(folder / "slurm.sh").find("#SBATCH --output=" + folder.string() + "/logs/%x-%A_%a.out\n"),
            std::string::npos);

  // The second encode cannot write its result.
  const fs::path broken = folder / "streams/tiny/dp5/stream.263.result";
  fs::create_directories(broken);
  for (int task = 1; task <= 2; ++task) RunTask(folder, task);
  const LabRun partial = Lab({"collect", study_.string(), "-o", folder.string()});
  EXPECT_EQ(partial.status, 1);
  const std::string listed = "encodes.txt lines 2\ntrials.txt lines 11-20\nslurm.sh tasks 2\n";
  EXPECT_NE(partial.err.find("1 of 2 encodes and 10 of 20 trials have no current result"), std::string::npos)
      << partial.err;
  EXPECT_NE(partial.err.find(listed), std::string::npos) << partial.err;
  EXPECT_EQ(ReadWholeFile(folder / "missing.txt"), listed);
  // Every table counts the same trials, and the printed one says which are missing.
  const std::string summary = ReadWholeFile(folder / "summary.csv"), trials = ReadWholeFile(folder / "trials.csv");
  EXPECT_NE(summary.find("\ntiny,plain,,,ber,0.001,10,"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\ntiny,dp5,,,ber,0.001,0,"), std::string::npos) << summary;
  EXPECT_EQ(std::count(trials.begin(), trials.end(), '\n'), 11);
  EXPECT_NE(partial.out.find("  tiny dp5 ber 0.001: 10 of 10 trials missing\n"), std::string::npos) << partial.out;

  // Mended, the listed task runs again; a line whose result is made ends at once.
  fs::remove(broken);
  const fs::file_time_type made = fs::last_write_time(folder / "streams/tiny/plain/stream.263.result");
  RunTask(folder, 1);
  EXPECT_EQ(fs::last_write_time(folder / "streams/tiny/plain/stream.263.result"), made);
  RunTask(folder, 2);
  const LabRun collected = Lab({"collect", study_.string(), "-o", folder.string()});
  EXPECT_EQ(collected.status, 0) << collected.err;
  ExpectTablesOfTheRun(folder);
  EXPECT_FALSE(fs::exists(folder / "missing.txt"));
}

TEST_F(ClusterTest, JobsWritesOnlyTheLinesStillToRun) {
  const fs::path folder = scratch_ / "local";
  LabRun jobs = Lab({"jobs", study_.string(), "-o", folder.string()});
  EXPECT_EQ(jobs.status, 0) << jobs.err;
  EXPECT_NE(jobs.out.find("0 encodes in " + folder.string() + "/encodes.txt, 0 trials in " + folder.string() +
                          "/trials.txt (2 encodes and 20 trials left out: their results are made and current).\n"
                          "Nothing to run."),
            std::string::npos)
      << jobs.out;
  fs::remove(folder / "trials/tiny/dp5/stream/ber/0.001/s4.result");
  jobs = Lab({"jobs", study_.string(), "-o", folder.string()});
  EXPECT_NE(jobs.out.find("0 encodes in " + folder.string() + "/encodes.txt, 1 trials in"), std::string::npos) << jobs.out;
  EXPECT_NE(ReadWholeFile(folder / "trials.txt").find("'trials/tiny/dp5/stream/ber/0.001/s4.result'"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(folder / "tasks.txt"), "1 0 1 1\n");
  RunTask(folder, 1);
  EXPECT_EQ(Lab({"collect", study_.string(), "-o", folder.string()}).status, 0);
}

// The form for nodes without the shared folder: the lists name no absolute path, so the
// folder moved elsewhere runs them as they are; the "node" (an ssh that runs the command in
// a home folder of its own, with the programs on its PATH) gets and returns the files through
// GNU Parallel's transfers, as the commands that jobs prints say. Like sshd, the "node" sets
// HOME, PATH and SHELL itself: Parallel's remote wrapper starts the job with $SHELL, which a
// run without a login shell (a CI job) may not have.
TEST_F(ClusterTest, TheTransferFormRunsOnANodeWithoutTheFolder) {
  if (!Installed("parallel") || !Installed("rsync")) GTEST_SKIP() << "GNU Parallel and rsync are not installed";
  const fs::path written = scratch_ / "written", moved = scratch_ / "elsewhere" / "moved";
  const LabRun jobs = Lab({"jobs", study_.string(), "-o", written.string(), "--transfer"});
  ASSERT_EQ(jobs.status, 0) << jobs.err;
  EXPECT_EQ(ReadWholeFile(written / "trials.txt").find(scratch_.path().string()), std::string::npos);
  fs::create_directories(moved.parent_path());
  fs::rename(written, moved);
  const fs::path node = scratch_ / "node", ssh = scratch_ / "ssh";
  fs::create_directories(node);
  std::ofstream(ssh) << "#!/bin/sh\n"
                        "while [ $# -gt 0 ]; do case \"$1\" in -*) shift ;; *) break ;; esac; done\n"
                        "shift\n[ \"${1:-}\" = -- ] && shift\n"
                        "cd '" << node.string() << "' || exit 255\n"
                        "HOME='" << node.string() << "' PATH='" QORV_BIN_DIR "':/usr/bin:/bin SHELL=/bin/sh exec sh -c \"$*\"\n";
  fs::permissions(ssh, fs::perms::owner_all);
  std::ofstream(moved / "hosts") << "2/node1\n";
  std::istringstream printed(jobs.out);
  std::string line, commands;
  while (std::getline(printed, line)) {
    if (line.rfind("  parallel ", 0) == 0) commands += " && " + line.substr(2);
  }
  ASSERT_NE(commands, "") << jobs.out;
  const std::string run = "cd '" + moved.string() + "'" + commands + " 2> /dev/null";
  setenv("PARALLEL", "--will-cite", 1);
  setenv("PARALLEL_SSH", ssh.c_str(), 1);
  EXPECT_EQ(Shell(run), 0) << run;
  unsetenv("PARALLEL");
  unsetenv("PARALLEL_SSH");
  EXPECT_TRUE(fs::is_empty(node)) << "the node keeps files";
  const LabRun collected = Lab({"collect", study_.string(), "-o", moved.string()});
  EXPECT_EQ(collected.status, 0) << collected.err;
  ExpectTablesOfTheRun(moved);
}

// A single-node Slurm on the loopback interface (started and stopped here): the two sbatch
// commands that jobs prints, a broken encode among the jobs, and after its mend the tasks
// that collect lists, submitted again: the tables of qorvlab run.
TEST_F(ClusterTest, ASingleNodeSlurmRunsTheListsAndWhatCollectLists) {
  for (const char* program : {"munged", "slurmctld", "slurmd", "sbatch"}) {
    if (!Installed(program) && !fs::exists(fs::path("/usr/sbin") / program)) {
      GTEST_SKIP() << program << " is not installed (Debian: slurmctld slurmd slurm-client munge)";
    }
  }
  const fs::path daemons = scratch_ / "slurm";
  fs::create_directories(daemons);
  const std::string script = QORV_SOURCE_DIR "/scripts/slurm-loopback.sh";
  const std::string port = std::to_string(20000 + getpid() % 20000);
  const std::string log = (scratch_ / "slurm-start.txt").string();
  if (Shell("'" + script + "' start '" + daemons.string() + "' " + port + " > '" + log + "' 2>&1") != 0) {
    GTEST_SKIP() << "Slurm did not start here:\n" << ReadWholeFile(log);
  }
  struct Stop {
    std::string command;
    ~Stop() { Shell(command); }
  } stop{"'" + script + "' stop '" + daemons.string() + "' > /dev/null 2>&1"};
  setenv("SLURM_CONF", (daemons / "slurm.conf").c_str(), 1);
  auto submit_and_wait = [&](const std::string& tasks) {
    const std::string slurm = "'" + (scratch_ / "spread" / "slurm.sh").string() + "'";
    const std::string submit = "cd / && first=$(sbatch --parsable --array=" + tasks + " " + slurm +
                               " encodes) && sbatch --quiet --dependency=aftercorr:$first --array=" + tasks + " " +
                               slurm + " trials";
    EXPECT_EQ(Shell(submit), 0) << submit;
    EXPECT_EQ(Shell("for i in $(seq 300); do [ -z \"$(squeue -h)\" ] && exit 0; sleep 0.2; done; exit 1"), 0)
        << "the jobs did not end within a minute";
  };
  const fs::path folder = scratch_ / "spread";
  ASSERT_EQ(Lab({"jobs", study_.string(), "-o", folder.string()}).status, 0);
  const fs::path broken = folder / "streams/tiny/dp5/stream.263.result";
  fs::create_directories(broken);
  submit_and_wait("1-2");
  const LabRun partial = Lab({"collect", study_.string(), "-o", folder.string()});
  EXPECT_EQ(partial.status, 1);
  EXPECT_EQ(ReadWholeFile(folder / "missing.txt"), "encodes.txt lines 2\ntrials.txt lines 11-20\nslurm.sh tasks 2\n");
  EXPECT_NE(ReadWholeFile(folder / "summary.csv").find("\ntiny,plain,,,ber,0.001,10,"), std::string::npos);
  EXPECT_FALSE(fs::is_empty(folder / "logs"));
  fs::remove(broken);
  submit_and_wait("2");
  const LabRun collected = Lab({"collect", study_.string(), "-o", folder.string()});
  EXPECT_EQ(collected.status, 0) << collected.err;
  ExpectTablesOfTheRun(folder);
  // The full study's arrays fit under Slurm's MaxArraySize of 1001.
  const fs::path full = scratch_ / "full";
  ASSERT_EQ(Lab({"jobs", QORV_SOURCE_DIR "/data/studies/full.toml", "-o", full.string()}).status, 0);
  EXPECT_EQ(Shell("cd / && sbatch --test-only --array=1-72 '" + (full / "slurm.sh").string() + "' encodes 2> /dev/null"),
            0);
  EXPECT_NE(Shell("cd / && sbatch --test-only --array=1-1440 '" + (full / "slurm.sh").string() +
                  "' encodes 2> /dev/null"),
            0);
  unsetenv("SLURM_CONF");
}

// slurm.sh's #SBATCH settings: the defaults, and the study's [cluster] table.
TEST_F(ClusterTest, SlurmSettingsComeFromTheStudy) {
  const fs::path folder = scratch_ / "spread";
  ASSERT_EQ(Lab({"jobs", study_.string(), "-o", folder.string()}).status, 0);
  // Ten trials of a minute at most (five SQCIF pictures add no second to it), and a minute more.
  for (const char* line : {"#SBATCH --cpus-per-task=1\n", "#SBATCH --mem=1G\n", "#SBATCH --time=11\n",
                           "timeout -k 2 60 sh -c"}) {
    EXPECT_NE(ReadWholeFile(folder / "slurm.sh").find(line), std::string::npos) << line;
  }
  std::ofstream(study_, std::ios::app) << "[cluster]\ntime = \"0:30:00\"\nmemory = \"2G\"\ncpus = 2\nbin = \"/opt/kit bin\"\n";
  ASSERT_EQ(Lab({"jobs", study_.string(), "-o", folder.string()}).status, 0);
  for (const char* line : {"#SBATCH --cpus-per-task=2\n", "#SBATCH --mem=2G\n", "#SBATCH --time=0:30:00\n"}) {
    EXPECT_NE(ReadWholeFile(folder / "slurm.sh").find(line), std::string::npos) << line;
  }
  EXPECT_NE(ReadWholeFile(folder / "encodes.txt").find("&& PATH='/opt/kit bin':\"$PATH\" && export PATH && 'qorvlab'"),
            std::string::npos);
}

// The full study in array tasks under the cluster's limit, each of whole encodes.
TEST(ClusterLists, TheFullStudyFitsTheArrayLimit) {
  ScratchDir scratch;
  struct Case {
    std::vector<std::string> more;
    std::size_t tasks;
  };
  for (const Case& limit : {Case{{}, 72}, Case{{"--array-limit", "7"}, 7}}) {
    std::vector<std::string> words = {"jobs", QORV_SOURCE_DIR "/data/studies/full.toml", "-o", (scratch / "out").string()};
    words.insert(words.end(), limit.more.begin(), limit.more.end());
    const LabRun jobs = Lab(words);
    ASSERT_EQ(jobs.status, 0) << jobs.err;
    std::istringstream tasks(ReadWholeFile(scratch / "out" / "tasks.txt"));
    std::size_t count = 0, next_encode = 1, next_trial = 1, encode_first, encode_last, trial_first, trial_last;
    while (tasks >> encode_first >> encode_last >> trial_first >> trial_last) {
      ++count;
      EXPECT_EQ(encode_first, next_encode);
      EXPECT_EQ(trial_first, next_trial);
      // Whole encodes: twenty trials each.
      EXPECT_EQ(trial_last + 1 - trial_first, 20 * (encode_last + 1 - encode_first));
      next_encode = encode_last + 1;
      next_trial = trial_last + 1;
    }
    EXPECT_EQ(count, limit.tasks);
    EXPECT_EQ(next_encode, 73u);
    EXPECT_EQ(next_trial, 1441u);
  }
}

}  // namespace
