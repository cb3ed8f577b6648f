/*
 * Writes the kept segments of one packet through the emitter, headers first. EmitPacket then
 * either walks the records one by one or passes over all of them once per partition, with markers
 * between. Slots that were never filled have length 0 and add no bits, so no presence checks are
 * needed.
 */
#include "encoder/resilience/packet_layout.h"

#include "codec/packet_markers.h"
#include "encoder/common/encoder_context.h"

namespace qorv {

namespace {

void EmitHeader(EncoderContext& e, EmitterState& emitter, const PacketStore& store) {
  const PendingTail& tail = store.pending_tail;
  // These bits precede the start code in the stream, so they must go out first.
  if (tail.count > 0) EmitSegment(e, emitter, MakeSegment(tail.bits, tail.count), ErrorClass::GOB_HEAD);
  EmitSegment(e, emitter, store.start_code, ErrorClass::GOB_HEAD);
  for (const StoredSegment& header : store.headers) EmitSegment(e, emitter, header, ErrorClass::GOB_HEAD);
}

// Submode 0 writes every slot of a record in macroblock-layer order.
constexpr int ALL_SLOTS = 0;

// A slot whose table partition is 0 is written only under ALL_SLOTS, since partitioned packets ask
// for 1, 2 and 3.
void EmitSlots(EncoderContext& e, EmitterState& emitter, const MacroblockRecord& record, int partition) {
  for (int i = 0; i < MACROBLOCK_SLOTS; ++i) {
    if (partition == ALL_SLOTS || MACROBLOCK_SLOT_TABLE[i].partition == partition) {
      EmitSegment(e, emitter, record.slots[i], MACROBLOCK_SLOT_TABLE[i].error_class);
    }
  }
}

void EmitBlocks(EncoderContext& e, EmitterState& emitter, const MacroblockRecord& record) {
  for (const BlockBuffer& block : record.blocks) {
    EmitSegment(e, emitter, block.intradc, ErrorClass::DCT);
    EmitSegment(e, emitter, block.coefficients, ErrorClass::DCT);
  }
}

void EmitMarker(EncoderContext& e, EmitterState& emitter, std::uint32_t marker) {
  // Markers count as GOB header bits, so error injection can damage them when that class is on.
  EmitSegment(e, emitter, MakeSegment(marker, MARKER_BITS), ErrorClass::GOB_HEAD);
}

void EmitPartition(EncoderContext& e, EmitterState& emitter, const PacketStore& store, int partition) {
  for (const MacroblockRecord& record : store.records) EmitSlots(e, emitter, record, partition);
}

}  // namespace

void EmitPacket(EncoderContext& e, EmitterState& emitter, const PacketStore& store, int submode) {
  EmitHeader(e, emitter, store);
  // The flush at a picture start code finds nothing stored: no partitions, no markers.
  if (store.records.empty()) return;
  if (submode == 0) {
    for (const MacroblockRecord& record : store.records) {
      EmitSlots(e, emitter, record, ALL_SLOTS);
      EmitBlocks(e, emitter, record);
    }
    return;
  }
  // For macroblocks A and B the order is A1 B1, marker, A2 B2, marker, A3 B3, then the blocks of A
  // and of B.
  EmitPartition(e, emitter, store, 1);
  EmitMarker(e, emitter, FIRST_MARKER);
  EmitPartition(e, emitter, store, 2);
  EmitMarker(e, emitter, SECOND_MARKER);
  EmitPartition(e, emitter, store, 3);
  for (const MacroblockRecord& record : store.records) EmitBlocks(e, emitter, record);
}

}  // namespace qorv
