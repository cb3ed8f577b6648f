// The packet emitter's own bit accumulator, which writes finished bytes to the stream, and
// the injection that damages the segments on their way out.
#pragma once

#include <cstdint>

#include "encoder/common/bit_writer.h"
#include "encoder/common/error_injection_state.h"
#include "encoder/resilience/error_injection.h"
#include "encoder/resilience/packet_segment.h"

namespace qorv::encoder {

struct EmitterState {
  std::uint8_t current = 0;
  int free_bits = 8;  // 8: empty
};

// Where a packet goes: the stream's bytes, through the emitter's accumulator, damaged by
// the injection, which spares the packets before its first damaged one.
struct PacketOutput {
  BitWriter& stream;
  EmitterState& emitter;
  ErrorInjectionState& errors;
  int packets_written;  // before this packet
};

// Writes the low `count` bits of `value`, most significant first.
void EmitBits(PacketOutput& out, int count, std::uint32_t value);

// Writes a stored segment; when its class is on, the injection damages the copy of its
// first byte (at most its first 8 bits).
void EmitSegment(PacketOutput& out, const StoredSegment& segment, ErrorClass error_class);

// Completes an incomplete byte with zero bits.
void AlignEmitter(PacketOutput& out);

}  // namespace qorv::encoder
