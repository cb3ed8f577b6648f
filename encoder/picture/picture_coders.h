// INTRA and P picture coders.
#pragma once

#include <cstdint>
#include <vector>

#include "codec/types.h"
#include "encoder/common/encoder_context.h"
#include "encoder/macroblock/macroblock_coders.h"

namespace qorv::encoder {

// Vectors and types of every macroblock of a P picture, into the picture's vector field.
void MotionEstimatePicture(EncoderContext& e, const std::uint8_t* source, const std::uint8_t* reference,
                           const std::uint8_t* interpolated);

codec::ImagePtr CodeIntraPicture(EncoderContext& e, const codec::Image& source, int qp, codec::Bits& bits);

// A P picture of `source` predicted from `reference`, the previous reconstruction.
void CodeInterPicture(EncoderContext& e, const codec::Image& source, const codec::Image& reference, int qp,
                      codec::Bits& bits, codec::Image& reconstruction);
void ScanPicture(EncoderContext& e, const codec::Image& source, const InterReference& reference, codec::Bits& bits,
                 codec::Image& reconstruction);

}  // namespace qorv::encoder
