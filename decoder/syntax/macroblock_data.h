// One macroblock as read from the stream, before reconstruction.
#pragma once

#include "decoder/syntax/damage_checks.h"
#include "codec/types.h"

namespace qorv::decoder {

struct MacroblockData {
  // Leaves the levels unset: a record is made per packet macroblock before its mode is read,
  // and zeroing 1.5 KB of levels there cost more than reading most macroblocks.
  MacroblockData() {}

  bool skipped = false;
  int type = codec::INTER;
  int cbp = 0;      // Y1 Y2 Y3 Y4 Cb Cr, Y1 most significant
  int dquant = 0;
  int mvd_x = 0;    // vector difference in half-pel units, as sent
  int mvd_y = 0;
  bool blocks_known = true;  // false: the block data was lost, the prediction alone stands
  Check fault = Check::NONE;  // why reading it failed
  // Six blocks in zigzag order. Reading a macroblock fills the blocks its pattern codes (all
  // six for intra types), each from zero, and leaves the others unset: nothing reads them.
  codec::MacroblockCoefficients levels;
};

// Everything but the levels back to the start values, so one record serves a whole segment.
inline void ResetHeader(MacroblockData* mb) {
  mb->skipped = false;
  mb->type = codec::INTER;
  mb->cbp = 0;
  mb->dquant = 0;
  mb->mvd_x = 0;
  mb->mvd_y = 0;
  mb->blocks_known = true;
  mb->fault = Check::NONE;
}

inline bool IsIntraType(int type) { return type == codec::INTRA || type == codec::INTRA_Q; }
inline bool HasQuantChange(int type) { return type == codec::INTER_Q || type == codec::INTRA_Q; }
inline bool HasVector(const MacroblockData& mb) { return !mb.skipped && !IsIntraType(mb.type); }

// The picture-level facts the macroblock syntax depends on.
struct MacroblockSyntax {
  int coding_type = 0;  // PICTURE_INTRA or PICTURE_INTER
  bool reversible = false;
};

}  // namespace qorv::decoder
