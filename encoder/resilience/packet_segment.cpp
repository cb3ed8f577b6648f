/*
 * Gathers element bits into bytes in an open buffer and closes it into a segment with an exact bit
 * length; MakeSegment does both at once for a single value.
 */
#include "encoder/resilience/packet_segment.h"

#include <utility>

namespace qorv::encoder {

void CollectBits(SegmentBuffer& segment, int count, std::uint32_t value) {
  for (int bit = count - 1; bit >= 0; --bit) {
    segment.current = static_cast<std::uint8_t>((segment.current << 1) | ((value >> bit) & 1u));
    if (++segment.current_bits == 8) {
      segment.bytes.push_back(segment.current);
      segment.current = 0;
      segment.current_bits = 0;
    }
  }
}

StoredSegment TakeSegment(SegmentBuffer& segment) {
  StoredSegment stored;
  // The length is taken before the move empties the byte vector: 2 whole bytes and 3 loose bits
  // give 19.
  stored.length = static_cast<std::int32_t>(segment.bytes.size() * 8) + segment.current_bits;
  stored.bytes = std::move(segment.bytes);
  if (segment.current_bits > 0) stored.bytes.push_back(segment.current);
  // A moved-from vector has unspecified contents, so it is cleared before reuse.
  segment.bytes.clear();
  segment.current = 0;
  segment.current_bits = 0;
  return stored;
}

StoredSegment MakeSegment(std::uint32_t value, int length) {
  SegmentBuffer buffer;
  CollectBits(buffer, length, value);
  return TakeSegment(buffer);
}

}  // namespace qorv::encoder
