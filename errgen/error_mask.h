// The bit decisions one byte at a time, exactly as defined: eight draws, the most significant
// bit first, and a bit is hit when its draw is below the error rate. This is the plain path
// that the block path in block_errors.h must match.
#pragma once

#include <cstdint>

#include "errgen/uniform_random.h"

namespace zekra {

// The error pattern of the next byte: 1 bits mark the positions to invert.
uint8_t ErrorMask(RandomState& state, double ber);

}  // namespace zekra
