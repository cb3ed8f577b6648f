/*
 * Turns stored segments back into a bit stream: EmitSegment lets the injection alter a segment's
 * leading bits, then EmitBits packs them into the accumulator shared through PacketOutput and
 * passes each full byte on.
 */
#include "encoder/resilience/packet_emitter.h"

#include <algorithm>

namespace qorv::encoder {

void EmitBits(PacketOutput& out, int count, std::uint32_t value) {
  EmitterState& emitter = out.emitter;
  for (int bit = count - 1; bit >= 0; --bit) {
    emitter.current = static_cast<std::uint8_t>((emitter.current << 1) | ((value >> bit) & 1u));
    if (--emitter.free_bits == 0) {
      out.stream.PutByte(emitter.current);
      emitter.current = 0;
      emitter.free_bits = 8;
    }
  }
}

void EmitSegment(PacketOutput& out, const StoredSegment& segment, ErrorClass error_class) {
  if (segment.length <= 0) return;
  std::uint8_t first = segment.bytes[0];
  // A segment shorter than a byte keeps its bits lowest, so its own length is the width to damage.
  first = static_cast<std::uint8_t>(
      InjectClassErrors(out.errors, out.packets_written, error_class, first, std::min(segment.length, 8)));
  const std::size_t whole = static_cast<std::size_t>(segment.length / 8);
  const int rest = segment.length % 8;
  for (std::size_t i = 0; i < whole; ++i) EmitBits(out, 8, i == 0 ? first : segment.bytes[i]);
  if (rest > 0) EmitBits(out, rest, whole == 0 ? first : segment.bytes[whole]);
}

void AlignEmitter(PacketOutput& out) {
  // With 8 free bits nothing is pending, and padding would add a whole zero byte.
  if (out.emitter.free_bits < 8) EmitBits(out, out.emitter.free_bits, 0);
}

}  // namespace qorv::encoder
