/*
 * Turns the input's bits into packets, one per call. Each Next starts at position_, looks for the
 * following start code within one payload length, and ends the packet at that code, the payload
 * limit or the input's end, whichever comes first. The search result stays in at_start_code_, so
 * the next call knows how its packet begins without searching again. The picture count and syntax
 * also carry over from call to call.
 */
#include "lossgen/packetiser.h"

#include <algorithm>
#include <limits>

#include "lossgen/start_code.h"

namespace volmar {
namespace {

constexpr uint64_t NO_END = std::numeric_limits<uint64_t>::max();

}  // namespace

Packetiser::Packetiser(InputWindow& input, uint64_t max_payload_bits)
    : input_(input), max_bits_(max_payload_bits) {}

bool Packetiser::Next(Packet& packet) {
  const uint64_t start = position_;
  const uint64_t first_byte = start / 8;
  input_.Release(first_byte);
  // Enough for a whole piece, the one bit of a code at its end and the fields of its start.
  const uint64_t horizon = std::max<uint64_t>(max_bits_, PACKET_START_BITS);
  if (!input_.Reach((start + horizon + START_CODE_BITS) / 8 + 1)) return false;
  const uint64_t stream_end = input_.exhausted() ? input_.end() * 8 : NO_END;
  if (start >= stream_end) return false;

  const uint8_t* data = input_.At(first_byte);
  const size_t held = static_cast<size_t>(input_.end() - first_byte);
  // Searches count bits from first_byte: with start 13, data begins at byte 1 and offset is 5, so
  // a hit at 21 is input bit 29.
  const int64_t offset = static_cast<int64_t>(start % 8);
  auto find = [&](uint64_t from, uint64_t last) {
    const int64_t found = FindStartCode(data, held, offset + static_cast<int64_t>(from - start),
                                        offset + static_cast<int64_t>(last - start));
    return found < 0 ? NO_END : first_byte * 8 + static_cast<uint64_t>(found);
  };

  if (index_ == 0) {
    at_start_code_ = find(0, 0) == 0;
    in_header_ = !at_start_code_;
  }
  const bool begins_with_code = at_start_code_;
  // Searching from one bit on skips the packet's own code. A code exactly max_bits_ away still
  // counts, so after a full payload the next call sees a start code, not a piece.
  const uint64_t next_code = find(begins_with_code ? start + 1 : start, start + max_bits_);
  at_start_code_ = next_code != NO_END;
  const uint64_t end = at_start_code_ ? next_code : std::min(start + max_bits_, stream_end);

  packet = Packet{};
  packet.index = index_++;
  packet.first_bit = start;
  if (begins_with_code) {
    in_header_ = false;
    // The fields end at the next code; a piece shorter than them needs a search of its own.
    const uint64_t next_within_fields =
        max_bits_ >= PACKET_START_BITS ? next_code : find(start + 1, start + PACKET_START_BITS);
    const uint64_t field_end = std::min(next_within_fields, stream_end);
    const StartFields fields = ReadPacketStart(data, static_cast<uint64_t>(offset),
                                               field_end - first_byte * 8, syntax_);
    if (fields.start == PacketStart::PICTURE) ++picture_;
    packet.start = fields.start;
    packet.number = fields.number;
  } else {
    packet.start = in_header_ ? PacketStart::HEADER : PacketStart::PIECE;
  }
  packet.picture = picture_;
  packet.bits = end - start;
  position_ = end;
  return true;
}

}  // namespace volmar
