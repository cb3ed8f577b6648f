// Data partitioning: every video packet is held back, regrouped and written when the next
// packet begins or the picture ends.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "encoder/resilience/packet_emitter.h"
#include "encoder/resilience/packet_segment.h"
#include "encoder/resilience/packet_store.h"
#include "encoder/common/encoder_context.h"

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

// The partition sink of a run with data partitioning: WriteBits hands it every element.
class PacketAssembler final : public BitSink {
 public:
  void Put(EncoderContext& e, int count, std::uint32_t value, int error_flag, int element) override;
  void MacroblockStarts() override { state.assembler_stage = STAGE_MACROBLOCK; }
  int PacketCount() const override { return state.packet_count; }

  PacketAssemblerState state;
};

std::unique_ptr<BitSink> MakePacketAssembler();

// The assembler of a run: the partition sink, which InitializeCoder makes a PacketAssembler.
PacketAssemblerState& Packets(EncoderContext& e);

void ResetPacketAssembler(EncoderContext& e);
void WriteBitsPartitioned(EncoderContext& e, int count, std::uint32_t value, int error_flag, int element);
void EndPicturePacket(EncoderContext& e);
void SetAssemblerStage(EncoderContext& e, int stage);
int PacketCount(const EncoderContext& e);  // 0 without an assembler

}  // namespace qorv
