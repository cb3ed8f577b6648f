// Macroblock-layer symbol writers over the H.263 code tables, in the normal and the
// reversible form. Each returns the bits it wrote.
#pragma once

#include "encoder/common/encoder_context.h"

namespace qorv {

int WriteMcbpcIntra(EncoderContext& e, int cbp, int type);
int WriteMcbpcInter(EncoderContext& e, int cbp, int type);
int WriteCbpy(EncoderContext& e, int cbp, int type);
int WriteMvd(EncoderContext& e, int d);                              // d folded into 0..63
int WriteTcoef(EncoderContext& e, int run, int level, int last);     // level as magnitude; 0 when no code
int WriteTcoefEscape(EncoderContext& e, int run, int level, bool negative, int last);
int WriteUniversal(EncoderContext& e, int n, int error_flag, int element);
int WriteSignedUniversal(EncoderContext& e, int v, int error_flag, int element);
int WriteTcoefRvlc(EncoderContext& e, int run, int level, int last, bool negative);  // 0 when no rank
int WriteTcoefRvlcEscape(EncoderContext& e, int run, int level, bool negative, int last);

// Rank 1..102 of a TCOEF event among the table's events, 0 when it has none.
int TcoefRank(int last, int run, int level);

}  // namespace qorv
