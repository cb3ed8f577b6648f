// The runner's processes: a job over its time limit, qorvlab asked to stop, a job's message
// kept when long, the output folder held by one qorvlab at a time. Through the real qorvlab
// binary, with a zekra that hangs in a programs folder of the test's own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <fstream>
#include <sstream>
#include <thread>

#include "lab/runner/job_runner.h"
#include "lab/runner/output_folder.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using qorv_test::ReadWholeFile;
using qorv_test::ScratchDir;
using Clock = std::chrono::steady_clock;

// A program started in the background, its standard output and error in files.
class Background {
 public:
  Background(const fs::path& program, const std::vector<std::string>& args, const fs::path& logs)
      : out_(logs.string() + ".out"), err_(logs.string() + ".err") {
    pid_ = fork();
    if (pid_ == 0) {
      const int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      std::vector<char*> argv = {const_cast<char*>(program.c_str())};
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
  }
  ~Background() {
    if (pid_ > 0 && status_ == kRunning) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_t pid() const { return pid_; }
  // The exit status (128 + the signal), or kRunning when it did not end within `seconds`.
  int Wait(double seconds) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    while (status_ == kRunning && Clock::now() < end) {
      int raw = 0;
      if (waitpid(pid_, &raw, WNOHANG) == pid_) {
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    return status_;
  }
  std::string err() const { return ReadWholeFile(err_); }
  static constexpr int kRunning = -1000;

 private:
  fs::path out_, err_;
  pid_t pid_ = -1;
  int status_ = kRunning;
};

bool WaitFor(const std::function<bool()>& done, double seconds) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Gone, or a zombie that nobody has reaped yet.
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return true;
  const std::size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

std::vector<pid_t> Pids(const fs::path& file) {
  std::istringstream text(ReadWholeFile(file));
  std::vector<pid_t> pids;
  for (pid_t pid = 0; text >> pid;) pids.push_back(pid);
  return pids;
}

// A programs folder: a copy of qorvlab (which takes its programs from its own folder), the
// real qorv, qorvdec and volmar, and a zekra that starts a child and hangs, noting both ids.
class HangingKit : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path bin = scratch_ / "bin";
    fs::create_directories(bin);
    fs::copy_file(fs::path(QORV_BIN_DIR) / "qorvlab", bin / "qorvlab");
    for (const char* name : {"qorv", "qorvdec", "volmar"}) fs::create_symlink(fs::path(QORV_BIN_DIR) / name, bin / name);
    std::ofstream(bin / "zekra") << "#!/bin/sh\nsleep 300 &\necho $! $$ >> '" << pids_.string() << "'\nwait\n";
    fs::permissions(bin / "zekra", fs::perms::owner_all);
    std::ofstream(scratch_ / "hang.toml")
        << "seeds = [1, 2]\n[[sequence]]\nname = \"tiny\"\nfile = \"" QORV_SOURCE_DIR "/samples/vtest.sqcif\"\n"
           "format = \"sqcif\"\nlast = 4\n[[mode]]\nname = \"plain\"\n"
           "[[channel]]\nname = \"ber\"\ngenerator = \"zekra\"\nrates = [1e-3]\n";
  }
  fs::path qorvlab() const { return scratch_ / "bin" / "qorvlab"; }
  std::vector<std::string> RunWords(std::vector<std::string> more) const {
    std::vector<std::string> words = {"run", (scratch_ / "hang.toml").string(), "-o", (scratch_ / "out").string()};
    words.insert(words.end(), more.begin(), more.end());
    return words;
  }
  // Both trials' zekra and its child are running.
  bool Hanging() const { return Pids(pids_).size() == 4; }
  void ExpectAllEnded() const {
    for (pid_t pid : Pids(pids_)) EXPECT_TRUE(WaitFor([pid] { return Ended(pid); }, 5)) << "process " << pid;
  }

  ScratchDir scratch_;
  fs::path pids_ = scratch_ / "pids";
};

TEST_F(HangingKit, AJobOverItsTimeLimitIsEndedWithAllItStartedAndNamed) {
  Background run(qorvlab(), RunWords({"-t", "1", "-j", "2"}), scratch_ / "run");
  ASSERT_EQ(run.Wait(20), 1) << run.err();
  const std::string err = run.err();
  EXPECT_NE(err.find("qorvlab: failed (ended after its time limit of 1 s): cd '"), std::string::npos) << err;
  EXPECT_NE(err.find("'trials/tiny/plain/stream/ber/0.001/s2.result'"), std::string::npos) << err;
  EXPECT_NE(err.find("0 of 1 encodes and 2 of 2 trials failed"), std::string::npos) << err;
  ExpectAllEnded();
}

TEST_F(HangingKit, AStoppedQorvlabEndsItsJobs) {
  Background run(qorvlab(), RunWords({"-j", "2"}), scratch_ / "run");
  ASSERT_TRUE(WaitFor([this] { return Hanging(); }, 20)) << run.err();
  kill(run.pid(), SIGTERM);
  EXPECT_EQ(run.Wait(10), 128 + SIGTERM) << run.err();
  EXPECT_NE(run.err().find("qorvlab: stopped by signal 15; its running jobs were ended"), std::string::npos) << run.err();
  ExpectAllEnded();
}

// A second qorvlab on a held folder names the holder and waits; then it runs.
TEST_F(HangingKit, AHeldFolderMakesTheNextQorvlabWait) {
  std::ostringstream ignored;
  auto lock = std::make_unique<qorvlab::FolderLock>(scratch_ / "out", "the test", ignored);
  ASSERT_TRUE(lock->held());
  Background collect(fs::path(QORV_BIN_DIR) / "qorvlab",
                     {"collect", (scratch_ / "hang.toml").string(), "-o", (scratch_ / "out").string()},
                     scratch_ / "collect");
  const std::string holder = "is in use by process " + std::to_string(getpid()) + ": the test\n";
  EXPECT_TRUE(WaitFor([&] { return collect.err().find(holder) != std::string::npos; }, 10)) << collect.err();
  EXPECT_EQ(collect.Wait(0.3), Background::kRunning);
  lock.reset();
  // No result yet: collect ends with 1 and says where it looked.
  EXPECT_EQ(collect.Wait(10), 1) << collect.err();
  EXPECT_NE(collect.err().find("no result of this study in " + (scratch_ / "out").string() +
                               ": of the 0 result files in its streams/ and trials/ none"),
            std::string::npos)
      << collect.err();
}

// Runs and collects at once on one folder take turns: every one ends well, the tables whole.
TEST_F(HangingKit, ConcurrentRunsAndCollectsTakeTurns) {
  std::ofstream(scratch_ / "loss.toml")
      << "seeds = [1, 2, 3]\n[[sequence]]\nname = \"tiny\"\nfile = \"" QORV_SOURCE_DIR "/samples/vtest.sqcif\"\n"
         "format = \"sqcif\"\nlast = 4\n[[mode]]\nname = \"plain\"\n"
         "[[channel]]\nname = \"loss\"\ngenerator = \"volmar\"\noptions = \"-m loss\"\nrates = [0.2]\n";
  const std::vector<std::string> study = {(scratch_ / "loss.toml").string(), "-o", (scratch_ / "out").string()};
  std::vector<std::unique_ptr<Background>> runs;
  for (int i = 0; i < 6; ++i) {
    std::vector<std::string> words = {i % 3 ? "collect" : "run"};
    words.insert(words.end(), study.begin(), study.end());
    runs.push_back(std::make_unique<Background>(qorvlab(), words, scratch_ / ("q" + std::to_string(i))));
  }
  for (int i = 0; i < 6; ++i) {
    // A collect that came before both runs finds no result yet (exit 1); none fails to write.
    const int status = runs[i]->Wait(30);
    EXPECT_TRUE(status == 0 || (status == 1 && i % 3)) << runs[i]->err();
    for (const char* fault : {"cannot write", "cannot rename"}) {
      EXPECT_EQ(runs[i]->err().find(fault), std::string::npos) << runs[i]->err();
    }
  }
  const std::string trials_csv = ReadWholeFile(scratch_ / "out" / "trials.csv");
  EXPECT_EQ(std::count(trials_csv.begin(), trials_csv.end(), '\n'), 4) << trials_csv;
}

TEST(JobRunner, AJobsMessageIsKeptWhenLongAndWhenNoFileCanHoldIt) {
  ScratchDir scratch;
  // The output folder cannot be written (a file stands where it should be): the message comes
  // through all the same.
  std::ofstream(scratch / "full") << "x";
  const fs::path result = scratch / "full" / "x.result";
  const std::vector<qorvlab::JobLine> jobs = {
      {"echo 'cannot write: No space left on device' >&2; exit 3", "a", result, 10},
      {"head -c 100000 /dev/zero | tr '\\0' x >&2; echo >&2; echo the reason at the end >&2; exit 4", "b", result, 10},
  };
  qorvlab::RunSettings settings;
  settings.parallel = 2;
  std::ostringstream errors;
  const qorvlab::RunTally tally = qorvlab::RunJobLines(jobs, settings, errors);
  EXPECT_EQ(tally.failed.size(), 2u);
  const std::string text = errors.str();
  EXPECT_NE(text.find("failed (exit status 3): echo"), std::string::npos) << text;
  EXPECT_NE(text.find("    cannot write: No space left on device\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    the reason at the end\n"), std::string::npos);
  const std::size_t dropped = 100000 + 1 + 22 - qorvlab::CappedText::kHead - qorvlab::CappedText::kTail;
  EXPECT_NE(text.find("[... " + std::to_string(dropped) + " bytes left out ...]"), std::string::npos);
  EXPECT_LT(text.size(), 40000u);
}

}  // namespace
