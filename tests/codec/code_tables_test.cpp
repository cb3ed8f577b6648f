/*
 * Checks the variable-length code tables for two things: that a decoder can tell their codes
 * apart, and that each entry sits at the index or carries the rank by which it is looked up. Codes
 * are compared as text of zeros and ones. The TCOEF tests rebuild ranks and lookups by slow, plain
 * means, a sort and a linear search, and hold TcoefRank and FindTcoef to the results.
 */
#include "codec/code_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "encoder/syntax/symbol_writers.h"
#include "support/bit_capture.h"

namespace {

using qorv::codec::MCBPC_INTER_CODES;
using qorv::codec::MCBPC_INTRA_CODES;
using qorv::codec::TCOEF_CODES;
using qorv::codec::TcoefEntry;
using qorv::codec::VlcCode;

// The length has to go along with the bits, or leading zeros would be lost: 1 in three bits is
// 001.
std::string Text(VlcCode code) { return qorv_test::BitString(code.bits, code.length); }

// No code is a prefix of another (which includes: no two codes are equal).
void ExpectPrefixFree(const std::vector<VlcCode>& codes, const char* table) {
  // Both orders of a pair are tried, because being a prefix works one way: 01 prefixes 011, but
  // 011 does not prefix 01.
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // An empty code would be a prefix of every other one.
    ASSERT_GT(codes[i].length, 0) << table << " entry " << i;
    for (std::size_t j = 0; j < codes.size(); ++j) {
      if (i == j) continue;
      const std::string a = Text(codes[i]);
      const std::string b = Text(codes[j]);
      EXPECT_NE(b.compare(0, a.size(), a), 0) << table << ": " << a << " (entry " << i << ") prefixes " << b;
    }
  }
}

// The tables have different entry types; all this needs of them is a `code` member.
template <typename Table>
std::vector<VlcCode> CodesOf(const Table& table) {
  std::vector<VlcCode> codes;
  for (const auto& entry : table) codes.push_back(entry.code);
  return codes;
}

TEST(VlcTables, EveryTableIsPrefixFree) {
  ExpectPrefixFree(CodesOf(MCBPC_INTRA_CODES), "MCBPC I");
  ExpectPrefixFree(CodesOf(MCBPC_INTER_CODES), "MCBPC P");
  ExpectPrefixFree(CodesOf(qorv::codec::CBPY_CODES), "CBPY");
  ExpectPrefixFree(CodesOf(qorv::codec::MVD_CODES), "MVD");
  std::vector<VlcCode> tcoef = CodesOf(TCOEF_CODES);
  // Each TCOEF code is followed by a sign bit, and the escape is a code of the same table.
  for (VlcCode& code : tcoef) code = VlcCode{static_cast<std::uint8_t>(code.length + 1), static_cast<std::uint16_t>(code.bits << 1)};
  // Added after the loop above, so the escape is compared at its own length, without a sign bit.
  tcoef.push_back(qorv::codec::TCOEF_ESCAPE);
  ExpectPrefixFree(tcoef, "TCOEF");
}

// Entry positions are what the writers index by.
TEST(VlcTables, EntriesSitWhereTheWritersLookThemUp) {
  // Four cbpc values per type: entry 5 is type 4 with cbpc 1.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(MCBPC_INTRA_CODES[i].type, 3 + i / 4);
    EXPECT_EQ(MCBPC_INTRA_CODES[i].cbpc, i % 4);
  }
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(MCBPC_INTER_CODES[i].type, i / 4);
    EXPECT_EQ(MCBPC_INTER_CODES[i].cbpc, i % 4);
  }
  // Stuffing comes right after the regular entries, so it does not shift their index.
  EXPECT_EQ(MCBPC_INTRA_CODES[8].type, qorv::codec::MCBPC_STUFFING);
  EXPECT_EQ(MCBPC_INTER_CODES[20].type, qorv::codec::MCBPC_STUFFING);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(qorv::codec::CBPY_CODES[i].cbpy, i);
  for (int i = 0; i <= 32; ++i) EXPECT_EQ(qorv::codec::MVD_CODES[i].magnitude, i);
}

TEST(VlcTables, TcoefRanksFollowLengthThenLastRunLevel) {
  // Sorts a copy, as the table's own order need not be that of the ranks.
  std::vector<TcoefEntry> by_rule(TCOEF_CODES.begin(), TCOEF_CODES.end());
  std::sort(by_rule.begin(), by_rule.end(), [](const TcoefEntry& a, const TcoefEntry& b) {
    // Tuples compare from the left, so last, run and level only break ties between codes of equal
    // length.
    return std::tuple(a.code.length, a.last, a.run, a.level) < std::tuple(b.code.length, b.last, b.run, b.level);
  });
  for (int position = 0; position < qorv::codec::TCOEF_EVENTS; ++position) {
    const TcoefEntry& e = by_rule[position];
    EXPECT_EQ(e.rank, position + 1) << e.last << "," << e.run << "," << e.level;
    EXPECT_EQ(qorv::encoder::TcoefRank(e.last, e.run, e.level), position + 1);
  }
  EXPECT_EQ(qorv::encoder::TcoefRank(0, 0, 1), 1);
  EXPECT_EQ(qorv::encoder::TcoefRank(0, 1, 1), 2);
  EXPECT_EQ(qorv::encoder::TcoefRank(0, 0, 2), 3);
  EXPECT_EQ(qorv::encoder::TcoefRank(0, 2, 1), 4);
  // Ranks before (0, 3, 1) although its `last` is larger, which the rule allows only because its
  // code is shorter.
  EXPECT_EQ(qorv::encoder::TcoefRank(1, 0, 1), 5);
  EXPECT_EQ(qorv::encoder::TcoefRank(0, 3, 1), 6);
  EXPECT_EQ(qorv::encoder::TcoefRank(1, 40, 1), 102);
}

// The compile-time index against a plain search of the table, over and beyond its bounds.
TEST(VlcTables, TcoefLookupEqualsSearchOfTheTable) {
  int found = 0;
  // Each range goes past the valid values at both ends, where the lookup must give null and not
  // read outside its index.
  for (int last = -1; last <= 2; ++last) {
    for (int run = -1; run <= 64; ++run) {
      for (int level = -1; level <= 14; ++level) {
        const TcoefEntry* expected = nullptr;
        for (const TcoefEntry& e : TCOEF_CODES) {
          if (e.last == last && e.run == run && e.level == level) expected = &e;
        }
        // Compares addresses: the lookup must return the table's own entry, not an equal copy.
        ASSERT_EQ(qorv::codec::FindTcoef(last, run, level), expected) << last << "," << run << "," << level;
        if (expected != nullptr) ++found;
      }
    }
  }
  // Shows that the loops reached every event; two entries with the same last, run and level would
  // count once and fall short.
  EXPECT_EQ(found, qorv::codec::TCOEF_EVENTS);
}

}  // namespace
