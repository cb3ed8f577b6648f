// INTRA and P picture coders.
#pragma once

#include <cstdint>
#include <vector>

#include "codec/types.h"
#include "encoder/common/encoder_context.h"
#include "encoder/macroblock/macroblock_coders.h"

namespace qorv {

// Vectors and types of every macroblock of a P picture, into the picture's vector field.
void MotionEstimatePicture(EncoderContext& e, const std::uint8_t* source, const std::uint8_t* reference,
                           const std::uint8_t* interpolated);

ImagePtr CodeIntraPicture(EncoderContext& e, const Image& source, int qp, Bits& bits);

// A P picture of `source` predicted from `reference`, the previous reconstruction.
void CodeInterPicture(EncoderContext& e, const Image& source, const Image& reference, int qp, Bits& bits,
                      Image& reconstruction);
void ScanPicture(EncoderContext& e, const Image& source, const InterReference& reference, Bits& bits,
                 Image& reconstruction);

}  // namespace qorv
