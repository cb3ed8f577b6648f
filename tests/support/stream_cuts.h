// Damage made by hand: a stretch of a stream's bits cut out, and the start codes of a
// picture's GOB or slice headers, to cut whole segments at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "decoder/syntax/bit_reader.h"
#include "decoder/syntax/picture_header.h"
#include "decoder/syntax/segment_header.h"

namespace qorv_test {

inline int StreamBit(const std::vector<std::uint8_t>& bytes, std::size_t at) { return (bytes[at / 8] >> (7 - at % 8)) & 1; }

// The stream with the bits [from, to) cut out down to a few zeros (stuffing before the next
// start code), so that the later picture start codes keep their byte alignment.
inline std::vector<std::uint8_t> WithoutBits(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) {
  const std::size_t zeros = (to - from) % 8;
  std::vector<std::uint8_t> out(bytes.size() - (to - from - zeros) / 8, 0);
  std::size_t put = 0;
  for (std::size_t at = 0; at < bytes.size() * 8; ++at) {
    if (at >= from + zeros && at < to) continue;
    if (at >= from && at < from + zeros) {
      ++put;
      continue;
    }
    if (StreamBit(bytes, at)) out[put / 8] |= static_cast<std::uint8_t>(0x80 >> (put % 8));
    ++put;
  }
  return out;
}

// The bit positions of the start codes inside the picture that begins at byte `start` (its
// GOB or slice headers), up to `end_bit`.
inline std::vector<std::size_t> SegmentStarts(const std::vector<std::uint8_t>& stream, std::size_t start,
                                              std::size_t end_bit) {
  const qorv::decoder::BitReader reader(stream.data(), stream.size());
  std::vector<std::size_t> starts;
  for (std::size_t at = qorv::decoder::FindStartCode(reader, 8 * start + qorv::decoder::PSC_BITS); at < end_bit;
       at = qorv::decoder::FindStartCode(reader, at + 1))
    starts.push_back(at);
  return starts;
}

// The bit after the header of the picture that begins at byte `start`.
inline std::size_t PictureDataStart(const std::vector<std::uint8_t>& stream, std::size_t start) {
  qorv::decoder::BitReader reader(stream.data(), stream.size());
  reader.Seek(8 * start);
  qorv::decoder::PictureHeader header;
  qorv::decoder::ReadPictureHeader(reader, qorv::decoder::StreamMode{}, &header);
  return reader.position();
}

}  // namespace qorv_test
