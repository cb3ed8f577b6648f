// The packet emitter's own bit accumulator, which writes finished bytes to the stream.
#pragma once

#include <cstdint>

#include "encoder/resilience/error_injection.h"
#include "encoder/resilience/packet_segment.h"
#include "encoder/common/encoder_context.h"

namespace qorv {

struct EmitterState {
  std::uint8_t current = 0;
  int free_bits = 8;  // 8: empty
};

// Writes the low `count` bits of `value`, most significant first.
void EmitBits(EncoderContext& e, EmitterState& emitter, int count, std::uint32_t value);

// Writes a stored segment; when its class is on, the injection damages the copy of its
// first byte (at most its first 8 bits).
void EmitSegment(EncoderContext& e, EmitterState& emitter, const StoredSegment& segment, ErrorClass error_class);

// Completes an incomplete byte with zero bits.
void AlignEmitter(EncoderContext& e, EmitterState& emitter);

}  // namespace qorv
