// Decoding tables built from the encoder's code tables: a lookup by the next bits for each
// variable-length code, and the inverse of the reversible joint mode code numbers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "decoder/syntax/bit_reader.h"

namespace qorv::decoder {

// One table: indexed by the next `width` bits; symbol -1 where no code begins.
struct VlcLookup {
  int width = 0;
  std::vector<std::int16_t> symbol;
  std::vector<std::uint8_t> length;
};

// Symbol of the TCOEF escape code in CodeTables::tcoef (the events are 0..TCOEF_EVENTS-1).
constexpr int TCOEF_ESCAPE_SYMBOL = 1000;

// A TCOEF event with its sign bit, by the next TCOEF_EVENT_BITS bits: the common codes in one
// lookup. Length 0 where the code (with its sign) is longer, the escape or no code begins.
// The same for the reversible codes (their signed rank numbers) by REVERSIBLE_EVENT_BITS.
constexpr int TCOEF_EVENT_BITS = 10;
constexpr int REVERSIBLE_EVENT_BITS = 11;

struct TcoefEvent {
  std::uint8_t length = 0;  // the code and its sign bit
  std::uint8_t last = 0;
  std::uint8_t run = 0;
  std::int8_t level = 0;  // signed
};

struct ModeSymbol {
  int type = -1;  // MacroblockType; -1: no such code number
  int cbpc = 0;
};

struct CodeTables {
  VlcLookup mcbpc_intra;  // index into MCBPC_INTRA_CODES
  VlcLookup mcbpc_inter;  // index into MCBPC_INTER_CODES
  VlcLookup cbpy;         // CBPY, intra meaning
  VlcLookup mvd;          // magnitude
  VlcLookup tcoef;        // index into TCOEF_CODES, or TCOEF_ESCAPE_SYMBOL
  std::array<TcoefEvent, 1 << TCOEF_EVENT_BITS> tcoef_events{};
  std::array<TcoefEvent, 1 << REVERSIBLE_EVENT_BITS> reversible_events{};
  std::array<int, 103> tcoef_by_rank{};  // rank 1..102 -> index into TCOEF_CODES
  std::array<ModeSymbol, 21> joint_inter{};  // joint code number -> type and CBPC (P pictures)
  std::array<ModeSymbol, 8> joint_intra{};   // the same for INTRA pictures
};

CodeTables BuildCodeTables();

// The symbol of the code at the reader, which moves past it; -1 (reader unmoved) when none.
inline int ReadVlc(const VlcLookup& table, BitReader& reader) {
  const std::uint32_t index = reader.Peek(table.width);
  const int symbol = table.symbol[index];
  if (symbol >= 0) reader.Skip(table.length[index]);
  return symbol;
}

}  // namespace qorv::decoder
