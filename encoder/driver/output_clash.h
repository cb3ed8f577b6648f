// The refusal of an output that is one of the run's inputs.
#pragma once

#include "encoder/common/coder_state.h"

namespace qorv::encoder::driver {

// Ends the run, naming both files, when the stream or trace file is the input sequence or
// a slice file the run reads, or the trace is the stream. Called before either output is
// opened, so that nothing is written.
void RefuseOutputsThatAreInputs(const CoderSettings& settings);

// The trace against the stream once the stream is open: a trace name that is a link to a
// stream file not made before is seen only now. Called before the trace is opened.
void RefuseTraceThatIsTheStream(const CoderSettings& settings);

}  // namespace qorv::encoder::driver
