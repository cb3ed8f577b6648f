/*
 * Collects a program's output and exit status and passes both on to the callbacks that are set.
 */
#include "launcher/platform/program_output.h"

namespace qorv::platform {

void ProgramOutput::Attach(std::function<void(const std::string&)> on_text,
                           std::function<void(int)> on_end) {
  // Earlier text is not replayed here; Text() still holds it.
  on_text_ = std::move(on_text);
  on_end_ = std::move(on_end);
}

void ProgramOutput::Append(const std::string& chunk) {
  text_ += chunk;
  if (on_text_) on_text_(chunk);
}

void ProgramOutput::End(int exit_code) {
  ended_ = true;
  exit_code_ = exit_code;
  if (on_end_) on_end_(exit_code);
}

}  // namespace qorv::platform
