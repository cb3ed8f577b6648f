// A segment: the bits of consecutive elements of one class, collected most significant
// first and kept whole once closed.
#pragma once

#include <cstdint>
#include <vector>

namespace qorv::encoder {

// A closed segment. Whole bytes first; a last incomplete byte holds its length % 8 bits in
// its lowest positions.
struct StoredSegment {
  std::int32_t length = 0;  // bits
  std::vector<std::uint8_t> bytes;
};

// The open segment. Growable, so no element is ever cut.
struct SegmentBuffer {
  int code = 0;  // class of the elements collected; 0 when none is open
  std::vector<std::uint8_t> bytes;
  std::uint8_t current = 0;
  int current_bits = 0;  // 0..7 bits in `current`
};

// Appends the low `count` bits of `value`, most significant first.
void CollectBits(SegmentBuffer& segment, int count, std::uint32_t value);

// Takes the collected bits out as a stored segment and empties the buffer (its code stays).
StoredSegment TakeSegment(SegmentBuffer& segment);

// A stored segment of the low `length` (0..32) bits of `value`.
StoredSegment MakeSegment(std::uint32_t value, int length);

}  // namespace qorv::encoder
