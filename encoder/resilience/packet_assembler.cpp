// Sorts the elements handed over by the bit writer into the packet store and writes each packet
// out when the next one begins or the picture ends.
#include "encoder/resilience/packet_assembler.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "encoder/resilience/error_injection.h"
#include "encoder/resilience/packet_layout.h"
#include "encoder/syntax/syntax_element.h"

namespace qorv::encoder {

namespace {

constexpr int NO_SEGMENT = 0;

// Two consecutive COD or INTRADC elements (two skipped macroblocks, two DC-only blocks) are
// given alternating codes so they never share a segment.
int StoredCode(int element, int open_code) {
  if (element == SE_COD) return open_code == SE_COD_A ? SE_COD_B : SE_COD_A;
  if (element == SE_INTRADC) return open_code == SE_INTRADC_A ? SE_INTRADC_B : SE_INTRADC_A;
  return element;
}

}  // namespace

// The picture header's last incomplete byte goes ahead of the packet's first bits.
void PacketAssembler::TakeDirectTail() {
  PendingTail& tail = state.store.pending_tail;
  tail.count = stream_.TakePending(&tail.bits);
}

void PacketAssembler::FlushPacket() {
  PacketAssemblerState& a = state;
  if (a.assembler_stage != STAGE_START) {
    PacketOutput out{stream_, a.emitter, errors_, a.packet_count};
    EmitPacket(out, a.store, submode_);
    a.store.pending_tail = PendingTail{};
  }
  std::fputc('*', marks_);
  ++a.packet_count;
  ClearPacketStore(a.store);
}

void PacketAssembler::CloseSegment() {
  PacketAssemblerState& a = state;
  const int code = a.segment.code;
  StoredSegment closed = TakeSegment(a.segment);
  if (code == SE_START_CODE) {
    FlushPacket();
    if (a.assembler_stage == STAGE_START) a.assembler_stage = STAGE_RUNNING;
    a.store.start_code = std::move(closed);
  } else {
    StoreSegment(marks_, a.store, code, std::move(closed));
  }
  if (a.assembler_stage == STAGE_MACROBLOCK) {
    NewMacroblockRecord(marks_, a.store);
    a.assembler_stage = STAGE_RUNNING;
  }
}

// A picture start code (or the end-of-picture element) ends the picture's last packet.
void PacketAssembler::FinalFlush() {
  PacketAssemblerState& a = state;
  CloseSegment();
  a.segment.code = NO_SEGMENT;
  if (a.assembler_stage == STAGE_START) return;
  a.assembler_stage = STAGE_FINAL_FLUSH;
  FlushPacket();
  PacketOutput out{stream_, a.emitter, errors_, a.packet_count};
  AlignEmitter(out);
  a.assembler_stage = STAGE_RUNNING;
}

void PacketAssembler::Put(int count, std::uint32_t value, int error_flag, int element) {
  PacketAssemblerState& a = state;
  if (a.tap) a.tap(count, value, error_flag, element);
  // The picture-header flag is read afresh here as well, so a single error that switched the
  // classes off stops the damage even within a header whose writer took the flag earlier.
  if (error_flag > 0) value = InjectClassErrors(errors_, a.packet_count, ErrorClass::PICT_HEAD, value, count);
  if (element == SE_NONE) {
    stream_.Write(count, value);
    a.after_direct_write = true;
    return;
  }
  const int code = StoredCode(element, a.segment.code);
  if (a.after_direct_write) {
    TakeDirectTail();
    a.after_direct_write = false;
  }
  if (code == SE_PSC) {
    FinalFlush();
    stream_.Write(count, value);
    a.after_direct_write = true;
    return;
  }
  if (code != a.segment.code) {
    CloseSegment();
    a.segment.code = code;
  }
  CollectBits(a.segment, count, value);
}

void PacketAssembler::EndPicture() { Put(0, 0, -1, SE_PSC); }

PacketAssembler& InstallPacketAssembler(EncoderContext& e) {
  auto assembler = std::make_unique<PacketAssembler>(e.bit_writer, e.error_injection, e.settings.dp_submode, e.out);
  PacketAssembler& installed = *assembler;
  e.bit_writer.SetPartitionSink(std::move(assembler));
  return installed;
}

void EndPicturePacket(BitWriter& writer) {
  if (BitSink* sink = writer.partition_sink()) sink->EndPicture();
}

int PacketCount(const BitWriter& writer) {
  const BitSink* sink = writer.partition_sink();
  return sink != nullptr ? sink->PacketCount() : 0;
}

}  // namespace qorv::encoder
