// The H.263 code tables (MCBPC, CBPY, MVD, TCOEF) as constant data. Each entry carries its
// symbol fields and its code, so an encoder looks codes up by symbol and a decoder can build
// its decoding tables from the same entries.
#pragma once

#include <array>
#include <cstdint>

#include "codec/types.h"

namespace qorv::codec {

// A code of up to 16 bits, right-aligned in `bits`: its first bit is bit length-1.
struct VlcCode {
  std::uint8_t length = 0;
  std::uint16_t bits = 0;
};

// The code of a text of '0' and '1', first bit on the left; a bad text fails to compile
// where the result is needed as a constant.
constexpr VlcCode Code(const char* text) {
  VlcCode code;
  for (; *text != '\0'; ++text) {
    if ((*text != '0' && *text != '1') || code.length == 16) throw "bad code text";
    code.bits = static_cast<std::uint16_t>((code.bits << 1) | (*text - '0'));
    ++code.length;
  }
  return code;
}

// The type field of the stuffing entry of both MCBPC tables.
constexpr int MCBPC_STUFFING = -1;

struct McbpcEntry {
  int type;  // MacroblockType, or MCBPC_STUFFING
  int cbpc;  // Cb bit, Cr bit; 0 for stuffing
  VlcCode code;
};

struct CbpyEntry {
  int cbpy;  // Y1 Y2 Y3 Y4, Y1 most significant (the intra meaning)
  VlcCode code;
};

struct MvdEntry {
  int magnitude;  // half-pel units, 0..32
  VlcCode code;   // without the sign bit that follows every magnitude but 0
};

struct TcoefEntry {
  int last;
  int run;
  int level;    // magnitude
  int rank;     // 1..102: by code length, then LAST, RUN, LEVEL (the reversible code numbers)
  VlcCode code; // without the final sign bit
};

constexpr int TCOEF_EVENTS = 102;

// Types 3, 4 by CBPC, then stuffing: entry (type - 3) * 4 + cbpc.
extern const std::array<McbpcEntry, 9> MCBPC_INTRA_CODES;
// Types 0..4 by CBPC, then stuffing: entry type * 4 + cbpc.
extern const std::array<McbpcEntry, 21> MCBPC_INTER_CODES;
// Entry i is CBPY i.
extern const std::array<CbpyEntry, 16> CBPY_CODES;
// Entry i is magnitude i.
extern const std::array<MvdEntry, 33> MVD_CODES;
// By LAST, then RUN, then LEVEL.
extern const std::array<TcoefEntry, TCOEF_EVENTS> TCOEF_CODES;
extern const VlcCode TCOEF_ESCAPE;

// The TCOEF entry of an event, or nullptr when the event has no code.
const TcoefEntry* FindTcoef(int last, int run, int level);

// Code number of the joint COD/MCBPC symbol with reversible codes: 0 for a skipped
// macroblock, the H.263 numbers up to 16, and 17 + CBPC for INTRA_Q in a P picture; -1 for
// a type the picture cannot carry. coding_type is PICTURE_INTRA or PICTURE_INTER.
int JointModeCode(int coding_type, int type, int cbpc, int cod);

}  // namespace qorv::codec
