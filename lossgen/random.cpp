/*
 * Expands a seed into four state words, then steps that state once for each raw output. The
 * fractional and bounded draws are both built on those outputs, so the order of calls fixes the
 * sequence.
 */
#include "lossgen/random.h"

namespace volmar {
namespace {

constexpr uint64_t SPLITMIX_INCREMENT = 0x9e3779b97f4a7c15u;
constexpr double DRAW_SCALE = 1.0 / 9007199254740992.0;  // 2^-53

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += SPLITMIX_INCREMENT);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  return z ^ (z >> 31);
}

uint64_t RotateLeft(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

RandomState SeedRandom(int32_t seed) {
  uint64_t x = static_cast<uint64_t>(static_cast<int64_t>(seed));
  RandomState state;
  // Each call advances x, so the four words differ and cannot all be zero, a state that would stay
  // zero forever.
  for (uint64_t& word : state.word) word = SplitMix(x);
  return state;
}

uint64_t NextRandom(RandomState& state) {
  uint64_t* s = state.word;
  const uint64_t result = RotateLeft(s[1] * 5, 7) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = RotateLeft(s[3], 45);
  return result;
}

double UniformDraw(RandomState& state) {
  return static_cast<double>(NextRandom(state) >> 11) * DRAW_SCALE;
}

uint64_t DrawBelow(RandomState& state, uint64_t bound) {
  // Draws in the incomplete last block of `bound` values are redrawn.
  const uint64_t usable = UINT64_MAX - UINT64_MAX % bound;
  // With bound 10, usable is UINT64_MAX - 5, so the top six values are redrawn.
  for (;;) {
    const uint64_t x = NextRandom(state);
    if (x < usable) return x % bound;
  }
}

}  // namespace volmar
