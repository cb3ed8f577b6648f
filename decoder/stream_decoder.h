// A whole stream: the pictures between byte-aligned picture start codes, each decoded in turn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "decoder/decoder_context.h"
#include "decoder/picture_decoder.h"

namespace qorvdec {

// Byte offsets of the picture start codes (22 bits: 16 zeros, 1, GN 0) in the stream.
std::vector<std::size_t> FindPictureStarts(const std::vector<std::uint8_t>& stream);

// Decodes every picture, handing each one to `on_picture` in stream order. Returns the number
// of picture start codes found (0: no picture at all).
int DecodeStream(DecoderContext& context, const std::vector<std::uint8_t>& stream,
                 const std::function<void(const DecodedPicture&)>& on_picture);

}  // namespace qorvdec
