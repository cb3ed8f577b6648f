// One macroblock as read from the stream, before reconstruction.
#pragma once

#include "encoder/common/types.h"

namespace qorvdec {

struct MacroblockData {
  bool skipped = false;
  int type = qorv::INTER;
  int cbp = 0;      // Y1 Y2 Y3 Y4 Cb Cr, Y1 most significant
  int dquant = 0;
  int mvd_x = 0;    // vector difference in half-pel units, as sent
  int mvd_y = 0;
  bool blocks_known = true;  // false: the block data was lost, the prediction alone stands
  qorv::MacroblockCoefficients levels{};  // six blocks in zigzag order
};

inline bool IsIntraType(int type) { return type == qorv::INTRA || type == qorv::INTRA_Q; }
inline bool HasQuantChange(int type) { return type == qorv::INTER_Q || type == qorv::INTRA_Q; }
inline bool HasVector(const MacroblockData& mb) { return !mb.skipped && !IsIntraType(mb.type); }

// The picture-level facts the macroblock syntax depends on.
struct MacroblockSyntax {
  int coding_type = 0;  // PICTURE_INTRA or PICTURE_INTER
  bool reversible = false;
};

}  // namespace qorvdec
