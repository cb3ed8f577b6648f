// Picture, GOB and slice header writers. Each returns the bits it wrote.
#pragma once

#include "encoder/common/encoder_context.h"

namespace qorv::encoder {

int WritePictureHeader(EncoderContext& e);
int WritePictureExtension(EncoderContext& e);
int WriteGobHeader(EncoderContext& e, int gn, int quant);
int WriteSliceHeader(EncoderContext& e, int mba, int quant);
int WriteFirstSliceHeader(EncoderContext& e, int mba);

}  // namespace qorv::encoder
