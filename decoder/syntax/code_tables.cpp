/*
 * Builds the tables that let the block and macroblock readers decode a code by indexing with the
 * next bits instead of testing bit by bit. General tables cover their complete code sets; the
 * event tables resolve a short coefficient code, sign included, in one lookup and leave the rest
 * to the slower path. The rank table must be filled before the reversible events, which are looked
 * up through it.
 */
#include "decoder/syntax/code_tables.h"

#include <algorithm>

#include "codec/types.h"
#include "codec/code_tables.h"
#include "decoder/syntax/universal_code.h"

namespace qorv::decoder {

namespace {

struct CodeAndSymbol {
  codec::VlcCode code;
  int symbol;
};

// Every index whose leading bits are a code gets that code's symbol.
VlcLookup BuildLookup(const std::vector<CodeAndSymbol>& codes) {
  VlcLookup table;
  for (const CodeAndSymbol& c : codes) table.width = std::max(table.width, int{c.code.length});
  // Indexes that no code reaches keep symbol -1, which the reader takes as an invalid code.
  table.symbol.assign(std::size_t{1} << table.width, -1);
  table.length.assign(std::size_t{1} << table.width, 0);
  for (const CodeAndSymbol& c : codes) {
    const int free_bits = table.width - c.code.length;
    // In a table 4 bits wide, the code 01 leaves 2 free bits and fills indexes 4 to 7. No code may
    // be a prefix of another, or the later one would overwrite entries.
    const std::size_t first = std::size_t{c.code.bits} << free_bits;
    for (std::size_t i = 0; i < (std::size_t{1} << free_bits); ++i) {
      table.symbol[first + i] = static_cast<std::int16_t>(c.symbol);
      table.length[first + i] = c.code.length;
    }
  }
  return table;
}

template <typename Entries>
std::vector<CodeAndSymbol> ByIndex(const Entries& entries) {
  // The symbol is the entry's position, so a reader can index the same array with it to get the
  // entry back.
  std::vector<CodeAndSymbol> codes;
  for (std::size_t i = 0; i < entries.size(); ++i) codes.push_back({entries[i].code, static_cast<int>(i)});
  return codes;
}

}  // namespace

CodeTables BuildCodeTables() {
  CodeTables t;
  t.mcbpc_intra = BuildLookup(ByIndex(codec::MCBPC_INTRA_CODES));
  t.mcbpc_inter = BuildLookup(ByIndex(codec::MCBPC_INTER_CODES));
  std::vector<CodeAndSymbol> cbpy;
  for (const auto& e : codec::CBPY_CODES) cbpy.push_back({e.code, e.cbpy});
  t.cbpy = BuildLookup(cbpy);
  std::vector<CodeAndSymbol> mvd;
  // The symbol is the magnitude alone; it carries no sign.
  for (const auto& e : codec::MVD_CODES) mvd.push_back({e.code, e.magnitude});
  t.mvd = BuildLookup(mvd);
  std::vector<CodeAndSymbol> tcoef = ByIndex(codec::TCOEF_CODES);
  tcoef.push_back({codec::TCOEF_ESCAPE, TCOEF_ESCAPE_SYMBOL});
  t.tcoef = BuildLookup(tcoef);
  for (const codec::TcoefEntry& e : codec::TCOEF_CODES) {
    // One more bit for the sign that follows the code.
    const int length = e.code.length + 1;
    // A longer code gets no entry here, and the event reader then falls back to the full lookup.
    if (length > TCOEF_EVENT_BITS) continue;
    for (int negative = 0; negative < 2; ++negative) {
      // The sign goes below the code, 1 for negative: code 10 with a negative level becomes 101,
      // shifted up to the top of the index.
      const std::size_t first = std::size_t{(e.code.bits * 2u) | static_cast<unsigned>(negative)} << (TCOEF_EVENT_BITS - length);
      const TcoefEvent event{static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(e.last),
                             static_cast<std::uint8_t>(e.run), static_cast<std::int8_t>(negative ? -e.level : e.level)};
      std::fill_n(t.tcoef_events.begin() + static_cast<std::ptrdiff_t>(first), std::size_t{1} << (TCOEF_EVENT_BITS - length), event);
    }
  }
  for (std::size_t i = 0; i < codec::TCOEF_CODES.size(); ++i)
    t.tcoef_by_rank[codec::TCOEF_CODES[i].rank] = static_cast<int>(i);
  // Reversible events: U(n) of the signed rank (0, then 2v for v > 0, -2v - 1 for v < 0),
  // decoded from each bit pattern as the reader does; the escape begins with 1.
  for (std::uint32_t pattern = 0; pattern < t.reversible_events.size(); ++pattern) {
    int n = 0;
    int length = 0;
    // The pattern is moved to the top of 32 bits for decoding. A code longer than the index is
    // skipped, because its remaining bits are unknown here.
    if ((pattern >> (REVERSIBLE_EVENT_BITS - 1)) != 0 ||
        !UniversalFromBits(pattern << (32 - REVERSIBLE_EVENT_BITS), &n, &length) || length > REVERSIBLE_EVENT_BITS)
      continue;
    // Both signs share a rank: n = 6 gives rank 3 with a positive level, n = 5 rank 3 with a
    // negative one.
    const int rank = n % 2 == 0 ? n / 2 : (n + 1) / 2;
    if (rank < 1 || rank > codec::TCOEF_EVENTS) continue;
    const codec::TcoefEntry& e = codec::TCOEF_CODES[static_cast<std::size_t>(t.tcoef_by_rank[rank])];
    t.reversible_events[pattern] = {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(e.last),
                                    static_cast<std::uint8_t>(e.run),
                                    static_cast<std::int8_t>(n % 2 == 0 ? e.level : -e.level)};
  }
  for (int type = codec::INTER; type <= codec::INTRA_Q; ++type) {
    if (type == codec::INTER4V) continue;  // advanced prediction is not used: its numbers are damage
    for (int cbpc = 0; cbpc < 4; ++cbpc) {
      t.joint_inter[codec::JointModeCode(codec::PICTURE_INTER, type, cbpc, 0)] = {type, cbpc};
      // Intra types are entered for both kinds of picture, inter types for inter pictures only.
      if (type >= codec::INTRA) t.joint_intra[codec::JointModeCode(codec::PICTURE_INTRA, type, cbpc, 0)] = {type, cbpc};
    }
  }
  return t;
}

}  // namespace qorv::decoder
