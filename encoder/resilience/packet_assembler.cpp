// Sorts the elements handed over by WriteBits into the packet store and writes each packet
// out when the next one begins or the picture ends.
#include "encoder/resilience/packet_assembler.h"

#include <cstdio>

#include "encoder/common/coder_state.h"
#include "encoder/resilience/packet_layout.h"
#include "encoder/syntax/bit_writer.h"
#include "encoder/syntax/syntax_element.h"

namespace qorv {

PacketAssemblerState packet_assembler;

namespace {

constexpr int NO_SEGMENT = 0;

// Two consecutive COD or INTRADC elements (two skipped macroblocks, two DC-only blocks) are
// given alternating codes so they never share a segment.
int StoredCode(int element, int open_code) {
  if (element == SE_COD) return open_code == SE_COD_A ? SE_COD_B : SE_COD_A;
  if (element == SE_INTRADC) return open_code == SE_INTRADC_A ? SE_INTRADC_B : SE_INTRADC_A;
  return element;
}

// The picture header's last incomplete byte goes ahead of the packet's first bits.
void TakeDirectTail() {
  PendingTail& tail = packet_assembler.store.pending_tail;
  tail.count = TakePendingBits(&tail.bits);
}

void FlushPacket() {
  PacketAssemblerState& a = packet_assembler;
  if (a.assembler_stage != STAGE_START) {
    EmitPacket(a.emitter, a.store, settings.dp_submode);
    a.store.pending_tail = PendingTail{};
  }
  std::fputc('*', stdout);
  ++a.packet_count;
  ClearPacketStore(a.store);
}

void CloseSegment() {
  PacketAssemblerState& a = packet_assembler;
  const int code = a.segment.code;
  StoredSegment closed = TakeSegment(a.segment);
  if (code == SE_START_CODE) {
    FlushPacket();
    if (a.assembler_stage == STAGE_START) a.assembler_stage = STAGE_RUNNING;
    a.store.start_code = std::move(closed);
  } else {
    StoreSegment(a.store, code, std::move(closed));
  }
  if (a.assembler_stage == STAGE_MACROBLOCK) {
    NewMacroblockRecord(a.store);
    a.assembler_stage = STAGE_RUNNING;
  }
}

// A picture start code (or the end-of-picture element) ends the picture's last packet.
void FinalFlush() {
  PacketAssemblerState& a = packet_assembler;
  CloseSegment();
  a.segment.code = NO_SEGMENT;
  if (a.assembler_stage == STAGE_START) return;
  a.assembler_stage = STAGE_FINAL_FLUSH;
  FlushPacket();
  AlignEmitter(a.emitter);
  a.assembler_stage = STAGE_RUNNING;
}

}  // namespace

void ResetPacketAssembler() { packet_assembler = PacketAssemblerState{}; }

void WriteBitsPartitioned(int count, std::uint32_t value, int error_flag, int element) {
  PacketAssemblerState& a = packet_assembler;
  if (a.tap) a.tap(count, value, error_flag, element);
  // The picture-header flag is read afresh here as well, so a single error that switched the
  // classes off stops the damage even within a header whose writer took the flag earlier.
  if (error_flag > 0 && ErrorClassOn(ErrorClass::PICT_HEAD)) value = InjectErrors(value, count);
  if (element == SE_NONE) {
    WriteBitsPlain(count, value);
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
    WriteBitsPlain(count, value);
    a.after_direct_write = true;
    return;
  }
  if (code != a.segment.code) {
    CloseSegment();
    a.segment.code = code;
  }
  CollectBits(a.segment, count, value);
}

void EndPicturePacket() { WriteBitsPartitioned(0, 0, -1, SE_PSC); }

void SetAssemblerStage(int stage) { packet_assembler.assembler_stage = stage; }

int PacketCount() { return packet_assembler.packet_count; }

}  // namespace qorv
