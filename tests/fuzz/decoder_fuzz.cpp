// libFuzzer entry: any bytes as a stream, decoded with a fresh decoder context.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "decoder/decoder_context.h"
#include "decoder/stream_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> stream(data, data + size);
  qorvdec::DecoderContext context;
  qorvdec::DecodeStream(context, stream, [](const qorvdec::DecodedPicture&) {});
  return 0;
}
