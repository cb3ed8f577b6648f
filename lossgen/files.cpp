/*
 * Turns the parsed options into paths to compare, names to print and streams to open. The clash
 * checks use /dev/stdin and /dev/stdout as paths for the standard streams, while their messages
 * use the display names. OutputClash has to run before OpenOutput and TraceClash before OpenTrace;
 * an empty text from either means the run may go on.
 */
#include "lossgen/files.h"

#include <filesystem>
#include <vector>

#include "base/same_file.h"

namespace volmar {
namespace {

using qorv::base::NamedFile;

// The stream input comes first; the pattern file joins only when named, so no empty pattern path
// is compared.
std::vector<NamedFile> Inputs(const Options& options) {
  std::vector<NamedFile> inputs = {{options.standard_input ? "/dev/stdin" : options.input_name, "the input file"}};
  if (!options.pattern_name.empty()) inputs.push_back({options.pattern_name, "the loss pattern file"});
  return inputs;
}

std::string OutputPath(const Options& options) {
  return options.standard_output ? "/dev/stdout" : options.output_name;
}

}  // namespace

std::string InputName(const Options& options) {
  return options.standard_input ? qorv::base::STANDARD_INPUT_NAME : options.input_name;
}

std::string OutputName(const Options& options) {
  return options.standard_output ? qorv::base::STANDARD_OUTPUT_NAME : options.output_name;
}

std::string OutputClash(const Options& options) {
  // Kept in a local because the pointer returned below refers to one of these entries, and its
  // role is still read for the message.
  const std::vector<NamedFile> inputs = Inputs(options);
  const NamedFile* input = qorv::base::SameFileAmong(OutputPath(options), inputs);
  return input != nullptr ? OutputName(options) + ": output is " + input->role : "";
}

std::string TraceClash(const Options& options) {
  if (options.trace_name.empty()) return "";
  std::vector<NamedFile> taken = Inputs(options);
  taken.push_back({OutputPath(options), "the output file"});
  // The output is not in place yet: a name not there counts by its path.
  const NamedFile* file = qorv::base::SameOutputAmong(options.trace_name, taken);
  return file != nullptr ? options.trace_name + ": loss trace is " + file->role : "";
}

bool OpenInput(const Options& options, qorv::base::Stream& input) {
  if (options.standard_input) {
    input = qorv::base::Stream{stdin, qorv::base::STANDARD_INPUT_NAME, false};
    return true;
  }
  return qorv::base::OpenInputFile(options.input_name, input);
}

bool OpenOutput(const Options& options, qorv::base::Stream& output) {
  if (options.standard_output) {
    output = qorv::base::Stream{stdout, qorv::base::STANDARD_OUTPUT_NAME, false};
    return true;
  }
  return qorv::base::OpenOutputFile(options.output_name, "wb", output);
}

bool OpenTrace(const Options& options, qorv::base::Stream& trace) {
  // Wanting no trace counts as success: `trace` stays untouched, and RunVolmar skips closing it
  // because its file is null.
  if (options.trace_name.empty()) return true;
  return qorv::base::OpenOutputFile(options.trace_name, "w", trace);
}

}  // namespace volmar
