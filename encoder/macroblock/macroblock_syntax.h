// Macroblock layer: coded block pattern, header, vector difference, block data, and the
// bit statistics they fill.
#pragma once

#include <cstdint>

#include "codec/types.h"
#include "encoder/common/encoder_context.h"

namespace qorv::encoder {

void ClearBits(codec::Bits& bits);
void AddBits(codec::Bits& sum, const codec::Bits& bits);
void ComputeTotal(codec::Bits& bits);

int ComputeCbp(const codec::MacroblockCoefficients& levels, int type);
void WriteMacroblockHeader(EncoderContext& e, int type, int cod, int cbp, codec::Bits& bits);
void WriteVectorDifference(EncoderContext& e, codec::Bits& bits, int column, int row);
void WriteBlocks(BitWriter& out, bool reversible, const codec::MacroblockCoefficients& levels, int type, int cbp,
                 codec::Bits& bits);
// One block's INTRADC (intra types) and coefficient events, in the reversible codes when
// `reversible`; returns the bits written.
int WriteBlock(BitWriter& out, bool reversible, int type, const std::int32_t levels[64]);

}  // namespace qorv::encoder
