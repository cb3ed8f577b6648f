#include "decoder/syntax/block_reader.h"

#include <algorithm>
#include <cstring>

#include "decoder/syntax/universal_code.h"
#include "codec/code_tables.h"

namespace qorv::decoder {

namespace {

constexpr int INTRADC_OF_128 = 255;

// The levels to zero in sixteen 16-byte stores: a fill of the array becomes a string
// instruction whose start-up costs more than reading most blocks' events.
inline void ClearLevels(std::int32_t levels[64]) {
  using Four = std::int32_t __attribute__((vector_size(16)));
  const Four zero = {};
#pragma GCC unroll 16
  for (int i = 0; i < 64; i += 4) std::memcpy(levels + i, &zero, sizeof zero);
}

using Event = BlockEvent;

// LEVEL of an escape: 8-bit two's complement without 0 and -128.
bool EscapeLevel(std::uint32_t bits, int* level) {
  if (bits == 0 || bits == 0x80) return false;
  *level = bits > 127 ? static_cast<int>(bits) - 256 : static_cast<int>(bits);
  return true;
}

// The reversible escape: 1, LAST, RUN (6), LEVEL (8), 1.
bool EscapeFromBits(std::uint32_t bits, Event* event, Check* fault) {
  event->last = static_cast<int>((bits >> 15) & 1);
  event->run = static_cast<int>((bits >> 9) & 63);
  if ((bits >> 16) != 1 || (bits & 1) == 0) return false;
  if (EscapeLevel((bits >> 1) & 0xFF, &event->level)) return true;
  *fault = Check::ESCAPE_LEVEL;
  return false;
}

constexpr int RVLC_ESCAPE_BITS = 17;

bool EventFromRank(const CodeTables& tables, int signed_rank, Event* event) {
  const int rank = signed_rank < 0 ? -signed_rank : signed_rank;
  if (rank < 1 || rank > codec::TCOEF_EVENTS) return false;
  const codec::TcoefEntry& e = codec::TCOEF_CODES[tables.tcoef_by_rank[rank]];
  *event = Event{e.last, e.run, signed_rank < 0 ? -e.level : e.level};
  return true;
}

// The event of a one-lookup table entry, when the entry holds one.
bool TakeCommonEvent(const TcoefEvent& common, BitReader& reader, Event* event) {
  if (common.length == 0) return false;
  reader.Skip(common.length);
  *event = Event{common.last, common.run, common.level};
  return true;
}

// False on an invalid code; `fault` names a forbidden escape level. The one-lookup entries
// hold valid events only, so they never fail.
bool ReadEvent(BitReader& reader, const CodeTables& tables, bool reversible, Event* event, Check* fault) {
  if (reversible) {
    // The escape begins with 1, every rank code with 0 (rank 0 does not exist).
    if (reader.Peek(1) == 1) {
      return EscapeFromBits(reader.Read(RVLC_ESCAPE_BITS), event, fault);
    }
    if (TakeCommonEvent(tables.reversible_events[reader.Peek(REVERSIBLE_EVENT_BITS)], reader, event)) return true;
    ForwardBits<BitReader> bits{reader};
    int signed_rank = 0;
    return ReadSignedUniversal(bits, false, &signed_rank) && EventFromRank(tables, signed_rank, event);
  }
  if (TakeCommonEvent(tables.tcoef_events[reader.Peek(TCOEF_EVENT_BITS)], reader, event)) return true;
  const int symbol = ReadVlc(tables.tcoef, reader);
  if (symbol < 0) return false;
  if (symbol == TCOEF_ESCAPE_SYMBOL) {
    event->last = static_cast<int>(reader.Read(1));
    event->run = static_cast<int>(reader.Read(6));
    if (EscapeLevel(reader.Read(8), &event->level)) return true;
    *fault = Check::ESCAPE_LEVEL;
    return false;
  }
  const codec::TcoefEntry& e = codec::TCOEF_CODES[symbol];
  const bool negative = reader.ReadFlag();
  *event = Event{e.last, e.run, negative ? -e.level : e.level};
  return true;
}

bool ReadBlockLevels(BitReader& reader, const CodeTables& tables, bool reversible, bool intra, bool coded,
                     std::int32_t levels[64], Check* fault) {
  *fault = Check::CODE;
  ClearLevels(levels);
  int next = 0;
  if (intra) {
    const std::uint32_t dc = reader.Read(8);
    if (dc == 0 || dc == 128) {
      *fault = Check::INTRADC;
      return false;
    }
    levels[0] = dc == INTRADC_OF_128 ? 128 : static_cast<int>(dc);
    next = 1;
  }
  if (!coded) {
    *fault = Check::NONE;
    return true;
  }
  for (;;) {
    Event event;
    if (!ReadEvent(reader, tables, reversible, &event, fault)) return false;
    next += event.run;
    if (next > 63 || reader.overrun()) {
      *fault = reader.overrun() ? Check::START_CODE : Check::COEFFICIENT_RUN;
      return false;
    }
    levels[next++] = event.level;
    if (event.last) {
      *fault = Check::NONE;
      return true;
    }
  }
}

}  // namespace

bool ReadReversibleEventBefore(const BitReader& reader, const CodeTables& tables, std::size_t end,
                               std::size_t begin, BlockEvent* event, std::size_t* start) {
  if (end <= begin) return false;
  // Rank codes end with their marker 0, the escape with 1.
  if (reader.BitAt(end - 1) == 1) {
    if (end - begin < RVLC_ESCAPE_BITS) return false;
    BitReader bits = reader;
    bits.Seek(end - RVLC_ESCAPE_BITS);
    *start = end - RVLC_ESCAPE_BITS;
    Check ignored = Check::NONE;
    return EscapeFromBits(bits.Read(RVLC_ESCAPE_BITS), event, &ignored);
  }
  ReverseBitReader back(reader, end, begin);
  int signed_rank = 0;
  if (!ReadSignedUniversal(back, true, &signed_rank) || back.underrun()) return false;
  *start = back.position();
  return EventFromRank(tables, signed_rank, event);
}

bool ReadBlock(BitReader& reader, const CodeTables& tables, bool reversible, bool intra, bool coded,
               std::int32_t levels[64], Check* fault) {
  // A copy of the reader keeps the position in a register through the events; the level
  // stores would otherwise force it through memory after each one.
  BitReader local = reader;
  const bool ok = ReadBlockLevels(local, tables, reversible, intra, coded, levels, fault);
  reader.Seek(local.position());
  return ok;
}

}  // namespace qorv::decoder
