// The generator on its own: the minimal standard step, seed handling and the range of draws.
#include <gtest/gtest.h>

#include <cstdint>

#include "errgen/uniform_random.h"
#include "generator_model.h"

namespace {

using zekra::MinimalStandardStep;

TEST(MinimalStandardStep, ReachesTheKnownTenThousandthStateFromOne) {
  // The published check value of the minimal standard generator.
  int32_t state = 1;
  for (int i = 0; i < 10000; ++i) state = MinimalStandardStep(state);
  EXPECT_EQ(state, 1043618065);
}

TEST(MinimalStandardStep, MatchesTheExactProductModuloForEdgeStates) {
  const int32_t states[] = {1, 2, 127772, 127773, 127774, 2147483646, -1, -127773,
                            -2147483646, -2147483647, -2147483647 - 1, 0, 2147483647};
  for (int32_t state : states) {
    // Schrage's form keeps the sign of the state's residue and folds negatives up once.
    int64_t expected = (int64_t{16807} * state) % 2147483647;
    if (expected < 0) expected += 2147483647;
    EXPECT_EQ(MinimalStandardStep(state), expected) << "state " << state;
  }
}

TEST(UniformRandom, SeedZeroIsReplacedAndNegativeSeedsAreKept) {
  zekra::RandomState zero = zekra::MakeRandomState(0);
  zekra::RandomState replacement = zekra::MakeRandomState(141421356);
  zekra::RandomState negative = zekra::MakeRandomState(-5);
  zekra::RandomState positive = zekra::MakeRandomState(5);
  zekra_test::GeneratorModel model(-5);
  int differing = 0;
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(zekra::UniformRandom(zero), zekra::UniformRandom(replacement)) << "draw " << i;
    const double from_negative = zekra::UniformRandom(negative);
    ASSERT_EQ(from_negative, model.Draw()) << "draw " << i;
    differing += from_negative != zekra::UniformRandom(positive);
  }
  EXPECT_GT(differing, 990);  // -5 is not taken as 5
}

TEST(UniformRandom, DrawsStayInsideTheOpenUnitIntervalBelowTheCap) {
  const int32_t seeds[] = {1, -1, 0, 2147483647, -2147483647, 987654321};
  for (int32_t seed : seeds) {
    zekra::RandomState state = zekra::MakeRandomState(seed);
    zekra_test::GeneratorModel model(seed);
    for (int i = 0; i < 20000; ++i) {
      const double r = zekra::UniformRandom(state);
      ASSERT_EQ(r, model.Draw()) << "seed " << seed << " draw " << i;
      // A multiple of the modulus as seed gives one draw of exactly 0 before re-seeding.
      ASSERT_TRUE(r > 0.0 || (i == 0 && seed % 2147483647 == 0 && seed != 0)) << seed;
      ASSERT_LE(r, zekra::RANDOM_MAX);
    }
  }
}

TEST(ScaleDraw, CapsTheLargestRawValues) {
  EXPECT_EQ(zekra::ScaleDraw(2147483646), zekra::RANDOM_MAX);
  EXPECT_EQ(zekra::ScaleDraw(1), 1.0 / 2147483647.0);
  EXPECT_LT(zekra::ScaleDraw(2147483000), 1.0);
}

}  // namespace
