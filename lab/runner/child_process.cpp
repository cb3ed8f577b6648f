/*
 * Starts a child with posix_spawn, its three standard streams redirected, and turns the way it
 * ended into one number. RunProgram is StartProgram followed by a wait; a caller that uses
 * StartProgram alone has to wait for the child itself and pass the status to ExitStatus.
 */
#include "lab/runner/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>  // environ

#include <cerrno>
#include <fstream>
#include <sstream>

namespace qorvlab {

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
  // The pointers refer to the strings in argv, which outlive the call; the cast only meets the
  // signature, as posix_spawn does not write to them.
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);
  pid_t child = -1;
  const int failed = posix_spawn(&child, words[0], &actions, nullptr, words.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : child;
}

int ExitStatus(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  // The shell's convention: a child killed by SIGKILL (9) gives 137.
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

int RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& output,
               const std::filesystem::path& errors) {
  const pid_t child = StartProgram(argv, output, errors);
  if (child < 0) return -1;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    // A signal handled during the wait is no failure of the child, so the wait starts again.
    if (errno != EINTR) return -1;
  }
  return ExitStatus(status);
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace qorvlab
