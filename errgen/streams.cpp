#include "errgen/streams.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace zekra {
namespace {

constexpr const char* STANDARD_INPUT_NAME = "standard input";
constexpr const char* STANDARD_OUTPUT_NAME = "standard output";

std::filesystem::path InputPath(const Arguments& arguments) {
  return arguments.input_kind == InputKind::STANDARD_INPUT ? "/dev/stdin" : arguments.input_name;
}

std::filesystem::path OutputPath(const Arguments& arguments) {
  return arguments.output_kind == OutputKind::STANDARD_OUTPUT ? "/dev/stdout"
                                                              : arguments.output_name;
}

}  // namespace

void ReportStreamError(const std::string& name, int error_number) {
  std::fprintf(stderr, "%s: %s\n", name.c_str(), std::strerror(error_number));
}

bool OpenInput(const Arguments& arguments, Stream& input) {
  if (arguments.input_kind == InputKind::STANDARD_INPUT) {
    input = Stream{stdin, STANDARD_INPUT_NAME, false};
    return true;
  }
  std::FILE* file = std::fopen(arguments.input_name.c_str(), "rb");
  if (file == nullptr) {
    ReportStreamError(arguments.input_name, errno);
    return false;
  }
  input = Stream{file, arguments.input_name, true};
  return true;
}

std::string OutputName(const Arguments& arguments) {
  return arguments.output_kind == OutputKind::STANDARD_OUTPUT ? STANDARD_OUTPUT_NAME
                                                              : arguments.output_name;
}

bool OutputIsInput(const Arguments& arguments) {
  if (arguments.input_kind == InputKind::ERROR_PATTERN) return false;
  std::error_code error;
  const std::filesystem::path in = InputPath(arguments);
  const std::filesystem::path out = OutputPath(arguments);
  // Devices and pipes may be shared harmlessly; only a regular file can be clobbered.
  if (!std::filesystem::is_regular_file(in, error) || !std::filesystem::is_regular_file(out, error)) {
    return false;
  }
  return std::filesystem::equivalent(in, out, error);
}

bool OpenOutput(const Arguments& arguments, Stream& output) {
  if (arguments.output_kind == OutputKind::STANDARD_OUTPUT) {
    output = Stream{stdout, OutputName(arguments), false};
    return true;
  }
  std::FILE* file = std::fopen(arguments.output_name.c_str(), "wb");
  if (file == nullptr) {
    ReportStreamError(arguments.output_name, errno);
    return false;
  }
  output = Stream{file, arguments.output_name, true};
  return true;
}

bool FinishOutput(Stream& output) {
  errno = 0;
  bool written = std::fflush(output.file) == 0 && !std::ferror(output.file);
  int error_number = errno;
  if (output.owned) {
    errno = 0;
    if (std::fclose(output.file) != 0 && written) {
      written = false;
      error_number = errno;
    }
    output.file = nullptr;
  }
  if (!written) ReportStreamError(output.name, error_number != 0 ? error_number : EIO);
  return written;
}

void AbandonOutput(Stream& output) {
  if (output.owned && output.file != nullptr) std::fclose(output.file);
  output.file = nullptr;
}

void CloseInput(Stream& input) {
  if (input.owned && input.file != nullptr) std::fclose(input.file);
  input.file = nullptr;
}

}  // namespace zekra
