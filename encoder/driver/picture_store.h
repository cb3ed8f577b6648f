// Raw 4:2:0 input pictures and picture allocation.
#pragma once

#include <string>

#include "codec/types.h"

namespace qorv {

ImagePtr InitImage(int luminance_size);
void FreeImage(ImagePtr& image);
ImagePtr ReadImage(const std::string& file_name, int number, int header_bytes);

}  // namespace qorv
