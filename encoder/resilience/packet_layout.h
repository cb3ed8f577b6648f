// The order in which a packet's kept segments are written: macroblock order in submode 0,
// four partitions between two markers in every other submode.
#pragma once

#include "encoder/resilience/packet_emitter.h"
#include "encoder/resilience/packet_store.h"
#include "encoder/common/encoder_context.h"

namespace qorv {

void EmitPacket(EncoderContext& e, EmitterState& emitter, const PacketStore& store, int submode);

}  // namespace qorv
