// The block path against the plain byte-at-a-time path: same bytes and same generator state,
// for any split of the stream into calls, at rates around every boundary of the comparison.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "errgen/block_errors.h"
#include "errgen/error_mask.h"
#include "errgen/flip_limit.h"
#include "errgen/uniform_random.h"
#include "test_data.h"

namespace {

// Equal output bytes alone would not show that both paths made the same number of draws. Equal
// states do show that a following call goes on from the same draw.
void ExpectSameState(const zekra::RandomState& a, const zekra::RandomState& b) {
  EXPECT_EQ(a.seed, b.seed);
  EXPECT_EQ(a.shuffle_out, b.shuffle_out);
  EXPECT_EQ(0, std::memcmp(a.shuffle_table, b.shuffle_table, sizeof a.shuffle_table));
}

// Draws are capped at RANDOM_MAX and compared with "less than", so a rate of exactly RANDOM_MAX
// still misses the capped draws, while the next double above it hits on every draw.
const double kRates[] = {
    0.0, -1.0, std::numeric_limits<double>::denorm_min(), 1.0 / 2147483647.0, 1e-4, 0.01,
    0.3, 0.5, std::nextafter(zekra::RANDOM_MAX, 0.0), zekra::RANDOM_MAX,
    std::nextafter(zekra::RANDOM_MAX, 1.0), 1.0, 2.0, std::numeric_limits<double>::infinity()};
const int32_t kSeeds[] = {1, 0, -1, 42, 2147483647, -2147483647, -2147483647 - 1, 2147483646};

TEST(InvertRandomBits, MatchesThePlainPathInAnySplitOfTheStream) {
  const std::vector<uint8_t> input = zekra_test::SampleInput(3000);
  const size_t splits[] = {0, 1, 7, 1000, 2999};
  for (int32_t seed : kSeeds) {
    for (double ber : kRates) {
      zekra::RandomState plain = zekra::MakeRandomState(seed);
      std::vector<uint8_t> expected = input;
      for (uint8_t& byte : expected) byte ^= zekra::ErrorMask(plain, ber);

      // The plain result and its final state are computed once and stay untouched here, so every
      // split is held against the same reference.
      for (size_t split : splits) {
        zekra::RandomState block = zekra::MakeRandomState(seed);
        std::vector<uint8_t> actual = input;
        // Both calls share one state. Split 0 makes this call empty, and it must then leave the
        // state as it was; split 2999 leaves a single byte for the second call.
        zekra::InvertRandomBits(block, ber, actual.data(), split);
        zekra::InvertRandomBits(block, ber, actual.data() + split, actual.size() - split);
        ASSERT_EQ(actual, expected) << "seed " << seed << " ber " << ber << " split " << split;
        ExpectSameState(block, plain);
      }
    }
  }
}

// The limit is the count of raw draws that hit: draws below it hit, the limit itself and draws
// above it miss.
TEST(FlipLimit, SeparatesHitsFromMissesExactlyAsTheScaledComparison) {
  for (double ber : kRates) {
    const int64_t limit = zekra::FlipLimit(ber);
    ASSERT_GE(limit, 0);
    ASSERT_LE(limit, int64_t{2147483648});
    // A limit of 0 means that nothing hits, and there is no draw below it to test.
    if (limit > 0) {
      EXPECT_LT(zekra::ScaleDraw(static_cast<int32_t>(limit - 1)), ber) << ber;
    }
    // The limit 2147483648 means that every draw hits; it does not fit in int32_t, so it must not
    // reach the cast.
    if (limit <= 2147483647) {
      EXPECT_FALSE(zekra::ScaleDraw(static_cast<int32_t>(limit)) < ber) << ber;
    }
  }
  EXPECT_EQ(zekra::FlipLimit(0.0), 0);
  // Only the raw draw 0 scales to less than the smallest double above zero; draw 1 already gives
  // about 4.7e-10.
  EXPECT_EQ(zekra::FlipLimit(std::numeric_limits<double>::denorm_min()), 1);
  EXPECT_EQ(zekra::FlipLimit(-1.0), 0);
  EXPECT_EQ(zekra::FlipLimit(1.0), int64_t{2147483648});
}

}  // namespace
