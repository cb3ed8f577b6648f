#include "lossgen/files.h"

#include <cerrno>
#include <filesystem>
#include <vector>

#include "base/same_file.h"

namespace volmar {
namespace {

constexpr const char* STANDARD_INPUT_NAME = "standard input";
constexpr const char* STANDARD_OUTPUT_NAME = "standard output";

namespace fs = std::filesystem;

// True when both name one regular file (same device and inode); devices and pipes may be
// shared harmlessly, only a file can be clobbered.
bool OpenFile(const std::string& name, const char* mode, Stream& stream) {
  std::FILE* file = std::fopen(name.c_str(), mode);
  if (file == nullptr) {
    zekra::ReportStreamError(name, errno);
    return false;
  }
  stream = Stream{file, name, true};
  return true;
}

struct NamedFile {
  fs::path path;
  std::string role;  // as the refusal names it
};

std::vector<NamedFile> Inputs(const Options& options) {
  std::vector<NamedFile> inputs = {
      {options.standard_input ? fs::path("/dev/stdin") : fs::path(options.input_name), "the input file"}};
  if (!options.pattern_name.empty()) inputs.push_back({options.pattern_name, "the loss pattern file"});
  return inputs;
}

fs::path OutputPath(const Options& options) {
  return options.standard_output ? fs::path("/dev/stdout") : fs::path(options.output_name);
}

}  // namespace

std::string InputName(const Options& options) {
  return options.standard_input ? STANDARD_INPUT_NAME : options.input_name;
}

std::string OutputName(const Options& options) {
  return options.standard_output ? STANDARD_OUTPUT_NAME : options.output_name;
}

std::string OutputClash(const Options& options) {
  for (const NamedFile& file : Inputs(options)) {
    if (qorv::SameRegularFile(OutputPath(options), file.path)) return OutputName(options) + ": output is " + file.role;
  }
  return "";
}

std::string TraceClash(const Options& options) {
  if (options.trace_name.empty()) return "";
  std::vector<NamedFile> taken = Inputs(options);
  taken.push_back({OutputPath(options), "the output file"});
  for (const NamedFile& file : taken) {
    // The output is not in place yet: a name not there counts by its path.
    if (qorv::SameOutputFile(options.trace_name, file.path)) return options.trace_name + ": loss trace is " + file.role;
  }
  return "";
}

bool OpenInput(const Options& options, Stream& input) {
  if (options.standard_input) {
    input = Stream{stdin, STANDARD_INPUT_NAME, false};
    return true;
  }
  return OpenFile(options.input_name, "rb", input);
}

bool OpenOutput(const Options& options, Stream& output) {
  if (options.standard_output) {
    output = Stream{stdout, STANDARD_OUTPUT_NAME, false};
    return true;
  }
  return zekra::OpenOutputFile(options.output_name, "wb", output);
}

bool OpenTrace(const Options& options, Stream& trace) {
  if (options.trace_name.empty()) return true;
  return zekra::OpenOutputFile(options.trace_name, "w", trace);
}

}  // namespace volmar
