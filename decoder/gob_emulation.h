// Five bits cannot number the macroblock rows of 4CIF and 16CIF pictures: the kit's encoder
// sends a row's low five bits, so the GOB headers of rows 32 and 64 begin like a picture
// start code. This tells such a header from the start of the next picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "decoder/picture_header.h"

namespace qorvdec {

// Whether the picture start code at byte `at` of `stream` is a GOB header inside the picture
// whose header is `current`.
bool IsGobHeaderOfPicture(const std::vector<std::uint8_t>& stream, std::size_t at, const PictureHeader& current);

}  // namespace qorvdec
