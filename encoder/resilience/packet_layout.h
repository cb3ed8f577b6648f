// The order in which a packet's kept segments are written: macroblock order in submode 0,
// four partitions between two markers in every other submode.
#pragma once

#include "encoder/resilience/packet_emitter.h"
#include "encoder/resilience/packet_store.h"

namespace qorv::encoder {

void EmitPacket(PacketOutput& out, const PacketStore& store, int submode);

}  // namespace qorv::encoder
