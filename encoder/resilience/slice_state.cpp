#include "encoder/resilience/slice_scheme.h"

namespace qorv {

SliceState slice_state;

void ResetSliceState() { slice_state = SliceState{}; }

}  // namespace qorv
