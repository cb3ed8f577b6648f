#include "decoder/stream_decoder.h"

#include "decoder/bit_reader.h"
#include "decoder/gob_emulation.h"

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
  for (std::size_t k = 0; k < starts.size();) {
    std::size_t next = k + 1;
    BitReader reader(stream.data() + starts[k], stream.size() - starts[k]);
    PictureHeader current;
    if (ReadPictureHeader(reader, context.mode, &current)) {
      while (next < starts.size() && IsGobHeaderOfPicture(stream, starts[next], current)) ++next;
    }
    const std::size_t end = next < starts.size() ? starts[next] : stream.size();
    DecodedPicture picture;
    if (DecodePicture(context, stream.data() + starts[k], end - starts[k], &picture)) on_picture(picture);
    k = next;
  }
  return static_cast<int>(starts.size());
}

}  // namespace qorvdec
