// The channel models over long runs: achieved loss rates and burst lengths within
// statistical bounds of what was asked, pattern replay, and reproducible seeds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lossgen/channel.h"
#include "lossgen/loss_counts.h"
#include "lossgen/random.h"

namespace {

using volmar::Channel;
using volmar::ChannelSettings;
using volmar::LossCounts;
using volmar::LossModel;

// Sets just these three fields; a test that needs a pattern or an offset fills them in afterwards.
ChannelSettings Model(LossModel model, double rate, double burst = 3.0) {
  ChannelSettings settings;
  settings.model = model;
  settings.rate = rate;
  settings.burst = burst;
  return settings;
}

// Builds a fresh channel on every call, so two calls with the same arguments must give the same
// fates.
std::vector<bool> Fates(const ChannelSettings& settings, int32_t seed, size_t packets,
                        uint64_t bits = 1000) {
  Channel channel(settings, seed);
  std::vector<bool> fates(packets);
  for (size_t i = 0; i < packets; ++i) fates[i] = channel.NextLost(bits);
  return fates;
}

// The fates must be added in packet order, since the mean burst is measured over runs of
// neighbouring losses.
LossCounts Count(const std::vector<bool>& fates) {
  LossCounts counts;
  for (bool lost : fates) counts.Add(lost);
  return counts;
}

// Five standard deviations of a share from n independent trials.
double Bound(double p, size_t n) { return 5.0 * std::sqrt(p * (1.0 - p) / static_cast<double>(n)) + 1e-12; }

TEST(BitErrorChannel, LongPacketsAreLostAsOftenAsOneHitBitAmongTheirBitsPredicts) {
  constexpr size_t kPackets = 200000;
  const double rate = 1e-4;
  double previous = 0.0;
  for (uint64_t bits : {100u, 1000u, 4000u, 11200u}) {
    // A packet survives only if each of its bits does: at 1e-4 per bit, 100 bits give about
    // 0.00995 and 11200 bits about 0.674.
    const double expected = 1.0 - std::pow(1.0 - rate, static_cast<double>(bits));
    const double achieved = Count(Fates(Model(LossModel::BER, rate), 3, kPackets, bits)).LossRate();
    EXPECT_NEAR(achieved, expected, Bound(expected, kPackets)) << bits << " bits";
    EXPECT_GT(achieved, previous) << bits << " bits";
    previous = achieved;
  }
  // A one-bit packet fails exactly as often as its bit, and bit rates of 1 and 0 must come out
  // without rounding.
  EXPECT_DOUBLE_EQ(volmar::PacketErrorProbability(1e-3, 1), 1e-3);
  EXPECT_EQ(volmar::PacketErrorProbability(1.0, 8), 1.0);
  EXPECT_EQ(volmar::PacketErrorProbability(0.0, 8), 0.0);
}

TEST(IndependentLossChannel, AchievesTheRateWithoutBursts) {
  constexpr size_t kPackets = 200000;
  for (double rate : {0.03, 0.1, 0.2, 0.5}) {
    const LossCounts counts = Count(Fates(Model(LossModel::LOSS, rate), -8, kPackets));
    EXPECT_NEAR(counts.LossRate(), rate, Bound(rate, kPackets)) << rate;
    // Runs of independent losses are geometric: mean 1 / (1 - rate).
    EXPECT_NEAR(counts.MeanBurst(), 1.0 / (1.0 - rate), 0.03) << rate;
  }
  EXPECT_EQ(Count(Fates(Model(LossModel::LOSS, 0.0), 1, 1000)).lost, 0u);
  EXPECT_EQ(Count(Fates(Model(LossModel::LOSS, 1.0), 1, 1000)).lost, 1000u);
}

TEST(GilbertChannel, AchievesTheRateAndTheMeanBurstLength) {
  // Bursts leave far fewer independent samples than packets: at rate 0.05 with bursts of 10, a
  // million packets hold only about 5000 bursts.
  constexpr size_t kPackets = 1000000;
  struct Case {
    double rate, burst;
  };
  for (const Case& c : {Case{0.1, 3.0}, Case{0.03, 1.0}, Case{0.2, 1.5}, Case{0.05, 10.0}, Case{0.75, 3.0}}) {
    const LossCounts counts = Count(Fates(Model(LossModel::GILBERT, c.rate, c.burst), 21, kPackets));
    // Losses are correlated, so the bounds are wider than for independent ones.
    EXPECT_NEAR(counts.LossRate(), c.rate, 0.01 + 0.05 * c.rate) << c.rate << " " << c.burst;
    EXPECT_NEAR(counts.MeanBurst(), c.burst, 0.03 * c.burst) << c.rate << " " << c.burst;
  }
}

TEST(GilbertChannel, ChainsExistUpToBurstOverBurstPlusOne) {
  // A chain that leaves the bad state with probability 1 / burst needs enter_bad = rate / (burst *
  // (1 - rate)). For 0.75 and 3 that is 0.75 / 0.75 = 1, the largest possible probability; 0.76
  // would need about 1.056, and a burst of 0.9 is shorter than one packet.
  ASSERT_TRUE(volmar::DeriveGilbertChain(0.75, 3.0));
  EXPECT_DOUBLE_EQ(volmar::DeriveGilbertChain(0.75, 3.0)->enter_bad, 1.0);
  EXPECT_FALSE(volmar::DeriveGilbertChain(0.76, 3.0));
  EXPECT_FALSE(volmar::DeriveGilbertChain(0.1, 0.9));
  // Rate 1 is above the limit of 0.75 for the default burst of 3, yet the channel must take it and
  // lose everything.
  EXPECT_EQ(Count(Fates(Model(LossModel::GILBERT, 1.0), 4, 500)).lost, 500u);
  EXPECT_EQ(Count(Fates(Model(LossModel::GILBERT, 0.0), 4, 500)).lost, 0u);
}

TEST(GilbertChannel, StartStateFollowsTheStationaryShare) {
  int bad_starts = 0;
  constexpr int kSeeds = 4000;
  for (int seed = 0; seed < kSeeds; ++seed) {
    // Only packet 0 counts here. A chain that began in the good state would lose it with
    // probability 0.0625 at most, far outside the bound of about 0.032 around 0.2.
    bad_starts += Fates(Model(LossModel::GILBERT, 0.2, 4.0), seed, 1)[0] ? 1 : 0;
  }
  EXPECT_NEAR(bad_starts / static_cast<double>(kSeeds), 0.2, Bound(0.2, kSeeds));
}

TEST(PatternChannel, ReplaysThePatternFromTheOffsetAndWrapsAround) {
  ChannelSettings settings = Model(LossModel::PATTERN, 0.5);
  settings.pattern = {1, 0, 0, 1, 1, 0, 1};
  const size_t n = settings.pattern.size();
  // Offsets 7 and 23 lie past the seven entries, and 23 stands for 23 % 7 = 2. The rate and the
  // seed must have no influence.
  for (uint64_t offset : {0u, 3u, 6u, 7u, 23u}) {
    settings.offset = offset;
    const std::vector<bool> fates = Fates(settings, 99, 3 * n + 2);
    for (size_t i = 0; i < fates.size(); ++i) {
      ASSERT_EQ(fates[i], settings.pattern[(offset + i) % n] != 0) << "offset " << offset << " packet " << i;
    }
    EXPECT_EQ(Channel(settings, 99).pattern_offset(), offset % n);
  }
}

TEST(PatternChannel, OffsetDrawnFromTheSeedCoversThePattern) {
  // With no offset set, the channel draws one from the seed; the entries can all be 0 because only
  // the offset is looked at.
  ChannelSettings settings = Model(LossModel::PATTERN, 0.0);
  settings.pattern.assign(10, 0);
  std::vector<int> seen(10, 0);
  for (int32_t seed = -50; seed < 50; ++seed) {
    const uint64_t offset = Channel(settings, seed).pattern_offset();
    ASSERT_LT(offset, 10u);
    ++seen[offset];
    EXPECT_EQ(Channel(settings, seed).pattern_offset(), offset);
  }
  for (int count : seen) EXPECT_GT(count, 0);
}

TEST(Seeds, SameSeedSameLossesAndZeroAndNegativeSeedsAreSeedsOfTheirOwn) {
  const ChannelSettings settings = Model(LossModel::LOSS, 0.5);
  // The smallest int32_t is written as a difference because 2147483648 does not fit an int before
  // the minus sign applies.
  const int32_t seeds[] = {0, -1, 1, 2147483647, -2147483647 - 1};
  std::vector<std::vector<bool>> runs;
  for (int32_t seed : seeds) {
    runs.push_back(Fates(settings, seed, 256));
    EXPECT_EQ(Fates(settings, seed, 256), runs.back()) << seed;
  }
  for (size_t a = 0; a < runs.size(); ++a) {
    // At rate 0.5, two unrelated runs of 256 packets agree with probability 2^-256.
    for (size_t b = a + 1; b < runs.size(); ++b) EXPECT_NE(runs[a], runs[b]) << seeds[a] << " " << seeds[b];
  }
}

TEST(Seeds, TheGeneratorIsFixedByItsDefinition) {
  // splitmix64's first output from 0 is a published value.
  EXPECT_EQ(volmar::SeedRandom(0).word[0], 0xe220a8397b1dcdafu);
  // xoshiro256** from the state 1, 2, 3, 4: outputs that follow from its steps by hand.
  volmar::RandomState state;
  state.word[0] = 1;
  state.word[1] = 2;
  state.word[2] = 3;
  state.word[3] = 4;
  // Only word[1] feeds the output: 2 * 5 = 10, rotated left by 7 is 1280, times 9 is 11520. The
  // step then turns word[1] into 2 ^ (3 ^ 1) = 0, which makes the next output 0.
  EXPECT_EQ(volmar::NextRandom(state), 11520u);
  EXPECT_EQ(volmar::NextRandom(state), 0u);
  EXPECT_EQ(volmar::NextRandom(state), 1509978240u);
  // The first losses of seed 1 at rate 0.5, so that a changed generator shows here.
  std::string fates;
  for (bool lost : Fates(Model(LossModel::LOSS, 0.5), 1, 32)) fates.push_back(lost ? '1' : '0');
  EXPECT_EQ(fates, "00010111000000001111110111100010");
}

}  // namespace
