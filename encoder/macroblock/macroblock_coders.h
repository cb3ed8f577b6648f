// The macroblock coders of INTRA and P pictures, shared by the GOB scans and the slice walks.
#pragma once

#include <cstdint>

#include "codec/types.h"
#include "encoder/common/encoder_context.h"
#include "encoder/macroblock/inter_prediction.h"

namespace qorv::encoder {

void CodeIntraMacroblock(EncoderContext& e, int column, int row, int type, const codec::Image& source, int qp,
                         codec::Bits& bits, codec::Image& reconstruction);
// A macroblock of a P picture as its type says: INTER (coded or skipped) or INTRA, at the
// current quantizer; *cbp is the coded block pattern sent.
void CodeMacroblock(EncoderContext& e, int column, int row, int type, const codec::Image& source,
                    const InterReference& reference, codec::Bits& bits, codec::Image& reconstruction, int* cbp);
// The DQUANT towards the requested quantizer (at most 2 steps), with the current quantizer.
int ComputeDquant(ScanState& scan);
// The type with a quantizer change: INTRA becomes INTRA_Q, INTER becomes INTER_Q.
int ApplyQuantChange(int dquant, int type);

}  // namespace qorv::encoder
