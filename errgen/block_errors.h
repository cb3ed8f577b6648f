// The bit decisions over a whole buffer: the same draws as ErrorMask, byte after byte, with
// the generator held in locals and the rate compared as an integer bound.
#pragma once

#include <cstddef>
#include <cstdint>

#include "errgen/uniform_random.h"

namespace zekra {

// Inverts the hit bits of data[0..count): the same result as data[i] ^= ErrorMask(state, ber)
// for each byte in turn, and the same state afterwards.
void InvertRandomBits(RandomState& state, double ber, uint8_t* data, size_t count);

}  // namespace zekra
