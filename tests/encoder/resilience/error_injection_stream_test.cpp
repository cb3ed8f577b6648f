// Error injection on real streams: what -1 damages, where, and that the damage is
// reproducible and never reaches the encoder itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/in_process_encoding.h"
#include "support/packet_script.h"
#include "support/qorv_run.h"

namespace qorv_test {
namespace {

// Common base of the partitioned runs; -9 takes the submode, here 4.
const std::vector<std::string> kDp4 = {"-a", "0", "-b", "30", "-9", "4"};

// options is taken by value, so extending it leaves shared lists such as kDp4 unchanged.
std::vector<std::string> With(std::vector<std::string> options, const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  return options;
}

// The five values that follow -1, in command line order. Each mask character switches one class:
// the first is the picture header, the fifth the motion vectors. Probability 1005 makes every
// trial a hit, because the largest draw, 32767, scales to 1000 x 32767 / 32600 = 1005 and a hit is
// a value not above the probability.
std::vector<std::string> Injection(const char* mask, const char* single, const char* first_gob, const char* seed,
                                   const char* probability) {
  return {"-1", mask, single, first_gob, seed, probability};
}

TEST(ErrorInjectionStreamTest, SettingsThatDamageNothingGiveTheCleanStream) {
  ScratchDir folder;
  const std::vector<std::string> plain = {"-a", "0", "-b", "30", "-g", "1"};
  const QorvRun clean_plain = RunQorv(plain, folder, "plain.263");
  const QorvRun clean_dp = RunQorv(kDp4, folder, "dp.263");
  ASSERT_EQ(clean_plain.result.status, 0);
  ASSERT_EQ(clean_dp.result.status, 0);
  struct Case {
    const char* name;
    std::vector<std::string> options;
    // Points into clean_plain or clean_dp, which outlive the table.
    const std::string* clean;
  };
  // Each row asks for certain hits, so a class, option or GOB limit that failed to hold the damage
  // back would show up as changed bits.
  const Case kCases[] = {
      {"-1 without -9", With(plain, Injection("111111", "0", "0", "7", "1005")), &clean_plain.stream},
      {"all classes off", With(kDp4, Injection("000000", "0", "0", "7", "1005")), &clean_dp.stream},
      {"first damaged GOB beyond the flushes", With(kDp4, Injection("111111", "0", "100000", "7", "1005")),
       &clean_dp.stream},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const QorvRun run = RunQorv(c.options, folder, "damaged.263");
    ASSERT_EQ(run.result.status, 0);
    // Compared inside EXPECT_TRUE so that a failure does not print two whole binary streams.
    EXPECT_TRUE(run.stream == *c.clean);
  }
}

TEST(ErrorInjectionStreamTest, SingleErrorInvertsAtMostOneBit) {
  ScratchDir folder;
  const QorvRun clean = RunQorv(kDp4, folder, "clean.263");
  struct Case {
    const char* mask;
    std::size_t at_least;  // with the picture header on, the first hit may fall on the PSC
  };
  // The mask with all classes on may spend its one error on the 17-bit start code prefix, which is
  // wider than the 8-bit window and stays unchanged. The other two leave the picture header out,
  // so exactly one bit must differ.
  for (Case c : {Case{"111111", 0}, Case{"000001", 1}, Case{"010000", 1}}) {
    SCOPED_TRACE(c.mask);
    const QorvRun damaged = RunQorv(With(kDp4, Injection(c.mask, "1", "0", "3", "900")), folder, "damaged.263");
    // Damage inverts bits and never adds or removes any, so equal sizes are required before the
    // streams are compared bit by bit.
    ASSERT_EQ(damaged.stream.size(), clean.stream.size());
    const std::size_t differing = DifferingBits(clean.stream, damaged.stream).size();
    EXPECT_LE(differing, 1u);
    EXPECT_GE(differing, c.at_least);
  }
}

TEST(ErrorInjectionStreamTest, TheSameSeedGivesTheSameDamage) {
  ScratchDir folder;
  // Probability 20 hits about 2 percent of the trials, which leaves a pattern that depends on the
  // seed. At 1005 every seed would give the same damage.
  const std::vector<std::string> options = With(kDp4, Injection("111111", "0", "0", "12345", "20"));
  const QorvRun first = RunQorv(options, folder, "a.263");
  const QorvRun second = RunQorv(options, folder, "b.263");
  const QorvRun other_seed = RunQorv(With(kDp4, Injection("111111", "0", "0", "54321", "20")), folder, "c.263");
  const QorvRun clean = RunQorv(kDp4, folder, "clean.263");
  ASSERT_EQ(first.result.status, 0);
  EXPECT_TRUE(first.stream == second.stream);
  // Without this check, two runs with no damage at all would also pass as reproducible.
  EXPECT_FALSE(first.stream == clean.stream);
  EXPECT_FALSE(first.stream == other_seed.stream);
  // The encoder itself never sees the damage: its report is that of the clean run.
  const auto report = [](const std::string& out) { return out.substr(0, out.find("Time:")); };
  // Only the text before "Time:" is compared, since the running time differs between any two runs.
  EXPECT_EQ(report(first.result.out), report(clean.result.out));
}

// Baseline picture header with the extension block: 59 bits from the start code.
constexpr std::int64_t kPictureHeaderBits = 59;

TEST(ErrorInjectionStreamTest, PictureHeaderDamageNeverTouchesTheStartCode) {
  ScratchDir folder;
  const QorvRun clean = RunQorv(kDp4, folder, "clean.263");
  const QorvRun damaged = RunQorv(With(kDp4, Injection("100000", "0", "0", "5", "1005")), folder, "damaged.263");
  ASSERT_EQ(damaged.stream.size(), clean.stream.size());
  const std::vector<std::int64_t> starts = TracePositions(clean.trace);
  const std::vector<std::int64_t> differing = DifferingBits(clean.stream, damaged.stream);
  // An empty list would let the loop below pass without checking anything.
  EXPECT_FALSE(differing.empty());
  for (std::int64_t bit : differing) {
    bool in_header_fields = false;
    for (std::int64_t start : starts) {
      // Trace positions are in bytes, the differing positions in bits. A picture starting at byte
      // 100 may change in bits 817 to 858: the first 17 bits are the start code prefix, and the
      // header ends after 59.
      in_header_fields |= bit >= start * 8 + 17 && bit < start * 8 + kPictureHeaderBits;
    }
    EXPECT_TRUE(in_header_fields) << bit;
  }
}

class ErrorInjectionInProcessTest : public ::testing::Test {};

// With every trial a hit, each vector segment's first min(length, 8) bits are inverted. In
// submode 0 the segments are written in the order of the calls, which gives their places.
TEST_F(ErrorInjectionInProcessTest, EveryVectorSegmentLosesItsLeadingBits) {
  // The clean run supplies the list of write calls from which the damaged stream is predicted.
  const EncodedRun clean = EncodeInProcess({"-a", "0", "-b", "9", "-9", "0"});
  const EncodedRun damaged = EncodeInProcess({"-a", "0", "-b", "9", "-9", "0", "-1", "000010", "0", "0", "1", "1005"});
  ASSERT_EQ(damaged.calls.size(), clean.calls.size());  // the coder saw the clean values
  std::string expected;
  std::vector<std::size_t> segment_starts;
  std::vector<std::size_t> segment_lengths;
  int previous = 0;
  for (const WriteCall& call : clean.calls) {
    // A PSC call of zero bits marks the alignment before a picture, so the prediction is padded
    // with zeros to a whole byte. Without it every later segment start would be off.
    if (call.element == qorv::encoder::SE_PSC && call.count == 0) {
      while (expected.size() % 8 != 0) expected += '0';
    }
    if (call.element == qorv::encoder::SE_MVD) {
      // Consecutive vector calls form one segment.
      if (previous != qorv::encoder::SE_MVD) {
        // Taken before this call's bits are appended below, so it is the position of the segment's
        // first bit.
        segment_starts.push_back(expected.size());
        segment_lengths.push_back(0);
      }
      // The limit of 8 applies to the segment and not to the single call: calls of 5 and 3 bits
      // form one segment of 8 that is inverted completely.
      segment_lengths.back() += call.count;
    }
    previous = call.element;
    expected += BitString(call.value, call.count);
  }
  // Inversion waits until all calls are read, because a segment's length is known only when it
  // ends. A segment of 11 bits loses its first 8 and keeps the last 3.
  for (std::size_t k = 0; k < segment_starts.size(); ++k) {
    for (std::size_t b = 0; b < std::min<std::size_t>(segment_lengths[k], 8); ++b) {
      char& bit = expected[segment_starts[k] + b];
      bit = bit == '0' ? '1' : '0';
    }
  }
  const std::size_t segments = segment_starts.size();
  // Makes sure the sequence produced vectors; otherwise the comparison would only show that two
  // clean streams match.
  EXPECT_GT(segments, 0u);
  EXPECT_EQ(BitString(damaged.bytes), expected);
}

}  // namespace
}  // namespace qorv_test
