#pragma once

#include <functional>
#include <string>

namespace qorv::platform {

// The live output of one program started with a normal window. An output
// window attaches to it; text that arrived before it attached is kept.
class ProgramOutput {
 public:
  explicit ProgramOutput(std::string title) : title_(std::move(title)) {}

  const std::string& Title() const { return title_; }
  const std::string& Text() const { return text_; }
  bool Ended() const { return ended_; }
  int ExitCode() const { return exit_code_; }

  // on_text gets every later piece of output, on_end the exit status.
  void Attach(std::function<void(const std::string&)> on_text, std::function<void(int)> on_end);

  // Called by the runner.
  void Append(const std::string& chunk);
  void End(int exit_code);

 private:
  std::string title_;
  std::string text_;
  bool ended_ = false;
  int exit_code_ = 0;
  std::function<void(const std::string&)> on_text_;
  std::function<void(int)> on_end_;
};

}  // namespace qorv::platform
