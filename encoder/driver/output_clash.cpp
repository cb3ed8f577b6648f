#include "encoder/driver/output_clash.h"

#include <vector>

#include "base/same_file.h"
#include "encoder/common/report_error.h"

namespace qorv {

namespace {

std::vector<NamedFile> Inputs(const CoderSettings& settings) {
  std::vector<NamedFile> inputs = {{settings.input_file, "input sequence"}};
  if (settings.slice_mode && settings.slice_shape == RECTANGULAR)
    inputs.push_back({settings.sds_file, "SliceDivisionScheme file"});
  if (settings.slice_mode && settings.slice_order == ARBITRARY)
    inputs.push_back({settings.ord_file, "SliceOrder file"});
  return inputs;
}

NamedFile Stream(const CoderSettings& settings) { return {settings.stream_file, "stream file"}; }
NamedFile Trace(const CoderSettings& settings) { return {settings.trace_file, "trace file"}; }

// Ends the run when `file` is one of `outputs`.
void RefuseClash(const NamedFile& file, const std::vector<NamedFile>& outputs) {
  if (const NamedFile* output = SameFileAmong(file.path, outputs))
    ReportError("The %s %s is the same file as the %s %s\n", output->role.c_str(), output->path.c_str(),
                file.role.c_str(), file.path.c_str());
}

}  // namespace

void RefuseOutputsThatAreInputs(const CoderSettings& settings) {
  const std::vector<NamedFile> outputs = {Stream(settings), Trace(settings)};
  for (const NamedFile& input : Inputs(settings)) RefuseClash(input, outputs);
  RefuseTraceThatIsTheStream(settings);
}

void RefuseTraceThatIsTheStream(const CoderSettings& settings) { RefuseClash(Stream(settings), {Trace(settings)}); }

}  // namespace qorv
