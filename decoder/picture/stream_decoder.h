// A whole stream: the pictures between byte-aligned picture start codes, each decoded in turn,
// read picture by picture so that memory does not grow with the stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "decoder/picture/decoder_context.h"
#include "decoder/picture/picture_decoder.h"
#include "decoder/picture/stream_reader.h"

namespace qorv::decoder {

// Byte offsets of the picture start codes (22 bits: 16 zeros, 1, GN 0) in the stream.
std::vector<std::size_t> FindPictureStarts(const std::vector<std::uint8_t>& stream);

// The picture size most of the first headers that carry one agree on (the earliest on a
// tie), 0 when none reads; `chunks` are pictures from their start codes.
int VoteRunFormat(const std::vector<std::vector<std::uint8_t>>& chunks);

// Decodes every picture, handing each one to `on_picture` in stream order. When the context
// has no run size yet, the first pictures' headers settle it (VoteRunFormat). Returns the
// number of pictures found (0: no picture start code at all).
int DecodeStream(DecoderContext& context, PictureChunker& chunker,
                 const std::function<void(const DecodedPicture&)>& on_picture);
int DecodeStream(DecoderContext& context, const std::vector<std::uint8_t>& stream,
                 const std::function<void(const DecodedPicture&)>& on_picture);

}  // namespace qorv::decoder
