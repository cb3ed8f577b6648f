/*
 * Clears the division scheme, sending order and walk position together.
 */
#include "encoder/resilience/slice_scheme.h"
#include "encoder/common/encoder_context.h"

namespace qorv {


void ResetSliceState(EncoderContext& e) { e.slice_state = SliceState{}; }

}  // namespace qorv
