/*
 * Compares the files a run writes with those it reads, and the two outputs with each other, and
 * ends the run at the first match. The settings decide which inputs count.
 */
#include "encoder/driver/output_clash.h"

#include <vector>

#include "base/same_file.h"
#include "encoder/common/report_error.h"

namespace qorv::encoder::driver {

namespace {

std::vector<base::NamedFile> Inputs(const CoderSettings& settings) {
  std::vector<base::NamedFile> inputs = {{settings.input_file, "input sequence"}};
  // A slice file counts only when the mode, shape and order make the run read it; otherwise its
  // name in the settings is no reason to refuse an output.
  if (settings.slice_mode && settings.slice_shape == RECTANGULAR)
    inputs.push_back({settings.sds_file, "SliceDivisionScheme file"});
  if (settings.slice_mode && settings.slice_order == ARBITRARY)
    inputs.push_back({settings.ord_file, "SliceOrder file"});
  return inputs;
}

base::NamedFile Stream(const CoderSettings& settings) { return {settings.stream_file, "stream file"}; }
base::NamedFile Trace(const CoderSettings& settings) { return {settings.trace_file, "trace file"}; }

// Ends the run when `file` is one of `outputs`.
void RefuseClash(const base::NamedFile& file, const std::vector<base::NamedFile>& outputs) {
  if (const base::NamedFile* output = SameFileAmong(file.path, outputs))
    ReportError("The %s %s is the same file as the %s %s\n", output->role.c_str(), output->path.c_str(),
                file.role.c_str(), file.path.c_str());
}

}  // namespace

void RefuseOutputsThatAreInputs(const CoderSettings& settings) {
  const std::vector<base::NamedFile> outputs = {Stream(settings), Trace(settings)};
  for (const base::NamedFile& input : Inputs(settings)) RefuseClash(input, outputs);
  RefuseTraceThatIsTheStream(settings);
}

// The stream is passed as the file and the trace as the output, so the message names the trace
// first.
void RefuseTraceThatIsTheStream(const CoderSettings& settings) { RefuseClash(Stream(settings), {Trace(settings)}); }

}  // namespace qorv::encoder::driver
