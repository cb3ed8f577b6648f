// Data partitioning: every video packet is held back, regrouped and written when the next
// packet begins or the picture ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

#include "encoder/common/bit_writer.h"
#include "encoder/common/encoder_context.h"
#include "encoder/common/error_injection_state.h"
#include "encoder/resilience/packet_emitter.h"
#include "encoder/resilience/packet_segment.h"
#include "encoder/resilience/packet_store.h"

namespace qorv::encoder {

// Sees every element handed to the assembler, before it is handled (tests record pictures).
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
  bool after_direct_write = false;    // the previous element went straight to the stream
  PacketStore store;
  EmitterState emitter;
  WriteBitsTap tap;
};

// The partition sink of a run with data partitioning: the bit writer hands it every
// element; it writes the packets back through the writer's accumulator and bytes.
class PacketAssembler final : public BitSink {
 public:
  // `errors` damages the elements as they are written; the progress marks go to `marks`.
  PacketAssembler(BitWriter& stream, ErrorInjectionState& errors, int submode, std::FILE* marks)
      : stream_(stream), errors_(errors), submode_(submode), marks_(marks) {}

  void Put(int count, std::uint32_t value, int error_flag, int element) override;
  void MacroblockStarts() override { state.assembler_stage = STAGE_MACROBLOCK; }
  void EndPicture() override;
  int PacketCount() const override { return state.packet_count; }

  PacketAssemblerState state;

 private:
  void TakeDirectTail();
  void FlushPacket();
  void CloseSegment();
  void FinalFlush();

  BitWriter& stream_;
  ErrorInjectionState& errors_;
  int submode_;
  std::FILE* marks_;
};

// Turns data partitioning on for the run: a fresh assembler (in the settings' submode,
// marks on the run's output) becomes the bit writer's partition sink. Returned for tests.
PacketAssembler& InstallPacketAssembler(EncoderContext& e);

// Writes the picture's last packet.
void EndPicturePacket(BitWriter& writer);
int PacketCount(const BitWriter& writer);  // 0 without an assembler

}  // namespace qorv::encoder
