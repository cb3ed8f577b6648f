// Macroblock-layer symbol writers over the H.263 code tables, in the normal and the
// reversible form. Each returns the bits it wrote.
#pragma once

namespace qorv {

int WriteMcbpcIntra(int cbp, int type);
int WriteMcbpcInter(int cbp, int type);
int WriteCbpy(int cbp, int type);
int WriteMvd(int d);                              // d folded into 0..63
int WriteTcoef(int run, int level, int last);     // level as magnitude; 0 when no code
int WriteTcoefEscape(int run, int level, bool negative, int last);
int WriteUniversal(int n, int error_flag, int element);
int WriteSignedUniversal(int v, int error_flag, int element);
int WriteTcoefRvlc(int run, int level, int last, bool negative);  // 0 when no rank
int WriteTcoefRvlcEscape(int run, int level, bool negative, int last);

// Rank 1..102 of a TCOEF event among the table's events, 0 when it has none.
int TcoefRank(int last, int run, int level);
// Code number of the joint COD/MCBPC symbol with reversible codes: 0 for a skipped
// macroblock, the H.263 numbers up to 16, and 17 + CBPC for INTRA_Q in a P picture.
int JointModeCode(int coding_type, int type, int cbpc, int cod);

}  // namespace qorv
