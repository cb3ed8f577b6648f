// Sorts the elements handed over by WriteBits into the packet store and writes each packet
// out when the next one begins or the picture ends.
#include "encoder/resilience/packet_assembler.h"

#include <cstdio>

#include "encoder/common/encoder_context.h"
#include "encoder/common/report_error.h"
#include "encoder/resilience/error_injection.h"
#include "encoder/resilience/packet_layout.h"
#include "encoder/syntax/bit_writer.h"
#include "encoder/syntax/syntax_element.h"

namespace qorv {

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
void TakeDirectTail(EncoderContext& e) {
  PendingTail& tail = Packets(e).store.pending_tail;
  tail.count = TakePendingBits(e, &tail.bits);
}

void FlushPacket(EncoderContext& e) {
  PacketAssemblerState& a = Packets(e);
  if (a.assembler_stage != STAGE_START) {
    EmitPacket(e, a.emitter, a.store, e.settings.dp_submode);
    a.store.pending_tail = PendingTail{};
  }
  std::fputc('*', e.out);
  ++a.packet_count;
  ClearPacketStore(a.store);
}

void CloseSegment(EncoderContext& e) {
  PacketAssemblerState& a = Packets(e);
  const int code = a.segment.code;
  StoredSegment closed = TakeSegment(a.segment);
  if (code == SE_START_CODE) {
    FlushPacket(e);
    if (a.assembler_stage == STAGE_START) a.assembler_stage = STAGE_RUNNING;
    a.store.start_code = std::move(closed);
  } else {
    StoreSegment(e, a.store, code, std::move(closed));
  }
  if (a.assembler_stage == STAGE_MACROBLOCK) {
    NewMacroblockRecord(e, a.store);
    a.assembler_stage = STAGE_RUNNING;
  }
}

// A picture start code (or the end-of-picture element) ends the picture's last packet.
void FinalFlush(EncoderContext& e) {
  PacketAssemblerState& a = Packets(e);
  CloseSegment(e);
  a.segment.code = NO_SEGMENT;
  if (a.assembler_stage == STAGE_START) return;
  a.assembler_stage = STAGE_FINAL_FLUSH;
  FlushPacket(e);
  AlignEmitter(e, a.emitter);
  a.assembler_stage = STAGE_RUNNING;
}

}  // namespace

void PacketAssembler::Put(EncoderContext& e, int count, std::uint32_t value, int error_flag, int element) {
  WriteBitsPartitioned(e, count, value, error_flag, element);
}

std::unique_ptr<BitSink> MakePacketAssembler() { return std::make_unique<PacketAssembler>(); }

PacketAssemblerState& Packets(EncoderContext& e) {
  if (!e.partition_sink) ReportError("No packet assembler for data partitioning\n");
  return static_cast<PacketAssembler&>(*e.partition_sink).state;
}

void ResetPacketAssembler(EncoderContext& e) { Packets(e) = PacketAssemblerState{}; }

void WriteBitsPartitioned(EncoderContext& e, int count, std::uint32_t value, int error_flag, int element) {
  PacketAssemblerState& a = Packets(e);
  if (a.tap) a.tap(count, value, error_flag, element);
  // The picture-header flag is read afresh here as well, so a single error that switched the
  // classes off stops the damage even within a header whose writer took the flag earlier.
  if (error_flag > 0) value = InjectClassErrors(e, ErrorClass::PICT_HEAD, value, count);
  if (element == SE_NONE) {
    WriteBitsPlain(e, count, value);
    a.after_direct_write = true;
    return;
  }
  const int code = StoredCode(element, a.segment.code);
  if (a.after_direct_write) {
    TakeDirectTail(e);
    a.after_direct_write = false;
  }
  if (code == SE_PSC) {
    FinalFlush(e);
    WriteBitsPlain(e, count, value);
    a.after_direct_write = true;
    return;
  }
  if (code != a.segment.code) {
    CloseSegment(e);
    a.segment.code = code;
  }
  CollectBits(a.segment, count, value);
}

void EndPicturePacket(EncoderContext& e) { WriteBitsPartitioned(e, 0, 0, -1, SE_PSC); }

void SetAssemblerStage(EncoderContext& e, int stage) { Packets(e).assembler_stage = stage; }

int PacketCount(const EncoderContext& e) { return e.partition_sink ? e.partition_sink->PacketCount() : 0; }

}  // namespace qorv
