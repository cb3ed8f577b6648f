// Golden outputs: hashes of error patterns and damaged copies for a table of seeds, rates and
// lengths, computed once with a separate model of the generator. Both the plain byte-at-a-time
// path and the block path the program uses must reproduce them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "errgen/block_errors.h"
#include "errgen/error_mask.h"
#include "errgen/uniform_random.h"
#include "test_data.h"
#include "generator_model.h"
#include "support/test_name.h"

namespace {

struct GoldenCase {
  int32_t seed;
  double ber;
  size_t length;
  uint64_t pattern_hash;  // of the error pattern ("+length")
  uint64_t copy_hash;     // of SampleInput(length) after damage
  int hits;               // 1 bits in the pattern
};

// Seeds 0 and 141421356 must agree; 2147483647 is a multiple of the modulus (the state falls
// to 0 during the first initialisation); -2147483648 is the most negative seed.
const GoldenCase kGolden[] = {
    {1, 0.5, 0, 0xcbf29ce484222325u, 0xcbf29ce484222325u, 0},
    {1, 0.5, 1, 0xaf646f4c8602e655u, 0xaf64744c8602eed4u, 5},
    {0, 0.5, 1, 0xaf63b24c8601a52eu, 0xaf63a94c860195e3u, 6},
    {141421356, 0.5, 1, 0xaf63b24c8601a52eu, 0xaf63a94c860195e3u, 6},
    {-7, 0.5, 1, 0xaf64284c86026db0u, 0xaf64334c86028061u, 5},
    {1, 0.0, 4096, 0xb93a0c83ce3b6325u, 0x228d5a18db560325u, 0},
    {1, 1.0, 4096, 0xc0b014328067f325u, 0xd761eaf67bdaf325u, 32768},
    {0, 0.0001, 4096, 0x598bc9f0e20b320du, 0x71305502deca124du, 4},
    {-7, 0.0001, 4096, 0x22d979911d132496u, 0x572998e8453c123au, 7},
    {1, 0.01, 4096, 0x77cacc205292dba7u, 0x23364b5a26d50bffu, 331},
    {0, 0.01, 4096, 0xa46917913dcddbf2u, 0x3451c68fe787f172u, 323},
    {-7, 0.5, 4096, 0x8c36c287690852a5u, 0x7b8e86f789bff8ddu, 16355},
    {2147483647, 0.5, 4096, 0xb2a230c9823e0beeu, 0x35873467798b352eu, 16238},
    {-2147483648, 0.01, 4096, 0x4768df127afb51beu, 0x82246bf21b0feef6u, 327},
    {12345, 0.0001, 4096, 0xf6deacbdfc1e5336u, 0xaeb7d2ac1e5e027au, 6},
};

int CountHits(const std::vector<uint8_t>& pattern) {
  int hits = 0;
  for (uint8_t byte : pattern) hits += __builtin_popcount(byte);
  return hits;
}

std::vector<uint8_t> PlainDamage(int32_t seed, double ber, std::vector<uint8_t> data) {
  zekra::RandomState state = zekra::MakeRandomState(seed);
  for (uint8_t& byte : data) byte ^= zekra::ErrorMask(state, ber);
  return data;
}

std::vector<uint8_t> BlockDamage(int32_t seed, double ber, std::vector<uint8_t> data) {
  zekra::RandomState state = zekra::MakeRandomState(seed);
  zekra::InvertRandomBits(state, ber, data.data(), data.size());
  return data;
}

class GoldenTest : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenTest, BothPathsAndTheModelGiveTheRecordedOutputs) {
  const GoldenCase& c = GetParam();
  const std::vector<uint8_t> zeros(c.length, 0);
  const std::vector<uint8_t> input = zekra_test::SampleInput(c.length);

  const std::vector<uint8_t> pattern = PlainDamage(c.seed, c.ber, zeros);
  EXPECT_EQ(zekra_test::Fnv1a(pattern), c.pattern_hash);
  EXPECT_EQ(CountHits(pattern), c.hits);
  EXPECT_EQ(zekra_test::Fnv1a(PlainDamage(c.seed, c.ber, input)), c.copy_hash);

  EXPECT_EQ(zekra_test::Fnv1a(BlockDamage(c.seed, c.ber, zeros)), c.pattern_hash);
  EXPECT_EQ(zekra_test::Fnv1a(BlockDamage(c.seed, c.ber, input)), c.copy_hash);

  EXPECT_EQ(zekra_test::ModelDamage(c.seed, c.ber, zeros), pattern);
}

INSTANTIATE_TEST_SUITE_P(Table, GoldenTest, testing::ValuesIn(kGolden),
                         [](const testing::TestParamInfo<GoldenCase>& info) {
                           return "Seed" + qorv_test::NumberName(info.param.seed) + "_Ber" +
                                  qorv_test::NumberName(info.param.ber) + "_Bytes" + std::to_string(info.param.length);
                         });

}  // namespace
