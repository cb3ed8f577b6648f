// The packet being assembled: its start code, header fields, macroblock records and block
// buffers, all growable, so a packet of any number of macroblocks is kept whole.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "encoder/resilience/packet_segment.h"
#include "encoder/resilience/packet_slots.h"

namespace qorv::encoder {

struct BlockBuffer {
  StoredSegment intradc;
  StoredSegment coefficients;
};

struct MacroblockRecord {
  std::array<StoredSegment, MACROBLOCK_SLOTS> slots;  // MACROBLOCK_SLOT_TABLE order
  std::vector<BlockBuffer> blocks;
};

// The incomplete last byte of the direct writes (picture header) before the packet.
struct PendingTail {
  std::uint8_t bits = 0;  // in the lowest `count` positions
  int count = 0;          // 0..7
};

struct PacketStore {
  StoredSegment start_code;
  std::array<StoredSegment, HEADER_SLOTS> headers;  // HEADER_SLOT_CODES order
  std::vector<MacroblockRecord> records;            // coding order
  bool block_waiting = false;  // the last block buffer holds an INTRADC awaiting coefficients
  PendingTail pending_tail;
};

// Files a closed segment of any code but the start codes (1, 2): header slot, slot of the
// current macroblock record, or block buffer; codes without a place are dropped. A new
// block buffer prints "." on `marks`.
void StoreSegment(std::FILE* marks, PacketStore& store, int code, StoredSegment segment);

// Opens the record of the next macroblock; prints ":" as a progress mark.
void NewMacroblockRecord(std::FILE* marks, PacketStore& store);

// Frees the records and empties the start code and header slots; the pending tail stays.
void ClearPacketStore(PacketStore& store);

}  // namespace qorv::encoder
