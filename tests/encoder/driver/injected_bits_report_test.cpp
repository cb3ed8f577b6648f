// The real qorv binary's -1 line: the bits it counts are exactly the bits in which the
// damaged stream differs from the clean one of the same options, class by class.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/qorv_run.h"

namespace {

using qorv_test::DifferingBits;
using qorv_test::QorvRun;
using qorv_test::RunQorv;
using qorv_test::ScratchDir;

// The order matters: it is that of the printed line and of the mask digits, so one index serves
// the names, the counts and the mask.
const std::vector<std::string> kClassNames = {"picture header", "GOB header", "COD+MCBPC", "CBPY", "vectors", "DCT"};

// The counts of the -1 line, the six classes and then the total.
std::vector<long long> ReportedCounts(const std::string& err) {
  std::string pattern = "-1 flipped bits:";
  // The plus in "COD+MCBPC" needs a backslash, or the pattern would ask for one or more D and
  // never match the printed name.
  for (const std::string& name : kClassNames) pattern += " " + std::regex_replace(name, std::regex("\\+"), "\\+") + " (\\d+),";
  pattern += " in all (\\d+)\n";
  std::smatch match;
  // A missing line gives an empty list, which differs from seven zeros, so silence cannot pass for
  // a count of nothing.
  if (!std::regex_search(err, match, std::regex(pattern))) return {};
  std::vector<long long> counts;
  // match[0] is the whole matched text, so the counts start at 1.
  for (std::size_t i = 1; i < match.size(); ++i) counts.push_back(std::stoll(match[i].str()));
  return counts;
}

TEST(InjectedBitsReport, CountsTheBitsThatDifferFromTheCleanStream) {
  struct Case {
    std::vector<std::string> mode;
    const char* mask;
    const char* probability;
  };
  // The first case damages all classes together, the next six one class each, and the last none
  // although its probability is 1005.
  const Case cases[] = {
      {{"-9", "5", "-C"}, "111111", "40"}, {{"-9", "5"}, "100000", "300"}, {{"-9", "4"}, "010000", "200"},
      {{"-9", "5"}, "001000", "100"},      {{"-9", "4"}, "000100", "100"}, {{"-9", "5", "-C"}, "000010", "1005"},
      {{"-9", "0"}, "000001", "60"},       {{"-9", "5"}, "000000", "1005"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    std::vector<std::string> options = {"-b", "12"};
    options.insert(options.end(), c.mode.begin(), c.mode.end());
    const QorvRun clean = RunQorv(options, dir, "clean.263");
    // -1 with a never-hitting probability leaves every bit as it was: the damage is all it changes.
    std::vector<std::string> idle = options;
    idle.insert(idle.end(), {"-1", c.mask, "0", "0", "7", "-1"});
    const QorvRun unchanged = RunQorv(idle, dir, "idle.263");
    EXPECT_EQ(unchanged.stream, clean.stream) << c.mask;
    EXPECT_EQ(ReportedCounts(unchanged.result.err), std::vector<long long>(7, 0)) << unchanged.result.err;

    options.insert(options.end(), {"-1", c.mask, "0", "0", "7", c.probability});
    const QorvRun damaged = RunQorv(options, dir, "damaged.263");
    ASSERT_EQ(damaged.result.status, 0) << damaged.result.out;
    // Flipping changes bits but never the length; with equal sizes the two streams can be compared
    // bit by bit.
    ASSERT_EQ(damaged.stream.size(), clean.stream.size()) << c.mask;
    const std::vector<long long> counts = ReportedCounts(damaged.result.err);
    ASSERT_EQ(counts.size(), 7u) << damaged.result.err;
    const long long differing = static_cast<long long>(DifferingBits(clean.stream, damaged.stream).size());
    EXPECT_EQ(counts[6], differing) << c.mask;
    long long sum = 0;
    for (int i = 0; i < 6; ++i) {
      sum += counts[static_cast<std::size_t>(i)];
      // With mask "000010" only counts[4] may be above zero, so the sum over the classes and the
      // total both equal the vector count.
      if (c.mask[i] != '1') {
        EXPECT_EQ(counts[static_cast<std::size_t>(i)], 0) << c.mask << " " << kClassNames[i];
      }
    }
    EXPECT_EQ(sum, counts[6]);
    // Keeps the equalities above from holding merely as 0 = 0 when some class was meant to be hit.
    if (std::string(c.mask) != "000000") {
      EXPECT_GT(differing, 0) << c.mask;
    }
  }
}

TEST(InjectedBitsReport, SingleErrorFlipsOneBitAndNoLineWithoutMinusOne) {
  ScratchDir dir;
  const QorvRun plain = RunQorv({"-b", "6", "-9", "5"}, dir, "clean.263");
  // Without -1 the report is absent altogether, not printed with zeros.
  EXPECT_EQ(plain.result.err.find("-1 flipped"), std::string::npos);
  const QorvRun single = RunQorv({"-b", "6", "-9", "5", "-1", "000001", "1", "0", "3", "1005"}, dir);
  // One flip in the DCT class, the sixth, and so one in all, even with probability 1005: the "1"
  // after the mask limits the run to a single error.
  EXPECT_EQ(ReportedCounts(single.result.err), (std::vector<long long>{0, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(DifferingBits(plain.stream, single.stream).size(), 1u);
}

}  // namespace
