/*
 * Starts child processes with posix_spawn and collects their results. RunProgram chains
 * StartProgram, a wait and ExitStatus for a program whose output goes to files, while StartJobLine
 * returns without waiting, handing back a shell job's process id and a pipe carrying its standard
 * error. Whoever calls StartProgram or StartJobLine directly has to wait for the child.
 */
#include "lab/runner/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>  // environ

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>

namespace qorvlab {

// The words reach the program without a shell, so nothing in them is expanded. argv needs at least
// one word, the program, which is looked up on PATH. An empty path sends that stream to /dev/null.
pid_t StartProgram(const std::vector<std::string>& argv, const std::filesystem::path& output,
                   const std::filesystem::path& errors) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string out_name = output.empty() ? "/dev/null" : output.string();
  const std::string err_name = errors.empty() ? "/dev/null" : errors.string();
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> words;
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);
  pid_t child = -1;
  const int failed = posix_spawnp(&child, words[0], &actions, nullptr, words.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : child;
}

StartedJob StartJobLine(const std::string& line) {
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // The copy on descriptor 2 does not inherit close-on-exec, so the job keeps its standard error
  // while the original pipe ends close at exec.
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Group 0 puts the job in a new process group of its own, so one signal to the group reaches the
  // shell and the children that stay in it.
  posix_spawnattr_setpgroup(&attributes, 0);
  // The caller may hold signals blocked to wait for them; the job starts with none blocked
  // and the usual actions.
  sigset_t none, usual;
  sigemptyset(&none);
  sigemptyset(&usual);
  for (int signal_number : {SIGCHLD, SIGTERM, SIGINT, SIGHUP, SIGPIPE}) sigaddset(&usual, signal_number);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &usual);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  const char* words[] = {"/bin/sh", "-c", line.c_str(), nullptr};
  pid_t child = -1;
  const int failed = posix_spawn(&child, words[0], &actions, &attributes, const_cast<char**>(words), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this write end, reading the pipe would never reach end of file, even
  // after the job exits.
  close(pipe_ends[1]);
  if (failed) {
    close(pipe_ends[0]);
    return {};
  }
  // A read from the empty pipe now fails with EAGAIN instead of blocking the caller.
  fcntl(pipe_ends[0], F_SETFL, fcntl(pipe_ends[0], F_GETFL) | O_NONBLOCK);
  return {child, pipe_ends[0]};
}

int ExitStatus(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  // Follows the shell's convention for a child ended by a signal: signal 9 gives 137.
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

int RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& output,
               const std::filesystem::path& errors) {
  const pid_t child = StartProgram(argv, output, errors);
  if (child < 0) return -1;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return ExitStatus(status);
}

std::string FileText(const std::filesystem::path& path) {
  // A file that cannot be opened yields an empty string, the same as an empty file.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace qorvlab
