// INTRA and P picture coders.
#pragma once

#include <cstdint>
#include <vector>

#include "codec/types.h"
#include "encoder/common/encoder_context.h"

namespace qorv {

// Vectors and types of every macroblock of a P picture, into the picture's vector field.
void MotionEstimatePicture(EncoderContext& e, const std::uint8_t* source, const std::uint8_t* reference,
                           const std::uint8_t* interpolated);

ImagePtr CodeIntraPicture(EncoderContext& e, const Image& source, int qp, Bits& bits);

// The reference of the next P picture, set by the sequence loop before CodeInterPicture.
void SetReferencePicture(EncoderContext& e, const Image* reference);
void CodeInterPicture(EncoderContext& e, const Image& source, int qp, Bits& bits, Image& reconstruction);
void ScanPicture(EncoderContext& e, const Image& source, Bits& bits, Image& reconstruction);

}  // namespace qorv
