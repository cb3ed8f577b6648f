#include "lab/gnuplot.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qorvlab {
namespace {

// What is kept of gnuplot's output for the message; the rest is read and dropped.
constexpr std::size_t kKeptOutput = 4096;

// Reads the pipe to its end, keeping the first kKeptOutput bytes.
std::string DrainOutput(int fd) {
  std::string kept;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    const std::size_t room = kKeptOutput - std::min(kKeptOutput, kept.size());
    kept.append(buffer, std::min(room, static_cast<std::size_t>(got)));
  }
  while (!kept.empty() && (kept.back() == '\n' || kept.back() == ' ')) kept.pop_back();
  return kept;
}

// Owns the spawn's file actions and closes them however the function returns.
struct FileActions {
  posix_spawn_file_actions_t actions;
  FileActions() { posix_spawn_file_actions_init(&actions); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
};

}  // namespace

GnuplotResult RenderPlot(const std::filesystem::path& script) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(script, error)) return {false, true, "no plot script " + script.string()};
  const std::filesystem::path folder = script.has_parent_path() ? script.parent_path() : ".";
  // "./" keeps a file name that starts with '-' from reading as an option.
  std::string argument = "./" + script.filename().string();

  // Close-on-exec, so that no other child started meanwhile keeps the pipe open.
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return {false, true, std::string("cannot run gnuplot: ") + std::strerror(errno)};
  FileActions file_actions;
  posix_spawn_file_actions_addopen(&file_actions.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&file_actions.actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&file_actions.actions, pipe_ends[1], STDERR_FILENO);
  posix_spawn_file_actions_addchdir_np(&file_actions.actions, folder.c_str());

  char program[] = "gnuplot";
  char* const argv[] = {program, argument.data(), nullptr};
  pid_t child = 0;
  const int spawn_error = posix_spawnp(&child, program, &file_actions.actions, nullptr, argv, environ);
  close(pipe_ends[1]);
  if (spawn_error != 0) {
    close(pipe_ends[0]);
    if (spawn_error == ENOENT) return {false, false, kGnuplotMissing};
    return {false, true, std::string("cannot run gnuplot: ") + std::strerror(spawn_error)};
  }
  const std::string output = DrainOutput(pipe_ends[0]);
  close(pipe_ends[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {true, true, output};
  const std::string how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                            : "signal " + std::to_string(WTERMSIG(status));
  return {false, true, "gnuplot failed on " + script.string() + " (" + how + ")" + (output.empty() ? "" : ": " + output)};
}

}  // namespace qorvlab
