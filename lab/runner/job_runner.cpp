/*
 * Runs a list of shell job lines in parallel from a single thread and tallies the outcome.
 * RunJobLines first sets aside jobs whose result is already current, then loops: it fills the free
 * slots, sleeps in poll over a signalfd and the jobs' error pipes until something happens or a
 * deadline nears, and then checks each running job in turn. WatchedSignals turns child exits and
 * stop requests into readable events, Drain moves pipe bytes into each job's CappedText, and that
 * text is printed only if the job fails.
 */
#include "lab/runner/job_runner.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "lab/runner/child_process.h"
#include "lab/runner/result_file.h"

namespace qorvlab {
namespace {

using Clock = std::chrono::steady_clock;

// After SIGTERM a job's group has this long to end before SIGKILL.
constexpr auto kGrace = std::chrono::seconds(2);

struct Running {
  std::size_t job;
  pid_t pid;
  int errors;                      // the pipe of its standard error, -1 once closed
  CappedText text;
  Clock::time_point deadline;      // max(): none
  Clock::time_point kill_at;       // when SIGTERM was sent, plus the grace; max(): not sent
  bool timed_out = false;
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
      : shown_(shown), total_(total), what_(what), start_(Clock::now()) {}

  void Show(std::size_t done, std::size_t failed, std::ostream& errors) {
    if (!shown_ || total_ == 0) return;
    const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    char text[160];
    if (done == 0) {
      // The carriage return rewrites the same line, and the escape clears what a longer earlier
      // text left behind.
      std::snprintf(text, sizeof text, "\rqorvlab: %s 0/%zu\x1b[K", what_.c_str(), total_);
    } else {
      // The mean time per finished job, times the jobs left: 10 of 40 done after 5 s gives 5 / 10
      // * 30 = 15 s. Parallel slots need no factor, since the elapsed time already reflects them.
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
  Clock::time_point start_;
};

// Reads what the pipe holds now; closes it at its end.
void Drain(Running& job) {
  char buffer[4096];
  // The descriptor has to be non-blocking: EAGAIN is what ends the loop while the job still holds
  // its end open.
  while (job.errors >= 0) {
    const ssize_t got = read(job.errors, buffer, sizeof buffer);
    if (got > 0) {
      job.text.Append(buffer, static_cast<std::size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      // EAGAIN means empty for now, so the pipe stays open; end of file or another error closes
      // it, and -1 keeps it out of later polls.
      if (got == 0 || errno != EAGAIN) {
        close(job.errors);
        job.errors = -1;
      }
      return;
    }
  }
}

// Blocks the signals the runner waits for while it runs, and gives them back at its end.
class WatchedSignals {
 public:
  WatchedSignals() {
    sigemptyset(&set_);
    for (int signal_number : {SIGCHLD, SIGTERM, SIGINT, SIGHUP}) sigaddset(&set_, signal_number);
    // Blocked signals stay pending until signalfd reads them, so a child that exits between its
    // start and the next poll still wakes the loop.
    pthread_sigmask(SIG_BLOCK, &set_, &old_);
    fd_ = signalfd(-1, &set_, SFD_NONBLOCK | SFD_CLOEXEC);
  }
  ~WatchedSignals() {
    if (fd_ >= 0) close(fd_);
    // A SIGCHLD caught here is ours and done with; a stop request was answered by the caller.
    sigset_t pending;
    sigpending(&pending);
    const timespec now{0, 0};
    while (sigismember(&pending, SIGCHLD) && sigtimedwait(&set_, nullptr, &now) > 0) sigpending(&pending);
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  WatchedSignals(const WatchedSignals&) = delete;
  WatchedSignals& operator=(const WatchedSignals&) = delete;
  int fd() const { return fd_; }
  // The stop signal among those read, 0 when none.
  int ReadStop() {
    int stop = 0;
    signalfd_siginfo info;
    // Reads until the non-blocking descriptor is empty. SIGCHLD only serves to wake poll; with
    // several stop signals queued the last one read wins.
    while (read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
      if (info.ssi_signo != SIGCHLD) stop = static_cast<int>(info.ssi_signo);
    }
    return stop;
  }

 private:
  sigset_t set_, old_;
  int fd_ = -1;
};

}  // namespace

void CappedText::Append(const char* bytes, std::size_t size) {
  // The head fills first and does not change once full; the rest goes to the tail, which loses its
  // oldest bytes. 40000 bytes give 8192 in the head and 31808 for the tail, of which 7232 are
  // dropped and 24576 stay.
  const std::size_t to_head = head_.size() < kHead ? std::min(size, kHead - head_.size()) : 0;
  head_.append(bytes, to_head);
  tail_.append(bytes + to_head, size - to_head);
  if (tail_.size() > kTail) {
    dropped_ += tail_.size() - kTail;
    tail_.erase(0, tail_.size() - kTail);
  }
}

std::string CappedText::Text() const {
  if (!dropped_) return head_ + tail_;
  return head_ + "\n[... " + std::to_string(dropped_) + " bytes left out ...]\n" + tail_;
}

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
  ProgressLine progress(settings.progress, pending.size(), settings.what);
  progress.Show(0, 0, errors);
  WatchedSignals signals;
  const std::size_t slots = static_cast<std::size_t>(settings.parallel > 0 ? settings.parallel : 1);
  std::vector<Running> running;
  std::size_t next = 0, done = 0;
  auto report_failure = [&](std::size_t job, const std::string& why, const std::string& text) {
    progress.Interrupt(errors);
    errors << "qorvlab: failed (" << why << "): " << jobs[job].line << "\n" << Indented(text);
    tally.failed.push_back(job);
  };
  auto end_group = [](Running& job, int signal_number) { kill(-job.pid, signal_number); };
  // A stop keeps new jobs from starting, but the loop goes on until the running ones are reaped.
  while ((next < pending.size() && !tally.stopped_by) || !running.empty()) {
    while (!tally.stopped_by && next < pending.size() && running.size() < slots) {
      const std::size_t job = pending[next++];
      const StartedJob started = StartJobLine(jobs[job].line);
      if (started.pid < 0) {
        report_failure(job, "not started", "");
        ++done;
        continue;
      }
      const Clock::time_point now = Clock::now();
      running.push_back({job, started.pid, started.errors, {},
                         jobs[job].time_limit > 0 ? now + std::chrono::seconds(jobs[job].time_limit)
                                                  : Clock::time_point::max(),
                         Clock::time_point::max()});
    }
    if (running.empty()) continue;
    // Wait for a signal, a job's message or the nearest deadline.
    Clock::time_point wake = Clock::time_point::max();
    std::vector<pollfd> watched = {{signals.fd(), POLLIN, 0}};
    for (const Running& job : running) {
      wake = std::min({wake, job.deadline, job.kill_at});
      if (job.errors >= 0) watched.push_back({job.errors, POLLIN, 0});
    }
    int timeout = -1;
    if (wake != Clock::time_point::max()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(wake - Clock::now()).count();
      // The cast drops part milliseconds, so one is added to keep poll from waking just before the
      // deadline: 4.7 ms left gives 4 + 1 = 5. A deadline well past gives 0, and with a deadline
      // set a minute is the longest sleep.
      timeout = static_cast<int>(std::clamp<long long>(left + 1, 0, 60000));
    }
    if (poll(watched.data(), watched.size(), timeout) < 0 && errno != EINTR) break;
    if (const int stop = signals.ReadStop()) {
      tally.stopped_by = stop;
      // Setting kill_at also keeps the time-limit branch below from firing, so a job stopped here
      // is not marked as timed out later.
      for (Running& job : running) {
        end_group(job, SIGTERM);
        job.kill_at = Clock::now() + kGrace;
      }
    }
    const Clock::time_point now = Clock::now();
    for (std::size_t i = 0; i < running.size();) {
      Running& job = running[i];
      Drain(job);
      if (now >= job.deadline && job.kill_at == Clock::time_point::max()) {
        job.timed_out = true;
        end_group(job, SIGTERM);
        job.kill_at = now + kGrace;
      } else if (now >= job.kill_at) {
        end_group(job, SIGKILL);
      }
      int status = 0;
      // Pending SIGCHLDs merge into one, so each running job is asked by its own pid instead of
      // trusting the number of signals.
      const pid_t ended = waitpid(job.pid, &status, WNOHANG);
      if (ended == 0 || (ended < 0 && errno == EINTR)) {
        ++i;
        continue;
      }
      // Whatever the job started that still runs after it was ended goes with it.
      if (job.timed_out || tally.stopped_by) end_group(job, SIGKILL);
      // Picks up what was written between the first Drain and the exit. The pipe is then closed
      // even without an end of file, since a surviving descendant may still hold it open.
      Drain(job);
      if (job.errors >= 0) close(job.errors);
      // Counts reaped jobs only; one that failed to start adds to `done` and `failed` but not
      // here.
      ++tally.run;
      ++done;
      const JobLine& line = jobs[job.job];
      const int code = ended < 0 ? -1 : ExitStatus(status);
      if (job.timed_out) {
        report_failure(job.job, "ended after its time limit of " + std::to_string(line.time_limit) + " s",
                       job.text.Text());
      } else if (tally.stopped_by) {
        report_failure(job.job, "ended: qorvlab was stopped by signal " + std::to_string(tally.stopped_by),
                       job.text.Text());
      } else if (code != 0) {
        report_failure(job.job, "exit status " + std::to_string(code), job.text.Text());
      } else if (!ResultIsCurrent(line.result, line.command)) {
        // Exit status 0 is not enough: the result file must also match the command.
        report_failure(job.job, "no result file " + line.result.string(), job.text.Text());
      }
      // The next job moves into position i, so i stays; `job` must not be used after this.
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      progress.Show(done, tally.failed.size(), errors);
    }
  }
  progress.End(errors);
  return tally;
}

}  // namespace qorvlab
