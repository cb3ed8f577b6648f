// Runs a program with arguments in a chosen folder and captures its standard output,
// standard error and exit status; and a scratch folder that removes itself.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qorv_test {

// RunProgram forks, points the child's standard streams at two files in the working folder and
// replaces the child with the program. The parent waits for it to end, reads both files into a
// ProgramResult and deletes them, so they don't remain among the program's own output. A
// ScratchDir can supply the folder and must outlive the run.
struct ProgramResult {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or -1 when the program did not exit normally
};

enum class Stdin { kNull, kClosed };

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qorv_test_XXXXXX").string();
    // mkdtemp writes the unique name over the X characters, so it needs a writable buffer.
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the same folder when destroyed, while the other object still uses it.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::filesystem::path& folder, Stdin input = Stdin::kNull) {
  const std::filesystem::path out_path = folder / ".captured_stdout";
  const std::filesystem::path err_path = folder / ".captured_stderr";
  const pid_t child = fork();
  if (child == 0) {
    // _exit ends the child without flushing the stdio buffers it inherited from the parent, which
    // would otherwise be written twice.
    if (chdir(folder.c_str()) != 0) _exit(127);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    if (input == Stdin::kClosed) {
      close(STDIN_FILENO);
    } else {
      const int null_input = open("/dev/null", O_RDONLY);
      dup2(null_input, STDIN_FILENO);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // execv doesn't search PATH, and a relative program path counts from folder because chdir came
    // first. It returns only on failure, which then shows as status 127.
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int raw_status = 0;
  waitpid(child, &raw_status, 0);
  ProgramResult result;
  result.out = ReadWholeFile(out_path);
  result.err = ReadWholeFile(err_path);
  std::filesystem::remove(out_path);
  std::filesystem::remove(err_path);
  result.status = WIFEXITED(raw_status) ? WEXITSTATUS(raw_status) : -1;
  return result;
}

}  // namespace qorv_test
