// Allocation of the encoder's pictures.
#pragma once

#include <vector>

#include "codec/types.h"

namespace qorv::encoder {

// Pictures the run no longer uses, handed out again: a new picture would be cleared only to
// be overwritten, once per coded picture. A run has at most three pictures at a time.
struct ImagePool {
  std::vector<codec::ImagePtr> spare;
};

// A picture of luminance_size samples and two chrominance planes of a quarter of that each.
codec::ImagePtr InitImage(int luminance_size);
// A spare picture of that size from the pool, its samples left as they were, else a new one.
codec::ImagePtr TakeImage(ImagePool& pool, int luminance_size);
// Hands the picture back to the pool (or frees it when the pool is full); leaves `image` empty.
void FreeImage(ImagePool& pool, codec::ImagePtr& image);

}  // namespace qorv::encoder
