#include "encoder/macroblock/macroblock_syntax.h"
#include "encoder/resilience/slice_scheme.h"

namespace qorv::encoder {

// Asked before a macroblock is coded, so a slice may overrun its budget by the macroblock
// during which the budget ran out; the picture header counts towards the first slice.
bool SliceBudgetReached(const CoderSettings& settings, SliceState& slice_state, codec::Bits& bits) {
  ComputeTotal(bits);
  if (bits.total - slice_state.slice_start_bits >= settings.slice_bit_limit) {
    slice_state.slice_start_bits = bits.total;
    return true;
  }
  return false;
}

}  // namespace qorv::encoder
