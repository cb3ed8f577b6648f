#include "decoder/stream_decoder.h"

namespace qorvdec {

std::vector<std::size_t> FindPictureStarts(const std::vector<std::uint8_t>& stream) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i + 2 < stream.size(); ++i) {
    if (stream[i] == 0 && stream[i + 1] == 0 && (stream[i + 2] & 0xFC) == 0x80) starts.push_back(i);
  }
  return starts;
}

int DecodeStream(DecoderContext& context, const std::vector<std::uint8_t>& stream,
                 const std::function<void(const DecodedPicture&)>& on_picture) {
  const std::vector<std::size_t> starts = FindPictureStarts(stream);
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : stream.size();
    DecodedPicture picture;
    if (DecodePicture(context, stream.data() + starts[k], end - starts[k], &picture)) on_picture(picture);
  }
  return static_cast<int>(starts.size());
}

}  // namespace qorvdec
