/*
 * Maps the parsed arguments to streams, message names and paths. The standard streams are wrapped
 * directly, while named files go through the shared open functions. The paths serve only the
 * comparison of input with output, which has to run before the output is opened.
 */
#include "errgen/streams.h"

#include <filesystem>

#include "base/same_file.h"

namespace zekra {
namespace {

// The device path lets a redirected standard input be compared like a named file, as when the
// shell feeds in the very file given as output.
std::filesystem::path InputPath(const Arguments& arguments) {
  return arguments.input_kind == InputKind::STANDARD_INPUT ? "/dev/stdin" : arguments.input_name;
}

std::filesystem::path OutputPath(const Arguments& arguments) {
  return arguments.output_kind == OutputKind::STANDARD_OUTPUT ? "/dev/stdout"
                                                              : arguments.output_name;
}

}  // namespace

bool OpenInput(const Arguments& arguments, qorv::base::Stream& input) {
  if (arguments.input_kind == InputKind::STANDARD_INPUT) {
    input = qorv::base::Stream{stdin, qorv::base::STANDARD_INPUT_NAME, false};
    return true;
  }
  return qorv::base::OpenInputFile(arguments.input_name, input);
}

std::string OutputName(const Arguments& arguments) {
  return arguments.output_kind == OutputKind::STANDARD_OUTPUT ? qorv::base::STANDARD_OUTPUT_NAME
                                                              : arguments.output_name;
}

bool OutputIsInput(const Arguments& arguments) {
  // A pattern run has no input file, and input_name is empty then, so there is nothing to compare.
  if (arguments.input_kind == InputKind::ERROR_PATTERN) return false;
  return qorv::base::SameRegularFile(InputPath(arguments), OutputPath(arguments));
}

bool OpenOutput(const Arguments& arguments, qorv::base::Stream& output) {
  if (arguments.output_kind == OutputKind::STANDARD_OUTPUT) {
    output = qorv::base::Stream{stdout, OutputName(arguments), false};
    return true;
  }
  // Binary mode keeps the bytes as they are on platforms that translate line ends in text mode.
  return qorv::base::OpenOutputFile(arguments.output_name, "wb", output);
}

}  // namespace zekra
