// Five bits cannot number the macroblock rows of 4CIF and 16CIF pictures: the kit's encoder
// sends a row's low five bits, so the GOB headers of rows 32 and 64 begin like a picture
// start code. This tells such a header from the start of the next picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decoder/syntax/picture_header.h"

namespace qorv::decoder {

// Whether the picture start code at `at` (with `bytes` of the stream from it on) is a GOB
// header inside the picture whose header is `current`.
bool IsGobHeaderOfPicture(const std::uint8_t* at, std::size_t bytes, const PictureHeader& current);

}  // namespace qorv::decoder
