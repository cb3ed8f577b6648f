// Starting programs without a shell (the trial steps) and through one (the job lines).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qorvlab {

// Starts argv[0] (a path, or a name looked up on PATH) with standard input from /dev/null and standard output and error
// into the named files (an empty path: /dev/null). Returns the process id, or -1 when it could
// not be started.
pid_t StartProgram(const std::vector<std::string>& argv, const std::filesystem::path& output,
                   const std::filesystem::path& errors);

// A job line run by `/bin/sh -c` in a process group of its own (so that it can be ended with
// all it started), standard input and output on /dev/null, standard error into a pipe whose
// read end (non-blocking, closed on exec) is `errors`. pid -1 when it could not be started.
struct StartedJob {
  pid_t pid = -1;
  int errors = -1;
};
StartedJob StartJobLine(const std::string& line);

// The exit status of a finished child: its code, or 128 + the signal that ended it.
int ExitStatus(int wait_status);

// Starts and waits; -1 when it could not be started.
int RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& output,
               const std::filesystem::path& errors);

// The whole text of a file ("" when it cannot be read).
std::string FileText(const std::filesystem::path& path);

}  // namespace qorvlab
