// The two steps that the job lines run: `qorvlab encode` codes a sequence and measures the
// clean stream; `qorvlab trial` damages a copy, decodes it and measures it. Each writes its
// result file last, atomically, with its own command line in it.
#pragma once

#include <iosfwd>

namespace qorvlab {

// argv[0] is qorvlab, argv[1] the step's name. Exit status 0, or 1 with the reason (and the
// failed program's standard error) on `errors`.
int RunEncodeStep(int argc, char* argv[], std::ostream& errors);
int RunTrialStep(int argc, char* argv[], std::ostream& errors);

}  // namespace qorvlab
