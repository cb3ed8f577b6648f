#include "errgen/block_errors.h"

#include "errgen/flip_limit.h"

namespace zekra {
namespace {

// 16807 * state mod (2^31 - 1) for 0 <= state <= 2^31 - 1: equal to MinimalStandardStep there,
// with a shorter dependency chain than Schrage's division.
inline uint32_t FastStep(uint32_t state) {
  const uint64_t product = static_cast<uint64_t>(state) * RANDOM_MULTIPLIER;
  uint32_t next = static_cast<uint32_t>((product & RANDOM_MODULUS) + (product >> 31));
  if (next >= static_cast<uint32_t>(RANDOM_MODULUS)) next -= RANDOM_MODULUS;
  return next;
}

}  // namespace

void InvertRandomBits(RandomState& state, double ber, uint8_t* data, size_t count) {
  const int64_t limit = FlipLimit(ber);
  int32_t table[SHUFFLE_SIZE];
  for (int j = 0; j < SHUFFLE_SIZE; ++j) table[j] = state.shuffle_table[j];
  int32_t seed = state.seed;
  int32_t out = state.shuffle_out;

  for (size_t n = 0; n < count; ++n) {
    unsigned mask = 0;
    for (int i = 0; i < 8; ++i) {
      if (out == 0 || seed <= 0) [[unlikely]] {
        // First draw, or a degenerate state: initialise through the plain path.
        RandomState plain{};
        plain.seed = seed;
        InitializeShuffle(plain);
        seed = plain.seed;
        out = plain.shuffle_out;
        for (int j = 0; j < SHUFFLE_SIZE; ++j) table[j] = plain.shuffle_table[j];
      }
      seed = static_cast<int32_t>(FastStep(static_cast<uint32_t>(seed)));
      const int32_t j = out >> 26;
      out = table[j];
      table[j] = seed;
      mask = (mask << 1) | static_cast<unsigned>(out < limit);
    }
    data[n] ^= static_cast<uint8_t>(mask);
  }

  for (int j = 0; j < SHUFFLE_SIZE; ++j) state.shuffle_table[j] = table[j];
  state.seed = seed;
  state.shuffle_out = out;
}

}  // namespace zekra
