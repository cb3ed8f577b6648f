// The code readers that take many bits at once give what reading bit by bit gives: the same
// value, the same end position and the same failures, also at the end of the buffer; and
// every code of the lookup tables reads back as its symbol.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "codec/code_tables.h"
#include "decoder/syntax/bit_reader.h"
#include "decoder/syntax/code_tables.h"
#include "decoder/syntax/segment_header.h"
#include "decoder/syntax/universal_code.h"

namespace {

using qorv::codec::TCOEF_CODES;
using qorv::codec::TcoefEntry;
using qorv::decoder::BitReader;
using qorv::decoder::CodeTables;
using qorv::decoder::TCOEF_EVENT_BITS;

// Noise with zero runs of 12 to 24 bits at every bit offset, some ending in a one (start codes
// and near misses), and a zero tail.
std::vector<std::uint8_t> BitsWithZeroRuns(std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<bool> bits;
  while (bits.size() < 4000) {
    for (int k = random() % 20; k > 0; --k) bits.push_back(random() & 1);
    for (int k = 12 + random() % 13; k > 0; --k) bits.push_back(false);
    bits.push_back(true);
  }
  bits.resize(bits.size() + 30, false);
  std::vector<std::uint8_t> bytes((bits.size() + 7) / 8);
  for (std::size_t i = 0; i < bits.size(); ++i)
    if (bits[i]) bytes[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
  return bytes;
}

// Sixteen zeros counted from `from`, then a one.
std::size_t StartCodeBitByBit(const BitReader& reader, std::size_t from) {
  int zeros = 0;
  for (std::size_t at = from; at < reader.size(); ++at) {
    if (reader.BitAt(at) == 0) {
      ++zeros;
    } else {
      if (zeros >= 16) return at - 16;
      zeros = 0;
    }
  }
  return reader.size();
}

TEST(CodeReading, StartCodeSearchEqualsTheBitByBitScan) {
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    const std::vector<std::uint8_t> bytes = BitsWithZeroRuns(seed);
    const BitReader reader(bytes.data(), bytes.size());
    for (std::size_t from = 0; from <= reader.size() + 9; ++from)
      ASSERT_EQ(qorv::decoder::FindStartCode(reader, from), StartCodeBitByBit(reader, from))
          << "seed " << seed << " from " << from;
  }
}

TEST(CodeReading, ZerosToTheEndEqualTheBitByBitTest) {
  std::vector<std::uint8_t> bytes = BitsWithZeroRuns(5);
  bytes.resize(bytes.size() + 3, 0);
  const BitReader reader(bytes.data(), bytes.size());
  std::size_t last_one = 0;
  for (std::size_t at = 0; at < reader.size(); ++at)
    if (reader.BitAt(at) != 0) last_one = at;
  for (std::size_t from = 0; from <= reader.size() + 9; ++from)
    ASSERT_EQ(reader.ZerosFrom(from), from > last_one) << from;
}

struct ForwardBitByBit {
  BitReader& bits;
  int ReadBit() { return static_cast<int>(bits.Read(1)); }
};

// Every reading position over noise and over runs of markers (long codes, codes beyond the
// longest accepted, "000"), up to past the buffer's end.
TEST(CodeReading, UniversalCodeEqualsTheBitByBitReading) {
  std::vector<std::vector<std::uint8_t>> buffers = {BitsWithZeroRuns(6)};
  std::mt19937 random(7);
  std::vector<std::uint8_t> long_codes(600);
  for (std::uint8_t& b : long_codes) b = static_cast<std::uint8_t>(random() % 3 == 0 ? random() : 0x55 | (random() & 0xAA));
  buffers.push_back(long_codes);
  for (const std::vector<std::uint8_t>& bytes : buffers) {
    for (std::size_t at = 0; at <= 8 * bytes.size() + 8; ++at) {
      BitReader fast(bytes.data(), bytes.size());
      BitReader slow(bytes.data(), bytes.size());
      fast.Seek(at);
      slow.Seek(at);
      qorv::decoder::ForwardBits<BitReader> fast_bits{fast};
      ForwardBitByBit slow_bits{slow};
      int fast_n = -1;
      int slow_n = -1;
      const bool fast_ok = qorv::decoder::ReadSignedUniversal(fast_bits, false, &fast_n);
      const bool slow_ok = qorv::decoder::ReadSignedUniversal(slow_bits, false, &slow_n);
      ASSERT_EQ(fast_ok, slow_ok) << at;
      ASSERT_EQ(fast.position(), slow.position()) << at;
      if (slow_ok) {
        ASSERT_EQ(fast_n, slow_n) << at;
      }
    }
  }
}

// Bits of `code` at the front of four bytes, the rest from `tail`.
std::vector<std::uint8_t> CodeThenBits(const qorv::codec::VlcCode& code, std::uint32_t tail) {
  const std::uint32_t bits = (static_cast<std::uint32_t>(code.bits) << (32 - code.length)) | (tail >> code.length);
  return {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 8),
          static_cast<std::uint8_t>(bits)};
}

