/*
 * Writes one stored packet through the emitter: header segments first, then the macroblock
 * records. Submode 0 finishes each record before the next, while other submodes walk all records
 * once per partition. The store is only read, so emptying it is left to the caller.
 */
#include "encoder/resilience/packet_layout.h"

#include "codec/packet_markers.h"

namespace qorv::encoder {

namespace {

void EmitHeader(PacketOutput& out, const PacketStore& store) {
  const PendingTail& tail = store.pending_tail;
  if (tail.count > 0) EmitSegment(out, MakeSegment(tail.bits, tail.count), ErrorClass::GOB_HEAD);
  EmitSegment(out, store.start_code, ErrorClass::GOB_HEAD);
  for (const StoredSegment& header : store.headers) EmitSegment(out, header, ErrorClass::GOB_HEAD);
}

// Submode 0 writes every slot of a record in macroblock-layer order.
constexpr int ALL_SLOTS = 0;

void EmitSlots(PacketOutput& out, const MacroblockRecord& record, int partition) {
  for (int i = 0; i < MACROBLOCK_SLOTS; ++i) {
    // ALL_SLOTS matches every slot; otherwise the table decides. Slot order within a partition
    // therefore follows the table.
    if (partition == ALL_SLOTS || MACROBLOCK_SLOT_TABLE[i].partition == partition) {
      EmitSegment(out, record.slots[i], MACROBLOCK_SLOT_TABLE[i].error_class);
    }
  }
}

// Absent parts need no test here, because EmitSegment writes nothing for a segment of length 0.
void EmitBlocks(PacketOutput& out, const MacroblockRecord& record) {
  for (const BlockBuffer& block : record.blocks) {
    EmitSegment(out, block.intradc, ErrorClass::DCT);
    EmitSegment(out, block.coefficients, ErrorClass::DCT);
  }
}

void EmitMarker(PacketOutput& out, std::uint32_t marker) {
  EmitSegment(out, MakeSegment(marker, codec::MARKER_BITS), ErrorClass::GOB_HEAD);
}

void EmitPartition(PacketOutput& out, const PacketStore& store, int partition) {
  for (const MacroblockRecord& record : store.records) EmitSlots(out, record, partition);
}

}  // namespace

void EmitPacket(PacketOutput& out, const PacketStore& store, int submode) {
  EmitHeader(out, store);
  // The flush at a picture start code finds nothing stored: no partitions, no markers.
  if (store.records.empty()) return;
  if (submode == 0) {
    for (const MacroblockRecord& record : store.records) {
      EmitSlots(out, record, ALL_SLOTS);
      EmitBlocks(out, record);
    }
    return;
  }
  // Records A and B go out as A1 B1, marker, A2 B2, marker, A3 B3, then the blocks of A and of B.
  EmitPartition(out, store, 1);
  EmitMarker(out, codec::FIRST_MARKER);
  EmitPartition(out, store, 2);
  EmitMarker(out, codec::SECOND_MARKER);
  EmitPartition(out, store, 3);
  for (const MacroblockRecord& record : store.records) EmitBlocks(out, record);
}

}  // namespace qorv::encoder
