// Allocation of the encoder's pictures.
#pragma once

#include "codec/types.h"

namespace qorv {

// A picture of luminance_size samples and two chrominance planes of a quarter of that each.
ImagePtr InitImage(int luminance_size);
void FreeImage(ImagePtr& image);

}  // namespace qorv
