#include "errgen/streams.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/same_file.h"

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

// Opens a named file into `stream`; false after a message.
bool OpenFile(const std::string& name, const char* mode, Stream& stream) {
  std::FILE* file = std::fopen(name.c_str(), mode);
  if (file == nullptr) {
    ReportStreamError(name, errno);
    return false;
  }
  stream = Stream{file, name, true};
  return true;
}

void CloseOwned(Stream& stream) {
  if (stream.owned && stream.file != nullptr) std::fclose(stream.file);
  stream.file = nullptr;
  qorv::DropTemporary(stream.place);
  stream.place = {};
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
  return OpenFile(arguments.input_name, "rb", input);
}

std::string OutputName(const Arguments& arguments) {
  return arguments.output_kind == OutputKind::STANDARD_OUTPUT ? STANDARD_OUTPUT_NAME
                                                              : arguments.output_name;
}

bool OutputIsInput(const Arguments& arguments) {
  if (arguments.input_kind == InputKind::ERROR_PATTERN) return false;
  return qorv::SameRegularFile(InputPath(arguments), OutputPath(arguments));
}

bool OpenOutput(const Arguments& arguments, Stream& output) {
  if (arguments.output_kind == OutputKind::STANDARD_OUTPUT) {
    output = Stream{stdout, OutputName(arguments), false};
    return true;
  }
  return OpenOutputFile(arguments.output_name, "wb", output);
}

bool OpenOutputFile(const std::string& name, const char* mode, Stream& output) {
  qorv::OutputPlace place;
  std::FILE* file = qorv::OpenReplacing(name, mode, &place);
  if (file == nullptr) {
    ReportStreamError(name, errno);
    return false;
  }
  output = Stream{file, name, true, place};
  return true;
}

bool CloseOutput(Stream& output) {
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
  if (!written) {
    ReportStreamError(output.name, error_number != 0 ? error_number : EIO);
    qorv::DropTemporary(output.place);
    output.place = {};
  }
  return written;
}

bool PlaceOutput(Stream& output) {
  errno = 0;
  const bool placed = qorv::PutInPlace(output.place);
  if (!placed) ReportStreamError(output.name, errno != 0 ? errno : EIO);
  output.place = {};
  return placed;
}

bool FinishOutput(Stream& output) { return CloseOutput(output) && PlaceOutput(output); }

void AbandonOutput(Stream& output) { CloseOwned(output); }

void CloseInput(Stream& input) { CloseOwned(input); }

}  // namespace zekra
