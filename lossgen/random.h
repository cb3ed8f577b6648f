// The generator behind every loss decision: xoshiro256** seeded through splitmix64, fully
// defined here so a seed gives the same losses on every machine and compiler.
#pragma once

#include <cstdint>

namespace volmar {

struct RandomState {
  uint64_t word[4] = {};
};

// Any 32-bit seed, 0 and negative ones included (sign-extended to 64 bits first).
RandomState SeedRandom(int32_t seed);

uint64_t NextRandom(RandomState& state);

// A uniform draw in [0, 1) from the top 53 bits of the next output.
double UniformDraw(RandomState& state);

// A uniform whole number in [0, bound), bound > 0, without modulo bias.
uint64_t DrawBelow(RandomState& state, uint64_t bound);

}  // namespace volmar
