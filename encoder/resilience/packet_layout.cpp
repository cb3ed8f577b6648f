#include "encoder/resilience/packet_layout.h"

#include "codec/packet_markers.h"

namespace qorv {

namespace {

void EmitHeader(EmitterState& emitter, const PacketStore& store) {
  const PendingTail& tail = store.pending_tail;
  if (tail.count > 0) EmitSegment(emitter, MakeSegment(tail.bits, tail.count), ErrorClass::GOB_HEAD);
  EmitSegment(emitter, store.start_code, ErrorClass::GOB_HEAD);
  for (const StoredSegment& header : store.headers) EmitSegment(emitter, header, ErrorClass::GOB_HEAD);
}

// Submode 0 writes every slot of a record in macroblock-layer order.
constexpr int ALL_SLOTS = 0;

void EmitSlots(EmitterState& emitter, const MacroblockRecord& record, int partition) {
  for (int i = 0; i < MACROBLOCK_SLOTS; ++i) {
    if (partition == ALL_SLOTS || kMacroblockSlots[i].partition == partition) {
      EmitSegment(emitter, record.slots[i], kMacroblockSlots[i].error_class);
    }
  }
}

void EmitBlocks(EmitterState& emitter, const MacroblockRecord& record) {
  for (const BlockBuffer& block : record.blocks) {
    EmitSegment(emitter, block.intradc, ErrorClass::DCT);
    EmitSegment(emitter, block.coefficients, ErrorClass::DCT);
  }
}

void EmitMarker(EmitterState& emitter, std::uint32_t marker) {
  EmitSegment(emitter, MakeSegment(marker, MARKER_BITS), ErrorClass::GOB_HEAD);
}

void EmitPartition(EmitterState& emitter, const PacketStore& store, int partition) {
  for (const MacroblockRecord& record : store.records) EmitSlots(emitter, record, partition);
}

}  // namespace

void EmitPacket(EmitterState& emitter, const PacketStore& store, int submode) {
  EmitHeader(emitter, store);
  // The flush at a picture start code finds nothing stored: no partitions, no markers.
  if (store.records.empty()) return;
  if (submode == 0) {
    for (const MacroblockRecord& record : store.records) {
      EmitSlots(emitter, record, ALL_SLOTS);
      EmitBlocks(emitter, record);
    }
    return;
  }
  EmitPartition(emitter, store, 1);
  EmitMarker(emitter, first_marker);
  EmitPartition(emitter, store, 2);
  EmitMarker(emitter, second_marker);
  EmitPartition(emitter, store, 3);
  for (const MacroblockRecord& record : store.records) EmitBlocks(emitter, record);
}

}  // namespace qorv