// Every code of every table, followed by noise, reads as its symbol and length; bits that
// begin no code read as none, the reader unmoved.
TEST(CodeReading, EveryCodeReadsAsItsSymbol) {
  const CodeTables tables = qorv::decoder::BuildCodeTables();
  std::mt19937 random(8);
  // `extra`: a code outside the entries (TCOEF's escape) with its symbol, or none.
  auto expect_codes = [&](const qorv::decoder::VlcLookup& table, const auto& entries, auto symbol_of,
                          const qorv::codec::VlcCode* extra = nullptr, int extra_symbol = 0) {
    if (extra != nullptr) {
      const std::vector<std::uint8_t> bytes = CodeThenBits(*extra, static_cast<std::uint32_t>(random()));
      BitReader reader(bytes.data(), bytes.size());
      ASSERT_EQ(qorv::decoder::ReadVlc(table, reader), extra_symbol);
      ASSERT_EQ(reader.position(), extra->length);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
      for (int n = 0; n < 8; ++n) {
        const std::vector<std::uint8_t> bytes = CodeThenBits(entries[i].code, static_cast<std::uint32_t>(random()));
        BitReader reader(bytes.data(), bytes.size());
        ASSERT_EQ(qorv::decoder::ReadVlc(table, reader), symbol_of(i, entries[i])) << "entry " << i;
        ASSERT_EQ(reader.position(), entries[i].code.length) << "entry " << i;
      }
    }
    for (std::uint32_t index = 0; index < (1u << table.width); ++index) {
      bool begins_code = extra != nullptr && (index >> (table.width - extra->length)) == extra->bits;
      for (const auto& e : entries)
        begins_code = begins_code || (index >> (table.width - e.code.length)) == e.code.bits;
      if (begins_code) continue;
      const std::uint32_t bits = index << (32 - table.width);
      const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
                                     static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
      BitReader reader(bytes, sizeof bytes);
      ASSERT_EQ(qorv::decoder::ReadVlc(table, reader), -1) << index;
      ASSERT_EQ(reader.position(), 0u) << index;
    }
  };
  const auto by_index = [](std::size_t i, const auto&) { return static_cast<int>(i); };
  expect_codes(tables.mcbpc_intra, qorv::codec::MCBPC_INTRA_CODES, by_index);
  expect_codes(tables.mcbpc_inter, qorv::codec::MCBPC_INTER_CODES, by_index);
  expect_codes(tables.cbpy, qorv::codec::CBPY_CODES,
               [](std::size_t, const qorv::codec::CbpyEntry& e) { return e.cbpy; });
  expect_codes(tables.mvd, qorv::codec::MVD_CODES,
               [](std::size_t, const qorv::codec::MvdEntry& e) { return e.magnitude; });
  expect_codes(tables.tcoef, TCOEF_CODES, by_index, &qorv::codec::TCOEF_ESCAPE, qorv::decoder::TCOEF_ESCAPE_SYMBOL);
}

// Each entry of the one-lookup TCOEF table is the code the full table finds there, with the
// sign bit after it; every code short enough has its entries.
TEST(CodeReading, CommonTcoefEventsEqualTheFullTable) {
  const CodeTables tables = qorv::decoder::BuildCodeTables();
  int found = 0;
  for (std::uint32_t index = 0; index < tables.tcoef_events.size(); ++index) {
    const qorv::decoder::TcoefEvent& event = tables.tcoef_events[index];
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(index >> (TCOEF_EVENT_BITS - 8)),
                                   static_cast<std::uint8_t>(index << (16 - TCOEF_EVENT_BITS)), 0, 0};
    BitReader reader(bytes, sizeof bytes);
    const int symbol = qorv::decoder::ReadVlc(tables.tcoef, reader);
    const bool short_code = symbol >= 0 && symbol != qorv::decoder::TCOEF_ESCAPE_SYMBOL &&
                            static_cast<int>(reader.position()) + 1 <= TCOEF_EVENT_BITS;
    ASSERT_EQ(event.length != 0, short_code) << index;
    if (!short_code) continue;
    const TcoefEntry& e = TCOEF_CODES[static_cast<std::size_t>(symbol)];
    const bool negative = reader.ReadFlag();
    ASSERT_EQ(event.length, reader.position()) << index;
    ASSERT_EQ(event.last, e.last) << index;
    ASSERT_EQ(event.run, e.run) << index;
    ASSERT_EQ(event.level, negative ? -e.level : e.level) << index;
    ++found;
  }
  EXPECT_GT(found, 0);
}

// Each entry of the reversible one-lookup table is the rank code read bit by bit there: the
// event of its signed rank; every pattern without an entry holds the escape, a longer code or
// a number that is no rank.
TEST(CodeReading, CommonReversibleEventsEqualTheBitByBitReading) {
  const CodeTables tables = qorv::decoder::BuildCodeTables();
  int found = 0;
  for (std::uint32_t index = 0; index < tables.reversible_events.size(); ++index) {
    const qorv::decoder::TcoefEvent& event = tables.reversible_events[index];
    const std::uint32_t bits = index << (32 - qorv::decoder::REVERSIBLE_EVENT_BITS);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16), 0, 0};
    BitReader reader(bytes, sizeof bytes);
    ForwardBitByBit bit_by_bit{reader};
    int signed_rank = 0;
    const bool escape = (bits >> 31) != 0;
    const bool read = !escape && qorv::decoder::ReadSignedUniversal(bit_by_bit, false, &signed_rank);
    const int rank = signed_rank < 0 ? -signed_rank : signed_rank;
    const bool common = read && static_cast<int>(reader.position()) <= qorv::decoder::REVERSIBLE_EVENT_BITS &&
                        rank >= 1 && rank <= qorv::codec::TCOEF_EVENTS;
    ASSERT_EQ(event.length != 0, common) << index;
    if (!common) continue;
    const TcoefEntry* e = nullptr;
    for (const TcoefEntry& entry : TCOEF_CODES)
      if (entry.rank == rank) e = &entry;
    ASSERT_NE(e, nullptr) << rank;
    ASSERT_EQ(event.length, reader.position()) << index;
    ASSERT_EQ(event.last, e->last) << index;
    ASSERT_EQ(event.run, e->run) << index;
    ASSERT_EQ(event.level, signed_rank < 0 ? -e->level : e->level) << index;
    ++found;
  }
  EXPECT_GT(found, 0);
}

}  // namespace
