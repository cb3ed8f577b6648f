#include "errgen/block_errors.h"

#include "errgen/error_mask.h"
#include "errgen/flip_limit.h"

namespace zekra {
namespace {

constexpr uint32_t MODULUS = RANDOM_MODULUS;
constexpr int SHUFFLE_SHIFT = 26;  // out >> 26 == out / SHUFFLE_DIVISOR for out >= 0

// a * b mod (2^31 - 1) for a, b < 2^31 - 1.
inline uint32_t MulMod(uint32_t a, uint32_t b) {
  const uint64_t product = static_cast<uint64_t>(a) * b;
  uint64_t folded = (product & MODULUS) + (product >> 31);
  folded = (folded & MODULUS) + (folded >> 31);
  return static_cast<uint32_t>(folded >= MODULUS ? folded - MODULUS : folded);
}

// 16807^8 mod (2^31 - 1): jumps a state eight steps ahead, one byte of draws.
constexpr uint32_t ByteJumpMultiplier() {
  uint64_t value = 1;
  for (int i = 0; i < 8; ++i) value = value * RANDOM_MULTIPLIER % MODULUS;
  return static_cast<uint32_t>(value);
}
constexpr uint32_t BYTE_JUMP = ByteJumpMultiplier();

// Once the table is filled from a usable seed, every state stays in 1..2^31-2 for good;
// the block loop relies on that and needs no initialisation checks.
bool IsSteady(const RandomState& state) {
  auto usable = [](int32_t value) { return value > 0 && value < RANDOM_MODULUS; };
  if (!usable(state.seed) || !usable(state.shuffle_out)) return false;
  for (int32_t entry : state.shuffle_table) {
    if (!usable(entry)) return false;
  }
  return true;
}

// One shuffle table entry with a link to the entry its value selects next.
struct ShuffleEntry {
  ShuffleEntry* next;
  uint32_t value;
};

// The steady-state loop. Two things keep it fast: the eight states of a byte come from
// eight independent jumps of the states one byte earlier instead of one long chain, and each
// entry links to the entry its value selects, so following the shuffle is one plain load per
// draw (the serial path that bounds the speed).
void InvertSteady(RandomState& state, int64_t limit, uint8_t* data, size_t count) {
  ShuffleEntry table[SHUFFLE_SIZE];
  for (int j = 0; j < SHUFFLE_SIZE; ++j) {
    const uint32_t value = static_cast<uint32_t>(state.shuffle_table[j]);
    table[j] = ShuffleEntry{&table[value >> SHUFFLE_SHIFT], value};
  }
  uint32_t out = static_cast<uint32_t>(state.shuffle_out);
  ShuffleEntry* current = &table[out >> SHUFFLE_SHIFT];
  uint32_t ahead[8];  // the states of the next byte's eight draws
  uint32_t seed = static_cast<uint32_t>(state.seed);
  for (int i = 0; i < 8; ++i) {
    seed = MulMod(seed, RANDOM_MULTIPLIER);
    ahead[i] = seed;
  }
  const uint64_t bound = static_cast<uint64_t>(limit);

  seed = static_cast<uint32_t>(state.seed);
  for (size_t n = 0; n < count; ++n) {
    unsigned mask = 0;
    for (int i = 0; i < 8; ++i) {
      ShuffleEntry* const drawn = current;
      out = drawn->value;
      current = drawn->next;
      drawn->value = ahead[i];
      drawn->next = &table[ahead[i] >> SHUFFLE_SHIFT];
      mask = (mask << 1) | static_cast<unsigned>(out < bound);
    }
    data[n] ^= static_cast<uint8_t>(mask);
    seed = ahead[7];
    for (int i = 0; i < 8; ++i) ahead[i] = MulMod(ahead[i], BYTE_JUMP);
  }

  for (int j = 0; j < SHUFFLE_SIZE; ++j) state.shuffle_table[j] = static_cast<int32_t>(table[j].value);
  state.seed = static_cast<int32_t>(seed);
  state.shuffle_out = static_cast<int32_t>(out);
}

}  // namespace

void InvertRandomBits(RandomState& state, double ber, uint8_t* data, size_t count) {
  size_t n = 0;
  // The first byte fills the table; a seed that is a multiple of the modulus takes one more
  // initialisation inside that byte. The plain path handles both.
  while (n < count && !IsSteady(state)) {
    data[n] ^= ErrorMask(state, ber);
    ++n;
  }
  InvertSteady(state, FlipLimit(ber), data + n, count - n);
}

}  // namespace zekra
