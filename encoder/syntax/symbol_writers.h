// Macroblock-layer symbol writers over the H.263 code tables, in the normal and the
// reversible form. Each returns the bits it wrote.
#pragma once

#include "encoder/common/bit_writer.h"

namespace qorv::encoder {

int WriteMcbpcIntra(BitWriter& out, int cbp, int type);
int WriteMcbpcInter(BitWriter& out, int cbp, int type);
int WriteCbpy(BitWriter& out, int cbp, int type);
int WriteMvd(BitWriter& out, int d);                              // d folded into 0..63
int WriteTcoef(BitWriter& out, int run, int level, int last);     // level as magnitude; 0 when no code
int WriteTcoefEscape(BitWriter& out, int run, int level, bool negative, int last);
int WriteUniversal(BitWriter& out, int n, int error_flag, int element);
int WriteSignedUniversal(BitWriter& out, int v, int error_flag, int element);
int WriteTcoefRvlc(BitWriter& out, int run, int level, int last, bool negative);  // 0 when no rank
int WriteTcoefRvlcEscape(BitWriter& out, int run, int level, bool negative, int last);

// Rank 1..102 of a TCOEF event among the table's events, 0 when it has none.
int TcoefRank(int last, int run, int level);

}  // namespace qorv::encoder
