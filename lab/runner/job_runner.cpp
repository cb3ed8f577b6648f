/*
 * Runs shell commands as child processes, up to a set number at once, and tallies how they ended.
 * A first pass drops the jobs whose result file already records the same command; the rest wait in
 * `pending` as indices into the caller's list. The main loop starts children while slots are free,
 * waits for one to end, judges it and gives its slot back. Success takes both exit status 0 and a
 * current result file, so a later call can skip what this one completed.
 */
#include "lab/runner/job_runner.h"

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <ostream>
#include <sstream>

#include "lab/runner/child_process.h"
#include "lab/runner/result_file.h"

namespace qorvlab {
namespace {

// `errors` is the child's slot as well as the file its messages go to; it returns to free_slots
// when the child ends.
struct Running {
  std::size_t job;
  std::filesystem::path errors;
};

std::string Indented(const std::string& text) {
  std::string out;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) out += "    " + line + "\n";
  return out;
}

class ProgressLine {
 public:
  ProgressLine(bool shown, std::size_t total, const std::string& what)
      : shown_(shown), total_(total), what_(what), start_(std::chrono::steady_clock::now()) {}

  void Show(std::size_t done, std::size_t failed, std::ostream& errors) {
    if (!shown_ || total_ == 0) return;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    char text[160];
    if (done == 0) {
      std::snprintf(text, sizeof text, "\rqorvlab: %s 0/%zu\x1b[K", what_.c_str(), total_);
    } else {
      // Mean time per finished job times the jobs left: 10 of 40 done after 20 s gives 20 / 10 *
      // 30 = 60 s. The branch above keeps `done` = 0 out of the division.
      const double left = elapsed / static_cast<double>(done) * static_cast<double>(total_ - done);
      std::snprintf(text, sizeof text, "\rqorvlab: %s %zu/%zu, %zu failed, about %.0f s left\x1b[K", what_.c_str(),
                    done, total_, failed, left);
    }
    errors << text << std::flush;
  }
  void End(std::ostream& errors) {
    if (shown_ && total_ != 0) errors << '\n' << std::flush;
  }
  // A failure report starts on a line of its own.
  void Interrupt(std::ostream& errors) {
    if (shown_ && total_ != 0) errors << "\r\x1b[K";
  }

 private:
  bool shown_;
  std::size_t total_;
  std::string what_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace

RunTally RunJobLines(const std::vector<JobLine>& jobs, const RunSettings& settings, std::ostream& errors) {
  RunTally tally;
  tally.total = jobs.size();
  std::vector<std::size_t> pending;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (ResultIsCurrent(jobs[i].result, jobs[i].command)) {
      ++tally.skipped;
    } else {
      pending.push_back(i);
    }
  }
  std::error_code ignored;
  std::filesystem::create_directories(settings.scratch, ignored);
  ProgressLine progress(settings.progress, pending.size(), settings.what);
  progress.Show(0, 0, errors);
  std::map<pid_t, Running> running;
  std::vector<std::filesystem::path> free_slots;
  // Pushed from the highest number down, so job1.err is taken first. A `parallel` of 0 or less
  // still makes one slot, without which no job could start.
  for (int slot = settings.parallel > 0 ? settings.parallel : 1; slot > 0; --slot) {
    free_slots.push_back(settings.scratch / ("job" + std::to_string(slot) + ".err"));
  }
  std::size_t next = 0, done = 0;
  auto report_failure = [&](std::size_t job, const std::string& why, const std::string& text) {
    progress.Interrupt(errors);
    errors << "qorvlab: failed (" << why << "): " << jobs[job].command << "\n" << Indented(text);
    tally.failed.push_back(job);
  };
  while (next < pending.size() || !running.empty()) {
    while (next < pending.size() && !free_slots.empty()) {
      const std::size_t job = pending[next++];
      const std::filesystem::path slot = free_slots.back();
      const pid_t child = StartProgram({"/bin/sh", "-c", jobs[job].command}, {}, slot);
      // The slot was not popped yet, so it stays free for the next job. The job counts as done and
      // failed, but not as run.
      if (child < 0) {
        report_failure(job, "not started", "");
        ++done;
        continue;
      }
      free_slots.pop_back();
      running[child] = {job, slot};
    }
    if (running.empty()) continue;
    int status = 0;
    const pid_t ended = waitpid(-1, &status, 0);
    if (ended < 0) {
      if (errno == EINTR) continue;
      break;  // no children left to wait for: nothing more will end
    }
    const auto found = running.find(ended);
    // waitpid(-1) reaps whichever child of the process ends, so one that was not started here is
    // passed over.
    if (found == running.end()) continue;
    const Running finished = found->second;
    running.erase(found);
    ++tally.run;
    ++done;
    const int code = ExitStatus(status);
    if (code != 0) {
      report_failure(finished.job, "exit status " + std::to_string(code), FileText(finished.errors));
    } else if (!ResultIsCurrent(jobs[finished.job].result, jobs[finished.job].command)) {
      report_failure(finished.job, "no result file " + jobs[finished.job].result.string(), FileText(finished.errors));
    }
    // Given back only after the error text was read, because the next job to start gets the same
    // file.
    free_slots.push_back(finished.errors);
    progress.Show(done, tally.failed.size(), errors);
  }
  progress.End(errors);
  for (const std::filesystem::path& slot : free_slots) std::filesystem::remove(slot, ignored);
  return tally;
}

}  // namespace qorvlab
