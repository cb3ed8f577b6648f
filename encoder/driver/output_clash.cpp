/*
 * Compares each output with the inputs the run will read, and the trace with the stream, through
 * one shared check that ends the run on a match. The comparison is between files, not spellings of
 * their names.
 */
#include "encoder/driver/output_clash.h"

#include <string>
#include <vector>

#include "encoder/common/report_error.h"
#include "base/same_file.h"

namespace qorv {

namespace {

// Refers to the name inside the settings without copying it, so the context must outlive this
// object.
struct NamedFile {
  const std::string& name;
  const char* role;  // as the refusal names it
};

std::vector<NamedFile> Inputs(const EncoderContext& e) {
  std::vector<NamedFile> inputs = {{e.settings.input_file, "input sequence"}};
  // Slice files count as inputs only in the modes that use them; otherwise their names are not
  // compared.
  if (e.settings.slice_mode && e.settings.slice_shape == RECTANGULAR)
    inputs.push_back({e.settings.sds_file, "SliceDivisionScheme file"});
  if (e.settings.slice_mode && e.settings.slice_order == ARBITRARY)
    inputs.push_back({e.settings.ord_file, "SliceOrder file"});
  return inputs;
}

void RefuseClash(const NamedFile& output, const NamedFile& taken) {
  if (SameRegularFile(output.name, taken.name))
    ReportError("The %s %s is the same file as the %s %s\n", output.role, output.name.c_str(),
                taken.role, taken.name.c_str());
}

NamedFile Stream(const EncoderContext& e) { return {e.settings.stream_file, "stream file"}; }
NamedFile Trace(const EncoderContext& e) { return {e.settings.trace_file, "trace file"}; }

}  // namespace

void RefuseOutputsThatAreInputs(EncoderContext& e) {
  for (const NamedFile& input : Inputs(e)) {
    RefuseClash(Stream(e), input);
    RefuseClash(Trace(e), input);
  }
  RefuseTraceThatIsTheStream(e);
}

void RefuseTraceThatIsTheStream(EncoderContext& e) { RefuseClash(Trace(e), Stream(e)); }

}  // namespace qorv
