// Data partitioning: every video packet is held back, regrouped and written when the next
// packet begins or the picture ends.
#pragma once

#include <cstdint>
#include <functional>

#include "encoder/resilience/packet_emitter.h"
#include "encoder/resilience/packet_segment.h"
#include "encoder/resilience/packet_store.h"

namespace qorv {

// Sees every call handed to the assembler, before it is handled (tests record pictures).
using WriteBitsTap = std::function<void(int count, std::uint32_t value, int error_flag, int element)>;

// assembler_stage values.
constexpr int STAGE_RUNNING = 0;
constexpr int STAGE_START = 1;         // no macroblock coded yet in the run
constexpr int STAGE_MACROBLOCK = 2;    // a macroblock header began; its first element opens its record
constexpr int STAGE_FINAL_FLUSH = 3;

struct PacketAssemblerState {
  int assembler_stage = STAGE_START;
  int packet_count = 0;               // flushes since the start of the run
  SegmentBuffer segment;              // the open segment
  bool after_direct_write = false;    // the previous call went straight to the stream
  PacketStore store;
  EmitterState emitter;
  WriteBitsTap tap;
};
extern PacketAssemblerState packet_assembler;

void ResetPacketAssembler();
void WriteBitsPartitioned(int count, std::uint32_t value, int error_flag, int element);
void EndPicturePacket();
void SetAssemblerStage(int stage);  // WriteMacroblockHeader sets 2 at every macroblock
int PacketCount();

}  // namespace qorv
