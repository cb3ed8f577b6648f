// The seeded uniform generator behind every bit decision: the minimal standard generator
// (16807 mod 2^31 - 1, Schrage's form) with a 32-entry Bays-Durham shuffle.
#pragma once

#include <cstdint>

namespace zekra {

constexpr int32_t RANDOM_MODULUS = 2147483647;     // 2^31 - 1
constexpr int32_t RANDOM_MULTIPLIER = 16807;
constexpr int32_t SCHRAGE_QUOTIENT = 127773;       // RANDOM_MODULUS / RANDOM_MULTIPLIER
constexpr int32_t SCHRAGE_REMAINDER = 2836;        // RANDOM_MODULUS % RANDOM_MULTIPLIER
constexpr int32_t ZERO_SEED_REPLACEMENT = 141421356;
constexpr int SHUFFLE_SIZE = 32;
constexpr int32_t SHUFFLE_DIVISOR = 67108864;      // 2^26: maps a state to a table index 0..31
constexpr int WARM_UP_STEPS = 11;                  // steps discarded before the table is filled
constexpr double RANDOM_SCALE = 1.0 / 2147483647.0;
constexpr double RANDOM_MAX = 0.99999988;          // largest value a draw returns

// The whole generator state; `seed` is the running state and changes with every draw.
// `shuffle_out` is 0 until the first draw, which makes that draw fill the table.
struct RandomState {
  int32_t seed = 0;
  int32_t shuffle_table[SHUFFLE_SIZE] = {};
  int32_t shuffle_out = 0;
};

RandomState MakeRandomState(int32_t seed);

// One step of the minimal standard generator, also defined for 0 and negative states.
int32_t MinimalStandardStep(int32_t state);

// Fills the shuffle table from the seed (a seed of 0 is replaced first).
void InitializeShuffle(RandomState& state);

// Advances the state by one draw and returns the shuffled state it picked, before scaling.
int32_t DrawRaw(RandomState& state);

// One uniform draw in (0, RANDOM_MAX].
double UniformRandom(RandomState& state);

// The scaling of a raw draw to the returned value.
double ScaleDraw(int32_t raw);

}  // namespace zekra
