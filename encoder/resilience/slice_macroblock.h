// The coding of one P-picture macroblock inside a slice walk, as the GOB scan codes it.
#pragma once

#include "codec/types.h"
#include "encoder/common/encoder_context.h"
#include "encoder/macroblock/macroblock_coders.h"

namespace qorv::encoder {

// Quantizer change, type with quantizer and macroblock coding of (column, row) from the
// type motion estimation chose; returns the quantizer the macroblock was coded with.
int CodeSliceMacroblock(EncoderContext& e, int column, int row, const codec::Image& source,
                        const InterReference& reference, codec::Bits& bits, codec::Image& reconstruction);

}  // namespace qorv::encoder
