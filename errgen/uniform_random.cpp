/*
 * Produces the random draws: a multiplicative generator steps the seed, and a shuffle table
 * reorders its values before they are scaled to a real number.
 */
#include "errgen/uniform_random.h"

namespace zekra {

RandomState MakeRandomState(int32_t seed) {
  RandomState state;
  state.seed = seed;
  return state;
}

int32_t MinimalStandardStep(int32_t state) {
  // Splitting the state by the quotient keeps the products within 32 bits; a negative difference
  // is brought back into range by adding the modulus once.
  const int32_t k = state / SCHRAGE_QUOTIENT;
  int32_t next = RANDOM_MULTIPLIER * (state - k * SCHRAGE_QUOTIENT) - SCHRAGE_REMAINDER * k;
  if (next < 0) next += RANDOM_MODULUS;
  return next;
}

void InitializeShuffle(RandomState& state) {
  if (state.seed == 0) state.seed = ZERO_SEED_REPLACEMENT;
  // The first WARM_UP_STEPS states are discarded. The table then fills downwards, so entry 0 holds
  // the newest state.
  for (int j = SHUFFLE_SIZE + WARM_UP_STEPS - 1; j >= 0; --j) {
    state.seed = MinimalStandardStep(state.seed);
    if (j < SHUFFLE_SIZE) state.shuffle_table[j] = state.seed;
  }
  state.shuffle_out = state.shuffle_table[0];
}

int32_t DrawRaw(RandomState& state) {
  // Also re-entered when a degenerate seed (a multiple of the modulus) drives the state to 0.
  if (state.shuffle_out == 0 || state.seed <= 0) InitializeShuffle(state);
  state.seed = MinimalStandardStep(state.seed);
  // The previous output selects the slot, so it must be read before being replaced.
  const int32_t j = state.shuffle_out / SHUFFLE_DIVISOR;
  state.shuffle_out = state.shuffle_table[j];
  state.shuffle_table[j] = state.seed;
  return state.shuffle_out;
}

double ScaleDraw(int32_t raw) {
  const double r = raw * RANDOM_SCALE;
  return r > RANDOM_MAX ? RANDOM_MAX : r;
}

double UniformRandom(RandomState& state) { return ScaleDraw(DrawRaw(state)); }

}  // namespace zekra
